// frmCashEntry: the discount controls, the totals and the refund.
#include "app/mdlMain.h"
#include "cash/assessment/CashGrid.h"
#include "cash/assessment/frmCashEntry.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"

#include <QApplication>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tablora {

namespace {
const QString kSenior = QStringLiteral("CF-SENIOR CITIZENS DISCOUNT");
}

void frmCashEntry::readDiscountControls() {
    DiscountChoice c;
    c.option = optSeniorCitizen->isChecked() ? DiscountChoice::Option::SeniorCitizen
               : optManual->isChecked()      ? DiscountChoice::Option::Others
                                             : DiscountChoice::Option::None;
    c.typeA = chkTypeA->isChecked();
    c.classText = cboClass->currentText();
    c.percentText = cmbA->currentText();
    c.othersText = cboOthers->currentText();
    c.rateText = txtDscRate->text();
    assessment->chooseDiscount(c);
}

void frmCashEntry::ComputeAllDiscounts() {
    assessment->computeDiscounts();
    showVatColumns(assessment->showsVatSplit());
    showTotals();
}

void frmCashEntry::RemoveDiscounts() {
    assessment->removeDiscounts();
    showVatColumns(assessment->showsVatSplit());
    showTotals();
}

void frmCashEntry::showVatColumns(bool shown) {
    const int width = shown ? 1128 : 0;
    const bool moved = (grdItemList->ColWidth(cashcol::VAT) > 0) != shown;
    grdItemList->setColWidth(cashcol::VAT, width);
    grdItemList->setColWidth(cashcol::Taxable, width);
    // The open box follows its cell when columns appear or go.
    if (moved && txtEntry->isVisible()) editor->openOn(grdItemList->Row(), grdItemList->Col());
}

void frmCashEntry::showTotals() {
    txtTotal->setText(plainNumber(assessment->totalCharges().toDouble()));
    txtDiscount->setText(plainNumber(assessment->totalDiscount().toDouble()));
    showAmountInBox();
}

void frmCashEntry::chkTypeA_Click() {
    const bool on = chkTypeA->isChecked();
    TypeA->setEnabled(on);
    cmdApplyA->setEnabled(on);
    if (!on) RemoveDiscounts();
    if (gClientCode == QLatin1String("ZOB")) {
        const int senior = cboClass->findText(kSenior);
        if (senior >= 0) cboClass->setCurrentIndex(senior);
        cmbA->setEditText(QStringLiteral("20.00"));
    } else {
        // The percent shown is the class's own, the one the computation takes.
        presenter->cboClass_Click();
    }
    if (on && ValidateQuantity()) ComputeAllDiscounts();
}

void frmCashEntry::cmdApply_Click() {
    if (ValidateQuantity()) ComputeAllDiscounts();
}

void frmCashEntry::optManual_Click() {
    txtDscRate->show();
    cmdComputeDisc->show();
    cboOthers->show();
    fraOthers->setEnabled(true);
    UpdateSCPPWDIDVisibility();
}

void frmCashEntry::optNone_Click() {
    if (!ValidateQuantity()) return;
    if (gClientCode == QLatin1String("SOVI")) chkDialysis->setChecked(false);
    fraOthers->setEnabled(false);
    txtDscRate->hide();
    cmdComputeDisc->hide();
    txtSCNumber->setReadOnly(true);
    txtSCNumber->clear();
    RemoveDiscounts();
    ComputeAllDiscounts();
    UpdateSCPPWDIDVisibility();
}

void frmCashEntry::optSeniorCitizen_Click() {
    if (!ValidateQuantity()) return;
    UpdateSCPPWDIDVisibility();
    fraOthers->setEnabled(false);
    txtDscRate->hide();
    cmdComputeDisc->hide();
    txtSCNumber->setReadOnly(false);
    ComputeAllDiscounts();
    UpdateSCPPWDIDVisibility();
}

void frmCashEntry::cboOthers_Click() { txtDscRate->setText(assessment->chooseDiscountType(cboOthers->currentText())); }

bool frmCashEntry::checkDiscountType() {
    if (!assessment->discountTypeMissing()) return true;
    Prompt::message(QStringLiteral("Please select discount type!"), QStringLiteral("Discount Type"),
                    Prompt::Icon::Information);
    cboOthers->setFocus();
    return false;
}

bool frmCashEntry::txtRefund_Validate() {
    const QString text = txtRefund->text();
    if (text.isEmpty()) return true;
    if (!isNumericText(text)) {
        Prompt::message(u'<' + text + QStringLiteral("> is not a valid number."), QStringLiteral("Tablora"),
                        Prompt::Icon::Information);
        txtRefund->setFocus();
        return false;
    }
    const double refund = numericValue(text);
    if (refund > ValOrZero(txtTotal->text()) || refund < 0) {
        Prompt::message(QStringLiteral("Refund must be less than or equal to the current net amount (") +
                            txtTotal->text() + QStringLiteral(")."),
                        QStringLiteral("Tablora"), Prompt::Icon::Information);
        txtRefund->setFocus();
        return false;
    }
    txtRefund->setText(plainNumber(refund));
    RecomputeAmountNetRefund();
    return true;
}

void frmCashEntry::txtRefund_LostFocus() {
    const QWidget* next = QApplication::focusWidget();
    const bool toSave = next == cmdSave || next == cmdPrintSave;
    m_refundRefused = !txtRefund_Validate() && toSave ? txtRefund->text() : QString();
}

bool frmCashEntry::refundChecksAtSave() {
    // A click on Save leaves the box first: its refusal there was this Save's.
    const bool toldOnLeaving = !m_refundRefused.isEmpty() && m_refundRefused == txtRefund->text();
    m_refundRefused.clear();
    return !toldOnLeaving && txtRefund_Validate();
}

void frmCashEntry::RecomputeAmountNetRefund() {
    txtAmountNetRefund->setText(
        formatNumber(ValOrZero(txtTotal->text()) - ValOrZero(txtRefund->text()), QStringLiteral("#,##0.00")));
}

}  // namespace tablora
