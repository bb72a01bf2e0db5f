// CashEntryPresenter: line entry, filling a line from an item, its price, and the grid's line commands.
#include "app/ItemLookups.h"
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "cash/assessment/CashAssessment.h"
#include "cash/assessment/CashEntryPresenter.h"
#include "cash/assessment/CashEntryView.h"
#include "cash/assessment/CashGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/LineStep.h"
#include "shared/frmPriceInOut.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"

namespace tablora {

namespace {
// Typed items and substitutes share this one pick list.
DrugPickList& cashEntryDrugs() { return drugPickList(QStringLiteral("frmCashEntry")); }

void tell(const QString& text, Prompt::Icon icon = Prompt::Icon::Information) {
    Prompt::message(text, QStringLiteral("Tablora"), icon);
}

void tellDuplicate() { tell(QStringLiteral("The same item was already requested"), Prompt::Icon::Exclamation); }

// Names the item that gDrug holds, so it is meaningful only after a search has loaded the item in
// question.
QString drugText() { return gDrug->Drug.DrugName + u' ' + gDrug->Drug.Description; }
}  // namespace

// Resolves the typed text to an item code and loads that item into gDrug, where SetRow picks it
// up. A text that is still not numeric after the barcode look-up opens the pick list. On success
// the code handed back may differ from the typed one.
bool CashEntryPresenter::lookupCode(QString& code) {
    const int row = v.currentRow();
    code = GetItemByBarcode(v.typedEntry().trimmed());
    if (!isNumericText(code)) code = gByGeneric ? cashEntryDrugs().ShowList() : cashEntryDrugs().ShowList(code);
    v.showTyped(code);
    if (code.isEmpty()) return false;
    // A generic names its item only now: the line is checked against the others with the item it gets.
    if (gByGeneric) code = GetItemByGeneric(code.trimmed());
    // The row being typed in is passed along, so that entering its own code again is not taken for
    // a duplicate.
    if (m_lines.findItem(code, row)) {
        tellDuplicate();
        return false;
    }
    if (!gDrug->Drug.SearchDrug(code, m_locationId)) {
        tell(QStringLiteral("Item code not found."));
        return false;
    }
    return true;
}

void CashEntryPresenter::cmdEntry_Click() {
    if (v.currentColumn() != cashcol::Code || !m_lines.isLine(v.currentRow())) return;
    // An in-patient or out-patient must have an ID number before any item is taken; a walk-in
    // needs none.
    if (m_model.customer.patientId.isEmpty() && m_model.customer.isPatient()) {
        tell(QStringLiteral("Please enter patient's ID number."));
        v.focusIdNumber();
        return;
    }
    QString code;
    // SetRow relies on the item lookupCode has just loaded, so the two cannot change places. A
    // failure in either keeps the entry open.
    if (!lookupCode(code) || !SetRow()) return v.keepTyping();
    // The cashier may have typed a barcode or picked a generic, so the final item code replaces
    // that text before it is accepted.
    v.showTyped(code);
    v.acceptTyped();
}

bool CashEntryPresenter::SetRow() {
    // A true Status marks an inactive item, which is refused before its price or stock is looked
    // at.
    if (gDrug->Drug.Status) {
        tell(drugText() + QStringLiteral(" was set to inactive."));
        v.showTyped(QString());
        return false;
    }
    return SetRow2(gDrug->Drug);
}

// The finished line goes into the grid in one step, after the stock check. Without stock the row
// is cleared instead and the caller gets false.
bool CashEntryPresenter::SetRow2(const DrugService::DrugObject& drug) {
    const int row = v.currentRow();
    const EntryLine line = m_model.itemLine(drug.DrugCode, drug);
    if (!itemHasStock(StockWindow::CashEntry, drug.DrugName, drug.Invent.StockOnHand)) {
        clearFields(row);
        return false;
    }
    m_lines.setLine(row, line);
    return true;
}

// A substitute passes the checks of a typed item: found, active, not on another line.
bool CashEntryPresenter::takeSubstitute() {
    const QString code = cashEntryDrugs().ShowList({}, m_locationId);
    if (code.isEmpty()) return false;
    if (m_lines.findItem(code, v.currentRow())) {
        tellDuplicate();
        return false;
    }
    if (!gDrug->Drug.SearchDrug(code, m_locationId)) {
        tell(QStringLiteral("Drug code not found!"), Prompt::Icon::Exclamation);
        return false;
    }
    if (gDrug->Drug.Status) {
        tell(drugText() + QStringLiteral(" was set to inactive."));
        return false;
    }
    return SetRow2(gDrug->Drug);
}

// Sets up the quantity check for a row: one callback brings in a substitute, the other reprices
// the line at the quantity. The substitute is written to the view's current row but read back from
// the given one, so the two must be the same.
LineStep CashEntryPresenter::lineStep(int row) {
    // The substitute goes through the item's own entry, which fills the row.
    LineStep step{v.asWidget(), StockWindow::CashEntry,
                  [this, row](EntryLine& line) {
                      if (!takeSubstitute()) return false;
                      // The caller works on its own copy of the line. Without this it would write
                      // the old item over the substitute when it stores that copy.
                      line = m_lines.line(row);
                      return true;
                  },
                  [this](EntryLine& line, double q) { m_model.priceQuantity(line, q); }};
    step.confirmsLargeQuantity = false;
    return step;
}

// Text that holds no quantity is ignored silently, while a fraction such as 2.5 is refused with a
// message. The change is tried on a copy, which replaces the line only when the quantity stands.
void CashEntryPresenter::commitQuantity(const QString& typed) {
    const int row = v.currentRow();
    const std::optional<double> read = typedQuantity(typed);
    if (!read) return;
    const double q = *read;
    if (HasFraction(typed.trimmed())) return tell(QStringLiteral("Invalid quantity because of the decimal."));
    EntryLine line = m_lines.line(row);
    const StockAnswer answer = lineStep(row).quantityChanged(line, q);
    // A refusal was told and leaves the line as it was.
    if (answer == StockAnswer::Refused) return;
    if (!quantityStands(answer)) {
        // Nothing is committed: the box, answered, shows the line's own quantity again (GridCellEditor).
        v.keepTyping();
        // A substitute may already have been written to the row, so discounts and totals are
        // brought up to date even though the quantity is not taken.
        return ComputeAllDiscounts();
    }
    m_lines.setLine(row, line);
    v.acceptTyped();
    // The answer is deliberately not used: the message points to the next item without a quantity,
    // and the computation copes with a quantity of 0.
    if (gOptDiscountType || m_model.discount().typeA) ValidateQuantity();
    ComputeAllDiscounts();
}

// Names only the first item found without a quantity, so several gaps are reported one after
// another.
bool CashEntryPresenter::ValidateQuantity() {
    const std::optional<QString> item = m_model.lineWithoutQuantity();
    if (item) tell(QStringLiteral("Enter quantity for ") + *item + u'.');
    return !item;
}

// Repricing changes the gross, so the amounts must follow: through the discounts when the class
// discount is ticked, otherwise by setting each line back to its new gross.
void CashEntryPresenter::ComputeDialysisPatient() {
    if (!ValidateQuantity()) return;
    m_model.applyPatientPrices();
    if (m_model.discount().typeA)
        ComputeAllDiscounts();
    else
        RemoveDiscounts();
}

// A price can be changed only where the site allows it, on a filled line and in the selling price
// column. Cancelling the dialog changes nothing.
void CashEntryPresenter::grdItemList_DblClick() {
    const int row = v.currentRow();
    if (!gAllowPriceChange || v.currentColumn() != cashcol::SellingPrice || !m_lines.isLine(row) ||
        m_lines.line(row).isBlank())
        return;
    const EntryLine& line = m_lines.line(row);
    const auto given = askPrice(v.asWidget(), line.description, line.issuedQuantity(), line.unitPrice.value_or(0),
                                line.sale.sellingPrice.toDouble(), line.sale.amount.value_or(0));
    if (!given) return;
    m_model.changePrice(row, given->unitPrice, given->amount);
    // The line's discount and VAT follow its new price on the screen as they will at the save.
    if (m_model.discountsInForce() && ValidateQuantity()) ComputeAllDiscounts();
    // Needed when no discount was recomputed: the new amount has to reach the total in that case
    // as well.
    showTotals();
}

void CashEntryPresenter::cmdClearRow_Click() {
    const int row = v.currentRow();
    if (!m_lines.isLine(row) || m_lines.line(row).isBlank()) return;
    if (Prompt::askBeforeDestroying(QStringLiteral("Are you sure to delete the request?"), QStringLiteral("Tablora"),
                                    Prompt::Icon::Question, Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
        return;
    clearFields(row);
}

// A blank line is appended for the one removed, so the grid keeps its length while the rows below
// move up. The discounts of the other lines need no recomputing, since each depends on its own
// line alone; only the totals change.
void CashEntryPresenter::clearFields(int row) {
    if (m_lines.isLine(row)) m_lines.removeLine(row);
    m_lines.append(EntryLine());
    v.allowClearRow(false);
    v.closeTyping();
    showTotals();
    v.goToCode(row);
}

}  // namespace tablora
