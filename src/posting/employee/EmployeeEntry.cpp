// frmEmployee: the line entry (item, dosage, quantity, remarks), discounts, price basis and cancelling a line.
#include "app/ItemLookups.h"
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "posting/employee/EmployeeGrid.h"
#include "posting/employee/frmEmployee.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntryLookup.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/LineStep.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tablora {

namespace {

// One pick list, kept under the window's name, serves both the code box and the choice of a
// substitute.
DrugPickList& employeeDrugs() { return drugPickList(QStringLiteral("frmEmployee")); }

EmployeeItemPrices itemPrices(const DrugService::DrugObject& drug, const ItemFacts& facts) {
    return {ItemPrices::of(drug), facts.seniorDiscounted};
}

}  // namespace

// The drug found stays in the shared gDrug->Drug, which fillDrug reads afterwards. No other drug
// search may come between this one and the fill, or the line takes the wrong item's prices and
// stock.
bool frmEmployee::findDrug(const QString& code, const QString& locationId) {
    // Prices and stock are the location's.
    return gDrug->Drug.SearchDrug(code, locationId);
}

// Only the Code and Dosage columns have a lookup. In any other column accepted stays false and
// finishLookup is told that nothing was chosen.
void frmEmployee::cmdEntry_Click() {
    reportAndEnd(employeeWhere("cmdEntry_Click"), [this](ErrorScope& s) {
        s.line(100);
        const int row = flexMSEntry->Row();
        if (!lines->isLine(row)) return;
        bool accepted = false;
        const int c = flexMSEntry->Col();
        if (c == empcol::Code)
            lookupDrug(accepted);
        else if (c == empcol::Dosage)
            lookupDosage(accepted);
        s.line(102);
        // An emptied box keeps the focus too.
        if (!finishLookup(*editor, accepted) && txtEntry->isVisible()) txtEntry->setFocus();
        if (accepted) refreshButtons();
    });
}

// accepted becomes true only through takeDrug at the end, so each early return leaves the line as
// it was and counts as a refused lookup.
void frmEmployee::lookupDrug(bool& accepted) {
    const int row = flexMSEntry->Row();
    if (txtIDNum->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("Please enter patient's ID number."));
        txtIDNum->setFocus();
        return;
    }
    // The pharmacy chosen is this line's: the window's other lines stay where they were checked.
    QString location = m_locationID;
    const QString code = pickItemCode(*txtEntry, location, employeeDrugs(), *lines, row);
    if (code.isEmpty() || !findDrug(code.trimmed(), location)) return;
    // Status is true for an inactive drug. It is checked before takeDrug, so an inactive item
    // never reaches the line by this path.
    if (gDrug->Drug.Status) {
        Prompt::message(QStringLiteral("The drug was set to inactive."), QStringLiteral("MESSAGE"),
                        Prompt::Icon::Information);
        return;
    }
    accepted = takeDrug(row, location);
}

// Works on a copy and stores it only once the item is filled and its quantity stands; a refusal at
// either step leaves the grid's line untouched. The location goes onto the copy first because
// fillDrug reads the item's facts through the line's own location.
bool frmEmployee::takeDrug(int row, const QString& locationId) {
    EntryLine line = lines->line(row);
    line.locationId = locationId;
    if (!fillDrug(line)) return false;
    // A quantity already committed is checked again against the new item's stock.
    if (!quantityStands(lineStep(row).itemChanged(line))) return false;
    lines->setLine(row, line);
    txtEntry->setText(line.itemCode);
    refreshTotals();
    return true;
}

// Fills the line from the drug last searched. The stock check comes before the first assignment,
// so a false result means that no field was changed.
bool frmEmployee::fillDrug(EntryLine& line) {
    const DrugService::DrugObject& drug = gDrug->Drug;
    const QString code = drug.DrugCode;
    if (!itemHasStock(StockWindow::Employee, drug.DrugName, drug.Invent.StockOnHand)) return false;
    const EmployeeRules r = rules();
    // The facts were read with the drug's search.
    const ItemFacts facts = ReadItemFacts(code, line.stockedAt(m_locationID));
    line.itemCode = code;
    line.description = drug.DrugName + u' ' + drug.Description;
    line.brandName = facts.brandName;
    line.uom = facts.unitOfMeasure;
    line.mdrp = facts.mdrp;
    line.stock = drug.Invent.StockOnHand;
    line.markupIn = drug.Invent.MarkupIn;
    line.markupOut = drug.Invent.MarkupOut;
    // The discount shown was applied to the lines then entered; a new line waits for "Apply".
    const double percent = line.discounted ? leadingNumber(txtDiscount->text().trimmed()) : 0;
    // A line not yet discounted is priced at 0 percent even while the discount box shows 10; a
    // discounted one is priced with the 10.
    priceEmployeeItem(line, itemPrices(drug, facts), r, percent);
    line.fixedCharge = facts.fixedEmployeePrice.toDouble();
    // The MDRP price must replace the unit price after priceEmployeeItem and before priceQuantity,
    // so that it has the last word and the amounts are worked out from it.
    if (line.mdrp) line.unitPrice = facts.mdrpPrice;
    priceQuantity(line, r);
    return true;
}

// The substitute goes through the whole item entry, its checks included.
bool frmEmployee::takeSubstitute(int row, EntryLine& line) {
    // Chosen among the drugs of the location the line issues from.
    const QString location = line.stockedAt(m_locationID);
    const QString code = employeeDrugs().ShowList({}, location).trimmed();
    // An empty code means nothing was picked. It is a refusal without a message, unlike a code
    // that cannot be found.
    if (code.isEmpty()) return false;
    if (!findDrug(code, location)) {
        Prompt::message(QStringLiteral("Drug code not found!"), kProgramTitle, Prompt::Icon::Exclamation);
        return false;
    }
    // The code compared is the one the search returned, not the text picked, and the check runs
    // before the fill so that a medicine already requested does not overwrite this line.
    if (lines->findItem(gDrug->Drug.DrugCode, row)) {
        Prompt::message(QStringLiteral("The same medicine was already requested"), kProgramTitle,
                        Prompt::Icon::Exclamation);
        return false;
    }
    if (gDrug->Drug.Status) {
        Prompt::message(QStringLiteral("The drug was set to inactive."), QStringLiteral("MESSAGE"),
                        Prompt::Icon::Information);
        return false;
    }
    // Up to here the caller's line has not been touched, so each refusal above hands it back as it
    // came.
    return fillDrug(line);
}

// Ties the shared line checks to this window: how a substitute is chosen and how a line is priced.
// The step keeps the row it was built for, so it is built anew for each use. The pricing callback
// ignores the number it is given because priceQuantity works from the line, and it reads rules()
// at the time of the call.
LineStep frmEmployee::lineStep(int row) {
    return {this, StockWindow::Employee, [this, row](EntryLine& line) { return takeSubstitute(row, line); },
            [this](EntryLine& line, double) { priceQuantity(line, rules()); }};
}

void frmEmployee::priceQuantity(EntryLine& line, const EmployeeRules& rules) const {
    // A line "Apply" discounted keeps its rate; a new line waits for "Apply".
    const bool applied = line.discounted;
    // Whether the line was discounted is noted before this call, so the decision below rests on
    // the state the line came in with. With Type A ticked, no QVX rules and 10 in the box, a
    // discounted line gets its 10 again, while a new line stays at full price.
    priceEmployeeQuantity(line, rules);
    const double shownRate = leadingNumber(txtDiscount->text());
    if (applied && chkTypeA->isChecked() && !rules.qvx() && shownRate > 0) applyTypeADiscount(line, rules, shownRate);
}

void frmEmployee::lookupDosage(bool& accepted) {
    const int row = flexMSEntry->Row();
    accepted = lookUpDosage(*txtEntry);
    if (!accepted) return;
    // The colour is display only: it is set on the grid's cells, not on the line, and an item
    // without a class colour keeps the one it has.
    if (gShowAntibioticColor) {
        const QString colour = GetAntibioticClassColor(lines->line(row).itemCode);
        if (!colour.isEmpty())
            for (int c : {int(empcol::Code), int(empcol::Description)})
                flexMSEntry->setCellForeColor(row, c, QColor(colour));
    }
    EntryLine line = lines->line(row);
    line.dosage = gDosage->DosageID;
    // dosageChosen also receives the dosage's frequency, and the line it returns is the one
    // stored, not the copy edited above.
    lines->setLine(row, lineStep(row).dosageChosen(line, gDosage->Frequency));
    // Under QVX rules the discount is worked out over all the lines together, so a change to one
    // line calls for a new pass before the totals are read. Quantity changes and cancelled lines
    // do the same.
    if (rules().qvx()) applyEmployeeDiscountQVX(*lines, rules());
    refreshTotals();
}

void frmEmployee::commitQuantity(const QString& typed) {
    reportAndEnd(employeeWhere("txtEntry_DblClick"), [this, &typed](ErrorScope& s) {
        s.line(100);
        const int row = flexMSEntry->Row();
        if (!lines->isLine(row)) return;
        const std::optional<double> read = typedQuantity(typed);
        // Text that is not a quantity ends the commit here, with the line unchanged and the editor
        // still on its cell.
        if (!read) return;
        const double q = *read;
        s.line(102);
        // The line changes on a copy: a refused quantity leaves it as it was.
        EntryLine line = lines->line(row);
        // The check may do more than accept or refuse: it can put a substitute item into the copy,
        // which is then stored like any accepted line.
        const StockAnswer answer = lineStep(row).quantityChanged(line, q);
        const bool accepted = quantityStands(answer);
        if (accepted) lines->setLine(row, line);
        s.line(106);
        const EmployeeRules r = rules();
        if (r.qvx()) applyEmployeeDiscountQVX(*lines, r);
        refreshTotals();
        s.line(108);
        // A refused quantity keeps the focus in the box and does not move the editor on, so the
        // user can type another.
        if (!accepted) {
            txtEntry->setFocus();
            return;
        }
        // The typed quantity belonged to the item that was replaced, so the box is emptied before
        // the editor moves on.
        if (answer == StockAnswer::Substituted) txtEntry->clear();
        editor->acceptAndMoveRight();
        refreshButtons();
    });
}

// Remarks are stored as typed, with no check. Entering them also drops the line's over-stock
// choice, which posting logs only when it is not empty.
void frmEmployee::commitRemarks(const QString& typed) {
    reportAndEnd(employeeWhere("txtEntry_DblClick"), [this, &typed](ErrorScope&) {
        const int row = flexMSEntry->Row();
        if (!lines->isLine(row)) return;
        lines->edit(row, [&](EntryLine& line) {
            line.remarks = typed;
            line.overStockChoice.clear();
        });
        editor->acceptAndMoveRight();
    });
}

// Ticking the box only unlocks the choice; cmdApplyA_Click gives the discount. Unticking takes
// effect at once: the lines are repriced and the choice and rate go back to their start.
void frmEmployee::chkTypeA_Click() {
    reportAndEnd(employeeWhere("chkTypeA_Click"), [this](ErrorScope&) {
        const bool on = chkTypeA->isChecked();
        TypeA->setEnabled(on);
        cmdApplyA->setEnabled(on);
        if (on) return;
        repriceEmployeeLines(*lines, rules());
        refreshTotals();
        cmbA->setCurrentIndex(0);
        txtDiscount->setText(QStringLiteral("0"));
    });
}

void frmEmployee::cmdApplyA_Click() {
    reportAndEnd(employeeWhere("cmdApplyA_Click"), [this](ErrorScope&) {
        const TypeADiscount choice = TypeADiscount::parse(cmbA->currentText());
        applyTypeADiscount(*lines, rules(), choice.rate);
        refreshTotals();
        // The box is more than display: fillDrug and priceQuantity read this rate back when a
        // discounted line later changes its item or quantity.
        txtDiscount->setText(plainNumber(choice.rate));
    });
}

// Type A is not offered on the unit cost basis, so its controls are hidden, the box unticked and
// the rate set to 0. The lines are repriced here directly because setChecked does not emit
// clicked.
void frmEmployee::optUnitCost_Click() {
    reportAndEnd(employeeWhere("optUnitCost_Click"), [this](ErrorScope&) {
        TypeA->hide();
        chkTypeA->setChecked(false);
        chkTypeA->hide();
        txtDiscount->setText(QStringLiteral("0"));
        repriceEmployeeLines(*lines, rules());
        refreshTotals();
    });
}

// Brings Type A back on offer, but unticked and at rate 0, so a discount has to be chosen and
// applied anew after the price basis changes.
void frmEmployee::optIN_Click() {
    reportAndEnd(employeeWhere("optIN_Click"), [this](ErrorScope&) {
        TypeA->show();
        chkTypeA->setChecked(false);
        chkTypeA->show();
        txtDiscount->setText(QStringLiteral("0"));
        repriceEmployeeLines(*lines, rules());
        refreshTotals();
    });
}

void frmEmployee::cmdClearRow_Click() {
    reportAndEnd(employeeWhere("cmdClearRow_Click"), [this](ErrorScope& s) {
        s.line(100);
        const int row = flexMSEntry->Row();
        if (lines->isLine(row) && !lines->line(row).isBlank() &&
            Prompt::askBeforeDestroying(QStringLiteral("Are you sure to delete the request?"), kProgramTitle,
                                        Prompt::Icon::Question, Prompt::Buttons::YesNo) == Prompt::Answer::Yes) {
            s.line(102);
            // The log is written while the line still holds its item code. If it cannot be written
            // the request stays in the grid, so no line is cancelled without a record.
            if (!SaveUserLogAlone(QStringLiteral("Cancelled Request ItemID# : ") + lines->line(row).itemCode.trimmed() +
                                      QStringLiteral(" |  under Patient : ") + m_patient.name.trimmed(),
                                  kRequestNotCancelled))
                return;
            // The lines below move up one place; the last line becomes blank.
            lines->removeLine(row);
            EntryLine blank;
            lines->append(blank);
            for (int r = row; r < lines->Rows(); ++r)
                lines->edit(r, [r](EntryLine& l) { l.number = QStringLiteral(" %1").arg(r); });
            // The edit box may still stand over the cancelled line's cell with its old text, and
            // that row now holds another request.
            editor->hideEditors();
            txtEntry->clear();
            if (rules().qvx()) applyEmployeeDiscountQVX(*lines, rules());
            refreshTotals();
        }
        // Reached after a No or on a blank line as well: the selection returns to the first line
        // either way.
        s.line(104);
        cmdClearRow->setEnabled(false);
        flexMSEntry->setRow(1);
        refreshButtons();
    });
}

}  // namespace tablora
