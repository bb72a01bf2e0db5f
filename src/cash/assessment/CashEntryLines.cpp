// frmCashEntry: line entry, filling a line from an item, its price, and the grid's line commands.
#include "app/AccountChecks.h"
#include "app/ItemLookups.h"
#include "app/Messages.h"
#include "app/PriceLookups.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "cash/assessment/CashGrid.h"
#include "cash/assessment/frmCashEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/clsAssessInfo.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/LineStep.h"
#include "shared/frmPriceInOut.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"

#include <QCheckBox>
#include <QLabel>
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
    if (txtIdNumber->text().trimmed().isEmpty() && (chkOutPatient->isChecked() || chkInPatient->isChecked())) {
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
    EntryLine line;
    line.itemCode = code;
    line.description = drugText();
    line.brandName = GetBrandName(code);
    line.genericName = clsAssessInfo::shared().GetGeneric(code);
    line.uom = GetUnitOfMeasure(code);
    line.sale.fixedPrice = GetFixedPrice(code, m_locationID);
    line.mdrp = IsMDRPItem(code) == 1;
    const LinePrices prices = SetRowSellingPrice(code, line);
    if (!itemHasStock(StockWindow::CashEntry, drug.DrugName, drug.Invent.StockOnHand)) {
        clearFields(row);
        return false;
    }
    line.unitPrice = prices.price;
    line.sale.sellingPrice = Currency::fromDouble(prices.price);
    line.sale.inPatientPrice = prices.inPrice;
    line.sale.outPatientPrice = prices.outPrice;
    line.stock = drug.Invent.StockOnHand;
    line.markupIn = drug.Invent.MarkupIn;
    line.markupOut = drug.Invent.MarkupOut;
    line.sale.atCost = Currency::fromDouble(drug.Invent.AverageCost);
    line.sale.seniorDiscountable = IsSeniorDiscounted(code);
    if (gMarkUpGroup) line.sale.vat = Round2(GetMarkUp(code.trimmed()).vat, discountChoice().regularVat);
    line.sale.macDiscPercent = drug.Invent.MacDiscPercent;
    line.sale.macDiscAmount = drug.Invent.MacDiscAmount;
    line.sale.vatExempt = gInvSwitch106 && IsVATExempt(code);
    lines->setLine(row, line);
    return true;
}

LinePrices frmCashEntry::SetRowSellingPrice(const QString& code, const EntryLine& line) {
    const DrugService::DrugObject::InventInfo& invent = gDrug->Drug.Invent;
    const QString patient = txtIdNumber->text().trimmed();
    PriceRuleInputs in;
    in.fixedPrice = line.sale.fixedPrice;
    in.mdrp = line.mdrp;
    if (in.mdrp) in.mdrpPrice = GetMDRPDrugPrice(code);
    in.sellIn = invent.SellingPriceIn;
    in.sellOut = invent.SellingPriceOut;
    in.averageCost = invent.AverageCost;
    in.socialize = gSocializePricing;
    in.markUp = leadingNumber(lblMarkUp->text());
    in.costBased = gClientCode == QLatin1String("ZOB");
    in.varneloEnabled = gVarneloEnabled;
    if (in.varneloEnabled) {
        in.varneloCustomer = chkVarnelo->isChecked() || GetHospitalPlan(patient) == QLatin1String("VARNELO");
        if (in.varneloCustomer) in.varneloPrice = GetVarneloPrice(code, QStringLiteral("20"));
    }
    in.hmoEnabled = gHMOMarkup;
    if (in.hmoEnabled) {
        in.hmoCustomer = GetHMOClass(patient) == QLatin1String("HMO");
        if (in.hmoCustomer)
            in.hmoPrice = GetHMOPrice(code, patient, QStringLiteral("20"), invent.SellingPriceOut, gInvSwitch104);
    }
    in.dialysis = chkDialysis->isChecked();
    in.markUpGroup = gMarkUpGroup;
    in.rateA = invent.RateA;
    in.markupIn = invent.MarkupIn;
    in.markupOut = invent.MarkupOut;
    in.inPatient = chkInPatient->isChecked();
    in.vatExemptAtInPatientPrice = gInvSwitch106 && GetPharmaSwitch(QStringLiteral("25")) && IsVATExempt(code);
    return chooseLinePrices(in);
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
                  [this](EntryLine& line, double q) {
                      line.sale.gross = Round2(line.unitPrice.value_or(0) * q, discountChoice().regularVat);
                      line.sale.inPatientAmount = Currency::fromDouble(line.sale.inPatientPrice) * q;
                      line.sale.outPatientAmount = Currency::fromDouble(line.sale.outPatientPrice) * q;
                  }};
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
        return ComputeAllDiscounts();
    }
    lines->setLine(row, line);
    editor->acceptAndMoveRight();
    if (gOptDiscountType || chkTypeA->isChecked()) ValidateQuantity();
    ComputeAllDiscounts();
}

bool frmCashEntry::ValidateQuantity() {
    for (int row = 1; row < lines->Rows(); ++row) {
        const EntryLine& line = lines->line(row);
        if (!line.itemCode.isEmpty() && line.issuedQuantity() == 0) {
            tell(QStringLiteral("Enter quantity for ") + line.description + u'.');
            return false;
        }
    }
    return true;
}

void frmCashEntry::ComputeDialysisPatient() {
    if (!ValidateQuantity()) return;
    const bool inPrice = chkDialysis->isChecked() ||
                         (gClientCode == QLatin1String("GUFA") && chkInPatient->isChecked());
    const bool regular = discountChoice().regularVat;
    for (int row = 1; row < lines->Rows(); ++row) {
        if (lines->line(row).itemCode.isEmpty()) continue;
        lines->edit(row, [&](EntryLine& line) {
            const double price = inPrice ? line.sale.inPatientPrice : line.sale.outPatientPrice;
            line.unitPrice = price;
            line.sale.sellingPrice = Currency::fromDouble(price);
            line.sale.amount = Round2(price * line.issuedQuantity(), regular);
            line.sale.gross = line.sale.amount;
        });
    }
    if (chkTypeA->isChecked())
        ComputeAllDiscounts();
    else
        RemoveDiscounts();
}

void frmCashEntry::grdItemList_DblClick() {
    const int row = grdItemList->Row();
    if (!gAllowPriceChange || grdItemList->Col() != cashcol::SellingPrice || !lines->isLine(row) ||
        lines->line(row).isBlank())
        return;
    const EntryLine& line = lines->line(row);
    const double quantity = line.issuedQuantity();
    const auto given = askPrice(this, line.description, quantity, line.unitPrice.value_or(0),
                                line.sale.sellingPrice.toDouble(), line.sale.amount.value_or(0));
    if (!given) return;
    const bool regular = discountChoice().regularVat;
    const double amount = gClientCode == QLatin1String("ZATER") ? given->unitPrice * quantity * (1 + gVATRate / 100)
                                                                : given->amount;
    lines->edit(row, [&](EntryLine& l) {
        l.sale.sellingPrice = Currency::fromDouble(given->unitPrice);
        l.sale.amount = Round2(amount, regular);
        l.sale.gross = l.sale.amount;
        l.sale.outPatientAmount = Currency::fromDouble(given->unitPrice * quantity);
    });
    if (chkTypeA->isChecked() && ValidateQuantity()) ComputeAllDiscounts();
    showTotals();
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
