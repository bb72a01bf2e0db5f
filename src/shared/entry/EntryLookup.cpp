#include "shared/entry/EntryLookup.h"
#include "app/mdlMain.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/DosagePicker.h"
#include "suite/DosageService.h"

#include <QLineEdit>

namespace tablora {

bool finishLookup(GridCellEditor& editor, bool accepted) {
    if (editor.txtEntry->text().isEmpty()) return false;
    if (accepted)
        editor.acceptAndMoveRight();
    else if (editor.txtEntry->isVisible())
        editor.txtEntry->setFocus();
    return true;
}

bool lookUpDosage(QLineEdit& box) {
    bool found = gDosage->GetInfo(box.text());
    if (!found) {
        box.setText(gDosageList->ShowList());
        found = !box.text().isEmpty() && gDosage->GetInfo(box.text());
    }
    if (found) box.setText(gDosage->DosageID);
    return found;
}

}  // namespace tablora
