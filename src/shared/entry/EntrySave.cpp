#include "shared/entry/EntrySave.h"
#include "app/SaveFailure.h"
#include "shared/entry/GridCellEditor.h"

namespace tablora {

void runEntrySave(GridCellEditor& editor, const QString& location, const std::function<void(ErrorScope&)>& body,
                  const std::function<void()>& keep) {
    runSave(
        location,
        [&](ErrorScope& s) {
            if (editor.commitTypedEntry()) body(s);
        },
        keep);
}

}  // namespace tablora
