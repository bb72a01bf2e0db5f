/*
 * Guards the commands that use an entry window's lines, so that what is posted or printed is what
 * the pharmacist last saw. The run functions take the open box through the editor first, and go on
 * only when it agrees; the editor in turn asks changedBeyondItsBox whether the line moved further
 * than the typing explains. For steps that may rework many lines, figuresShown is called before
 * the step and its result handed to stoppedByChangedLines after it. The remaining functions word
 * the messages and describe the document being stored.
 */
#include "shared/entry/EntrySave.h"
#include "app/SaveFailure.h"
#include "app/UnsettledSave.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/WindowPatient.h"

#include <QStringList>
#include <optional>

namespace tablora {

void runEntrySave(GridCellEditor& editor, const QString& location, const std::function<void(ErrorScope&)>& body,
                  const std::function<void()>& keep, LineCommand command) {
    runSave(
        location,
        [&](ErrorScope& s) {
            // The box is taken inside the guarded body, so an error in its commit is handled under
            // the same location as one in the save. When it is refused, body does not run at all.
            if (editor.commitTypedEntry(command)) body(s);
        },
        keep);
}

void runLineCommand(GridCellEditor& editor, const QString& location, const std::function<void(ErrorScope&)>& body) {
    reportAndEnd(location, [&](ErrorScope& s) {
        // Print only chooses the wording here: a stop then says that nothing was printed.
        if (editor.commitTypedEntry(LineCommand::Print)) body(s);
    });
}

namespace {
// The figures an amount is worked out from: a box showing one may move the amount.
bool amountFollows(EntryField box) {
    switch (box) {
    case EntryField::Issued:
    case EntryField::UnitPrice:
    case EntryField::SCDiscount:
    case EntryField::Discount:
    case EntryField::LineDiscount:
    case EntryField::DiscountRate:
    case EntryField::MarkUp: return true;
    default: return false;
    }
}

// The amount the line shows, whichever field the window shows it in.
std::optional<double> shownAmount(const EntryLine& line) {
    // The sale amount goes before the plain one. A line with neither gives nullopt, which is not
    // equal to 0, so gaining even a zero amount is a change.
    if (line.sale.amount) return line.sale.amount;
    if (line.amount) return line.amount->toDouble();
    return std::nullopt;
}

QString orNone(const QString& text, const QString& none) { return text.trimmed().isEmpty() ? none : text.trimmed(); }
}  // namespace

bool changedBeyondItsBox(const EntryLine& before, const EntryLine& after, EntryField box) {
    // A line without a quantity, before and after, posts nothing either way: its item shows before it can.
    if (before.issuedQuantity() <= 0 && after.issuedQuantity() <= 0) return false;
    if (before.itemCode.trimmed() != after.itemCode.trimmed()) return true;
    if (before.issued != after.issued && box != EntryField::Issued) return true;
    if (before.unitPrice != after.unitPrice && box != EntryField::UnitPrice) return true;
    // Typing 20 over 10 in the quantity box may move the amount from 50 to 100 and passes. The
    // same move from a dosage box is caught above, at the quantity.
    return shownAmount(before) != shownAmount(after) && !amountFollows(box);
}

QString changedLineText(const EntryLines& lines, int row, LineCommand command) {
    QString shown = QStringLiteral("no item");
    // Taking the box may have removed the row or emptied its item; the message then says "no item"
    // instead of reading a line that is not there.
    if (lines.isLine(row) && lines.line(row).hasItem()) {
        const EntryLine& l = lines.line(row);
        const EntryField amount = lines.columnOf(EntryField::SaleAmount) >= 0 ? EntryField::SaleAmount
                                                                              : EntryField::Amount;
        shown = QStringList{l.itemCode.trimmed(), l.description.trimmed()}.join(u' ').trimmed() +
                QStringLiteral(", quantity ") + orNone(l.text(EntryField::Issued), QStringLiteral("none")) +
                QStringLiteral(", amount ") + orNone(l.text(amount), QStringLiteral("none"));
    }
    const bool saves = command == LineCommand::Save;
    // The row is filled in first, the three texts together in one pass, so a percent sign and
    // digit inside an item's description are not taken for a placeholder.
    return QStringLiteral("What was typed changed line %1 to: %2. Nothing was %3; check the line and %4 again.")
        .arg(row)
        .arg(shown, saves ? QStringLiteral("saved") : QStringLiteral("printed"),
             saves ? QStringLiteral("save") : QStringLiteral("print"));
}

FiguresShown figuresShown(const EntryLines& lines) {
    FiguresShown shown;
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        // Blank lines are listed too, because stoppedByChangedLines finds row r at index r - 1;
        // skipping one would compare the wrong lines after it.
        QStringList figures{l.itemCode.trimmed()};
        for (const EntryField field :
             {EntryField::Issued, EntryField::UnitPrice, EntryField::SCDiscount, EntryField::Discount,
              EntryField::LineDiscount, EntryField::Amount, EntryField::SaleAmount})
            figures << l.text(field);
        shown << figures;
    }
    return shown;
}

bool stoppedByChangedLines(const FiguresShown& before, const EntryLines& lines, FlexGrid& grid, LineCommand command) {
    const FiguresShown now = figuresShown(lines);
    for (int row = 1; row <= now.size(); ++row) {
        // A row beyond the end of before is compared with an empty list and so counts as changed:
        // with two lines kept and three now, row 3 stops the command if the first two are the
        // same.
        if (now[row - 1] == before.value(row - 1)) continue;
        // The model counts rows from 0, and a negative column would give no valid index to scroll
        // to.
        grid.scrollTo(grid.model()->index(row - 1, qMax(0, grid.Col())));
        Prompt::message(changedLineText(lines, row, command), kProgramTitle, Prompt::Icon::Exclamation);
        return true;
    }
    return false;
}

QString untakenEntryText(int row, const QString& box, const QString& typed, LineCommand command) {
    // With the box named qty and " 1x " typed, the message shows (qty "1x"); without a name it
    // shows the quoted text alone.
    const QString quoted = u'"' + typed.trimmed() + u'"';
    const bool saves = command == LineCommand::Save;
    return QStringLiteral("What was typed in line %1 was not taken (%2). Nothing was %3; correct it and %4 again.")
        .arg(row)
        .arg(box.trimmed().isEmpty() ? quoted : box.trimmed() + u' ' + quoted,
             saves ? QStringLiteral("saved") : QStringLiteral("printed"),
             saves ? QStringLiteral("save") : QStringLiteral("print"));
}

SavedDocument enteredDocument(const QString& party, const EntryLines& lines) {
    SavedDocument document;
    document.party = party;
    Currency total;
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (l.isBlank()) continue;
        document.lines << QStringList{l.itemCode.trimmed(), l.description.trimmed(), l.text(EntryField::Issued),
                                      l.text(EntryField::Amount)}
                              .join(u' ')
                              .simplified();
        // The total is added up as Currency and turned into a double only for its text, so cents
        // do not drift. A total of 1234.5 reads 1,234.50; with no lines the amount is left unset.
        total += l.amountValue();
    }
    if (!document.lines.isEmpty()) document.amount = formatNumber(total.toDouble(), QStringLiteral("#,##0.00"));
    return document;
}

QString partyOf(const QString& name, const QString& id) {
    // Brackets appear only when both parts are there; a lone name or id stands by itself, and with
    // neither the result is empty.
    if (id.trimmed().isEmpty()) return name.trimmed();
    return name.trimmed().isEmpty() ? id.trimmed() : name.trimmed() + QStringLiteral(" (") + id.trimmed() + u')';
}

QString partyOf(const WindowPatient& patient) { return partyOf(patient.name, patient.patientId); }

}  // namespace tablora
