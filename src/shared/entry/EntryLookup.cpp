/*
 * Turns what a user typed for a dosage, item, doctor or account into a stored code, through the
 * shared services and pick lists. The functions write the code they find back into the entry box.
 * Their return value tells the caller whether to go on, and a failed search may already have shown
 * a message, opened a list or moved the focus.
 */
#include "shared/entry/EntryLookup.h"
#include "app/ItemLookups.h"
#include "app/mdlMain.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/Refusal.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/frmListDrugs.h"
#include "suite/CompanyService.h"
#include "suite/DoctorService.h"
#include "suite/DosagePicker.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"

#include <QLineEdit>

namespace tablora {

bool finishLookup(GridCellEditor& editor, bool accepted) {
    // False means the editor was empty and nothing was done. True says only that it held text,
    // whether or not the lookup was accepted.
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
        // An empty box means nothing was picked, so the service is not asked again.
        found = !box.text().isEmpty() && gDosage->GetInfo(box.text());
    }
    // Replaces the typed text with the service's own form of the ID.
    if (found) box.setText(gDosage->DosageID);
    return found;
}

// An empty result tells the caller to stop, but box and location may have changed by then.
QString pickItemCode(QLineEdit& box, QString& location, DrugPickList& list, const EntryLines& lines, int row) {
    QString code = GetItemByBarcode(box.text().trimmed());
    const QString chosen = frmListDrugs::ChooseLocation(box.window());
    // Set before the list opens, because the list is given the location; without a choice the
    // caller's location stands.
    if (!chosen.isEmpty()) location = chosen;
    if (!isNumericText(code)) code = gByGeneric ? list.ShowList() : list.ShowList(code, location);
    box.setText(code);
    if (code.trimmed().isEmpty()) return {};
    // A generic names its item only now: the line is checked against the others with the item it gets.
    if (gByGeneric) box.setText(GetItemByGeneric(code.trimmed()));
    // The line's own row is left out, so entering its present item again is no duplicate.
    if (lines.findItem(box.text(), row)) {
        Prompt::message(QStringLiteral("The same medicine was already requested"), QStringLiteral("Tablora"),
                        Prompt::Icon::Exclamation);
        return {};
    }
    return box.text();
}

// The label changes only when a doctor is found; after a failed search it keeps its earlier text.
bool resolveDoctor(QLineEdit& box, QString& label) {
    if (gDoctor->Search(box.text().trimmed())) {
        box.setText(gDoctor->DoctorCode);
        label = QStringLiteral(" DR. ") + gDoctor->DoctorName;
        return true;
    }
    Prompt::message(QStringLiteral("Doctor's code is not found."), QStringLiteral("Tablora"),
                    Prompt::Icon::Exclamation);
    if (box.isEnabled()) box.setFocus();
    return false;
}

bool resolveAccount(QLineEdit& box, const QString& accountClass, const Refusal& notFound) {
    const QString typed = box.text().trimmed();
    // Without an account class the search runs on the typed code alone.
    if (accountClass.isEmpty() ? gCompany->Search(typed) : gCompany->Search(typed, accountClass)) {
        box.setText(gCompany->CompanyCode);
        return true;
    }
    notFound.tell();
    if (box.isEnabled()) box.setFocus();
    return false;
}

bool requestingDoctor(QLineEdit& box, QString& label) {
    // Empty text is caught here, so it gets a message of its own and resolveDoctor is not called.
    if (!box.text().trimmed().isEmpty()) return resolveDoctor(box, label);
    Prompt::message(QStringLiteral("pls add requesting doctor.."), QStringLiteral("Message"),
                    Prompt::Icon::Information);
    box.setFocus();
    return false;
}

}  // namespace tablora
