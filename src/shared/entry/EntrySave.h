#pragma once
#include "platform/AppError.h"

#include <QString>
#include <functional>

namespace tablora {

class EntryLines;
class GridCellEditor;
struct SavedDocument;
struct WindowPatient;

// An entry window's save command: runSave, once what stands typed in the open
// entry box has gone through its column's commit as Enter would take it. A
// commit that refuses the value keeps the box open, and nothing is saved.
void runEntrySave(GridCellEditor& editor, const QString& location, const std::function<void(ErrorScope&)>& body,
                  const std::function<void()>& keep = {});

// The document an entry window's Save stores, as its outcome is told (see
// describeSaves): the patient or customer, and each line that is not blank
// (item, description, quantity, amount) with their total.
SavedDocument enteredDocument(const QString& party, const EntryLines& lines);
// A patient or customer as a document names it: "DELA CRUZ, JUAN (2026000101)".
QString partyOf(const QString& name, const QString& id);
QString partyOf(const WindowPatient& patient);

}  // namespace tablora
