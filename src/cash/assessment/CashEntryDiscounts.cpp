// CashEntryPresenter: the discount controls, the totals and the refund.
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "cash/assessment/CashAssessment.h"
#include "cash/assessment/CashEntryPresenter.h"
#include "cash/assessment/CashEntryView.h"
#include "cash/assessment/CashGrid.h"
#include "database/Database.h"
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

bool site(const char* code) { return gClientCode == QLatin1String(code); }
}  // namespace

void CashEntryPresenter::readDiscountControls() {
    DiscountChoice c;
    c.option = v.optSeniorCitizen->isChecked() ? DiscountChoice::Option::SeniorCitizen
               : v.optManual->isChecked()      ? DiscountChoice::Option::Others
                                               : DiscountChoice::Option::None;
    c.typeA = v.chkTypeA->isChecked();
    c.classText = v.cboClass->currentText();
    c.percentText = v.cmbA->currentText();
    c.othersText = v.cboOthers->currentText();
    c.rateText = v.txtDscRate->text();
    m_model.chooseDiscount(c);
}

void CashEntryPresenter::ComputeAllDiscounts() {
    m_model.computeDiscounts();
    showVatColumns(m_model.showsVatSplit());
    showTotals();
}

void CashEntryPresenter::RemoveDiscounts() {
    m_model.removeDiscounts();
    showVatColumns(m_model.showsVatSplit());
    showTotals();
}

void CashEntryPresenter::showVatColumns(bool shown) {
    const int width = shown ? 1128 : 0;
    const bool moved = (v.grdItemList->ColWidth(cashcol::VAT) > 0) != shown;
    v.grdItemList->setColWidth(cashcol::VAT, width);
    v.grdItemList->setColWidth(cashcol::Taxable, width);
    // The open box follows its cell when columns appear or go.
    if (moved && v.txtEntry->isVisible()) v.editor->openOn(v.grdItemList->Row(), v.grdItemList->Col());
}

void CashEntryPresenter::showTotals() {
    v.txtTotal->setText(plainNumber(m_model.totalCharges().toDouble()));
    v.txtDiscount->setText(plainNumber(m_model.totalDiscount().toDouble()));
    showAmountInBox();
}

void CashEntryPresenter::chkTypeA_Click() {
    const bool on = v.chkTypeA->isChecked();
    v.TypeA->setEnabled(on);
    v.cmdApplyA->setEnabled(on);
    if (!on) RemoveDiscounts();
    if (gClientCode == QLatin1String("ZOB")) {
        const int senior = v.cboClass->findText(kSenior);
        if (senior >= 0) v.cboClass->setCurrentIndex(senior);
        v.cmbA->setEditText(QStringLiteral("20.00"));
    } else {
        // The percent shown is the class's own, the one the computation takes.
        cboClass_Click();
    }
    if (on && ValidateQuantity()) ComputeAllDiscounts();
}

void CashEntryPresenter::cmdApply_Click() {
    if (ValidateQuantity()) ComputeAllDiscounts();
}

void CashEntryPresenter::optManual_Click() {
    v.txtDscRate->show();
    v.cmdComputeDisc->show();
    v.cboOthers->show();
    v.fraOthers->setEnabled(true);
    UpdateSCPPWDIDVisibility();
}

void CashEntryPresenter::optNone_Click() {
    if (!ValidateQuantity()) return;
    if (gClientCode == QLatin1String("SOVI")) v.chkDialysis->setChecked(false);
    v.fraOthers->setEnabled(false);
    v.txtDscRate->hide();
    v.cmdComputeDisc->hide();
    v.txtSCNumber->setReadOnly(true);
    v.txtSCNumber->clear();
    RemoveDiscounts();
    ComputeAllDiscounts();
    UpdateSCPPWDIDVisibility();
}

void CashEntryPresenter::optSeniorCitizen_Click() {
    if (!ValidateQuantity()) return;
    UpdateSCPPWDIDVisibility();
    v.fraOthers->setEnabled(false);
    v.txtDscRate->hide();
    v.cmdComputeDisc->hide();
    v.txtSCNumber->setReadOnly(false);
    ComputeAllDiscounts();
    UpdateSCPPWDIDVisibility();
}

void CashEntryPresenter::cboOthers_Click() {
    v.txtDscRate->setText(m_model.chooseDiscountType(v.cboOthers->currentText()));
}

bool CashEntryPresenter::checkDiscountType() {
    if (!m_model.discountTypeMissing()) return true;
    Prompt::message(QStringLiteral("Please select discount type!"), QStringLiteral("Discount Type"),
                    Prompt::Icon::Information);
    v.cboOthers->setFocus();
    return false;
}

bool CashEntryPresenter::txtRefund_Validate() {
    const QString text = v.txtRefund->text();
    if (text.isEmpty()) return true;
    if (!isNumericText(text)) {
        Prompt::message(u'<' + text + QStringLiteral("> is not a valid number."), QStringLiteral("Tablora"),
                        Prompt::Icon::Information);
        v.txtRefund->setFocus();
        return false;
    }
    const double refund = numericValue(text);
    if (refund > ValOrZero(v.txtTotal->text()) || refund < 0) {
        Prompt::message(QStringLiteral("Refund must be less than or equal to the current net amount (") +
                            v.txtTotal->text() + QStringLiteral(")."),
                        QStringLiteral("Tablora"), Prompt::Icon::Information);
        v.txtRefund->setFocus();
        return false;
    }
    v.txtRefund->setText(plainNumber(refund));
    RecomputeAmountNetRefund();
    return true;
}

void CashEntryPresenter::txtRefund_LostFocus() {
    const QWidget* next = QApplication::focusWidget();
    const bool toSave = next == v.cmdSave || next == v.cmdPrintSave;
    m_refundRefused = !txtRefund_Validate() && toSave ? v.txtRefund->text() : QString();
}

bool CashEntryPresenter::refundChecksAtSave() {
    // A click on Save leaves the box first: its refusal there was this Save's.
    const bool toldOnLeaving = !m_refundRefused.isEmpty() && m_refundRefused == v.txtRefund->text();
    m_refundRefused.clear();
    return !toldOnLeaving && txtRefund_Validate();
}

void CashEntryPresenter::RecomputeAmountNetRefund() {
    v.txtAmountNetRefund->setText(
        formatNumber(ValOrZero(v.txtTotal->text()) - ValOrZero(v.txtRefund->text()), QStringLiteral("#,##0.00")));
}

void CashEntryPresenter::fillDiscountLists() {
    const QSignalBlocker classBlock(v.cboClass), othersBlock(v.cboOthers);
    v.cmbA->clear();
    Recordset rates = db().open(
        QStringLiteral("SELECT DISTINCT CAST(ISNULL(CAST(Discount AS MONEY), 0) AS VARCHAR(5)) "
                       "AS DiscountRate FROM tbPharmaDiscounts WHERE TypeA = 1"));
    for (; !rates.eof(); rates.MoveNext()) v.cmbA->addItem(rates.text(QStringLiteral("DiscountRate")));
    const auto entries = [](Recordset rs, QComboBox* list, const QString& column) {
        list->clear();
        list->addItem(QString());
        for (; !rs.eof(); rs.MoveNext())
            list->addItem(column.isEmpty()
                              ? rs.text(QStringLiteral("RevenueID")) + u'-' + rs.text(QStringLiteral("ItemName"))
                              : rs.text(column));
    };
    entries(db().open(QStringLiteral("SELECT RevenueID, ItemName FROM BUILD_FILE..tbCoRevenueCode "
                                     "WHERE LGRP = 'D' AND CashierActive = 'Y' ORDER BY ItemName")),
            v.cboClass, QString());
    if (gOptDiscountType && site("KEJ"))
        entries(db().call(QStringLiteral("Pharma_LoadDiscount")), v.cboOthers, QStringLiteral("Revenue"));
    else if (gOptDiscountType)
        entries(
            db().open(QStringLiteral("SELECT RevenueID, ItemName FROM BUILD_FILE..tbCoRevenueCode "
                                     "WHERE LGRP = 'D' AND PHActive = 'Y' AND RecordStatus = 'A' ORDER BY ItemName")),
            v.cboOthers, QString());
    // The lists were filled without their handlers: the model takes what they show now.
    readDiscountControls();
}

// A customer starts without the last one's discount, only with the site's own.
void CashEntryPresenter::siteDiscount() {
    v.cboClass->setCurrentIndex(0);
    v.cmbA->setEditText(QString());
    v.chkTypeA->setChecked(site("ZATER"));
    if (!site("ZATER")) return;
    const int cz = v.cboClass->findText(QStringLiteral("CZ-CASH DISCOUNT"));
    if (cz >= 0) v.cboClass->setCurrentIndex(cz);
    v.cmbA->setEditText(QStringLiteral("10.00"));
}

void CashEntryPresenter::showAmountInBox() {
    // The locked box over the amount shows the amount.
    if (v.grdItemList->Col() == cashcol::Amount && v.txtEntry->isVisible())
        v.txtEntry->setText(v.lines->text(v.grdItemList->Row(), cashcol::Amount));
}

void CashEntryPresenter::UpdateSCPPWDIDVisibility() {
    if (!GetPharmaSwitch(QStringLiteral("200"))) return;
    const bool senior = v.optSeniorCitizen->isChecked();
    v.txtSCPWDID->setVisible(senior);
    v.lblSCPWDID->setVisible(senior);
}

void CashEntryPresenter::selectNone() {
    if (!v.optNone->isChecked()) v.optNone->setChecked(true);
}

}  // namespace tablora
