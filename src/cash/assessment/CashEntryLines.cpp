// frmCashEntry: line entry, filling a line from an item, its price, and the grid's line commands.
#include "app/ItemLookups.h"
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "cash/assessment/CashGrid.h"
#include "cash/assessment/frmCashEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/LineStep.h"
#include "shared/frmPriceInOut.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"

#include <QCheckBox>
#include <QLineEdit>

namespace tablora {

namespace {
DrugPickList& drugList() { return drugPickList(QStringLiteral("frmCashEntry")); }

void tell(const QString& text, Prompt::Icon icon = Prompt::Icon::Information) {
    Prompt::message(text, QStringLiteral("Tablora"), icon);
}

void tellDuplicate() { tell(QStringLiteral("The same item was already requested"), Prompt::Icon::Exclamation); }

QString drugText() { return gDrug->Drug.DrugName + u' ' + gDrug->Drug.Description; }
}  // namespace

bool frmCashEntry::lookupCode(QString& code) {
    const int row = grdItemList->Row();
    code = GetItemByBarcode(txtEntry->text().trimmed());
    if (!isNumericText(code)) code = gByGeneric ? drugList().ShowList() : drugList().ShowList(code);
    txtEntry->setText(code);
    if (code.isEmpty()) return false;
    if (lines->findItem(code, row)) {
        tellDuplicate();
        return false;
    }
    if (gByGeneric) code = GetItemByGeneric(code.trimmed());
    if (!gDrug->Drug.SearchDrug(code, m_locationID)) {
        tell(QStringLiteral("Item code not found."));
        return false;
    }
    return true;
}

void frmCashEntry::cmdEntry_Click() {
    if (grdItemList->Col() != cashcol::Code || !lines->isLine(grdItemList->Row())) return;
    if (assessment->customer.patientId.isEmpty() && assessment->customer.isPatient()) {
        tell(QStringLiteral("Please enter patient's ID number."));
        txtIdNumber->setFocus();
        return;
    }
    QString code;
    if (!lookupCode(code) || !SetRow()) {
        if (txtEntry->isVisible()) txtEntry->setFocus();
        return;
    }
    txtEntry->setText(code);
    editor->acceptAndMoveRight();
}

bool frmCashEntry::SetRow() {
    if (gDrug->Drug.Status) {
        tell(drugText() + QStringLiteral(" was set to inactive."));
        txtEntry->clear();
        return false;
    }
    if (!SetRow2(gDrug->Drug.DrugCode)) return false;
    const int row = grdItemList->Row();
    grdItemList->setCellBackColor(row, cashcol::Code, codeCellColor(lines->line(row)));
    return true;
}

bool frmCashEntry::SetRow2(const QString& code) {
    const int row = grdItemList->Row();
    const DrugService::DrugObject& drug = gDrug->Drug;
    const EntryLine line = assessment->itemLine(code, drug);
    if (!itemHasStock(StockWindow::CashEntry, drug.DrugName, drug.Invent.StockOnHand)) {
        clearFields(row);
        return false;
    }
    lines->setLine(row, line);
    return true;
}

// A substitute passes the checks of a typed item: found, active, not on another line.
bool frmCashEntry::takeSubstitute() {
    const QString code = drugList().ShowList();
    if (code.isEmpty()) return false;
    if (lines->findItem(code, grdItemList->Row())) {
        tellDuplicate();
        return false;
    }
    if (!gDrug->Drug.SearchDrug(code, m_locationID)) {
        tell(QStringLiteral("Drug code not found!"), Prompt::Icon::Exclamation);
        return false;
    }
    if (gDrug->Drug.Status) {
        tell(drugText() + QStringLiteral(" was set to inactive."));
        return false;
    }
    return SetRow2(gDrug->Drug.DrugCode);
}

LineStep frmCashEntry::lineStep(int row) {
    // The substitute goes through the item's own entry, which fills the row.
    LineStep step{this, StockWindow::CashEntry,
                  [this, row](EntryLine& line) {
                      if (!takeSubstitute()) return false;
                      line = lines->line(row);
                      return true;
                  },
                  [this](EntryLine& line, double q) { assessment->priceQuantity(line, q); }};
    step.confirmsLargeQuantity = false;
    return step;
}

void frmCashEntry::commitQuantity(const QString& typed) {
    const int row = grdItemList->Row();
    double q = 0;
    if (!readQuantity(typed.trimmed(), &q) || q <= 0) return tell(QStringLiteral("Quantity is invalid."));
    if (HasFraction(typed.trimmed())) return tell(QStringLiteral("Invalid quantity because of the decimal."));
    EntryLine line = lines->line(row);
    const StockAnswer answer = lineStep(row).quantityChanged(line, q);
    // A refusal was told and leaves the line as it was.
    if (answer == StockAnswer::Refused) return;
    if (!quantityStands(answer)) {
        // Nothing is committed: the box keeps the typed quantity.
        txtEntry->setFocus();
        return presenter->ComputeAllDiscounts();
    }
    lines->setLine(row, line);
    editor->acceptAndMoveRight();
    if (gOptDiscountType || chkTypeA->isChecked()) ValidateQuantity();
    presenter->ComputeAllDiscounts();
}

bool frmCashEntry::ValidateQuantity() {
    const std::optional<QString> item = assessment->lineWithoutQuantity();
    if (item) tell(QStringLiteral("Enter quantity for ") + *item + u'.');
    return !item;
}

void frmCashEntry::ComputeDialysisPatient() {
    if (!ValidateQuantity()) return;
    assessment->applyPatientPrices();
    if (chkTypeA->isChecked())
        presenter->ComputeAllDiscounts();
    else
        presenter->RemoveDiscounts();
}

void frmCashEntry::grdItemList_DblClick() {
    const int row = grdItemList->Row();
    if (!gAllowPriceChange || grdItemList->Col() != cashcol::SellingPrice || !lines->isLine(row) ||
        lines->line(row).isBlank())
        return;
    const EntryLine& line = lines->line(row);
    const auto given = askPrice(this, line.description, line.issuedQuantity(), line.unitPrice.value_or(0),
                                line.sale.sellingPrice.toDouble(), line.sale.amount.value_or(0));
    if (!given) return;
    assessment->changePrice(row, given->unitPrice, given->amount);
    if (chkTypeA->isChecked() && ValidateQuantity()) presenter->ComputeAllDiscounts();
    presenter->showTotals();
}

void frmCashEntry::cmdClearRow_Click() {
    const int row = grdItemList->Row();
    if (!lines->isLine(row) || lines->line(row).isBlank()) return;
    if (Prompt::message(QStringLiteral("Are you sure to delete the request?"), QStringLiteral("Tablora"),
                        Prompt::Icon::Question, Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
        return;
    clearFields(row);
}

}  // namespace tablora
