#pragma once
#include "platform/AppError.h"
#include "shared/entry/EntryLine.h"
#include "shared/entry/GridCellEditor.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace tablora {

class EntryLines;
class FlexGrid;
struct SavedDocument;
struct WindowPatient;

// Every command that uses the lines takes what stands typed in the open entry box first, through its column's
// commit as Enter would take it (GridCellEditor::commitTypedEntry). A commit that refuses the value keeps the box
// open, and the command does nothing; one that changed more of its line than the box stops it too, the line shown.

// An entry window's save command: runSave, once the open box is taken. A command that stores the lines only to
// print them (a preview) says Print: what it is told when it stops names the print.
void runEntrySave(GridCellEditor& editor, const QString& location, const std::function<void(ErrorScope&)>& body,
                  const std::function<void()>& keep = {}, LineCommand command = LineCommand::Save);
// A command that prints or writes the lines without saving them (a prescription, the labels): reportAndEnd, once
// the open box is taken.
void runLineCommand(GridCellEditor& editor, const QString& location, const std::function<void(ErrorScope&)>& body);

// Taking a box whose column shows the field changed more of its line than the box: another item, a quantity
// the box did not hold (a dosage's frequency), another unit price, or an amount that follows none of them. A
// line with no quantity before or after posts nothing, whatever its item.
bool changedBeyondItsBox(const EntryLine& before, const EntryLine& after, EntryField box);
// What the pharmacist is told when taking the box stopped the command: the line as it now reads.
QString changedLineText(const EntryLines& lines, int row, LineCommand command);
// The figures each line shows (item, quantity, price, discount, amount), kept before a step that a command takes
// as it starts (the discounts worked out again, another account's prices) and that may change them.
using FiguresShown = QVector<QStringList>;
FiguresShown figuresShown(const EntryLines& lines);
// When that step changed a line's figures, the command stops: the first line changed is shown and told as it now
// reads, and the next press takes the lines as shown. False when no line changed.
bool stoppedByChangedLines(const FiguresShown& before, const EntryLines& lines, FlexGrid& grid, LineCommand command);
// What the pharmacist is told when the box's column refused what was typed without a word (a code it did not
// find): the command stopped, and the box keeps the text to be corrected.
QString untakenEntryText(int row, const QString& box, const QString& typed, LineCommand command);

// The document an entry window's Save stores, as its outcome is told (see
// describeSaves): the patient or customer, and each line that is not blank
// (item, description, quantity, amount) with their total.
SavedDocument enteredDocument(const QString& party, const EntryLines& lines);
// A patient or customer as a document names it: "DELA CRUZ, JUAN (2026000101)".
QString partyOf(const QString& name, const QString& id);
QString partyOf(const WindowPatient& patient);

}  // namespace tablora
