#pragma once
#include "cash/assessment/AssessmentSave.h"
#include "shared/entry/LineStep.h"

#include <QString>
#include <QVector>

namespace tablora {

class CashAssessment;
class CashEntryView;

// The assessment window's decisions: what a cashier's click on the customer,
// the discounts and the lines does to the model and to the controls. The
// window keeps its widgets and hands each click here.
class CashEntryPresenter {
public:
    CashEntryPresenter(CashEntryView& view, CashAssessment& model, const QString& locationId)
        : v(view), m_model(model), m_locationId(locationId) {}

    // Customer types, customer, checker, doctor.
    // The customer controls as the cashier set them, into the model.
    void readCustomer();
    void chkInPatient_Click();
    void chkOutPatient_Click();
    void chkDialysis_Click();
    void chkVarnelo_Click();
    void cboClass_Click();
    // The patient of the typed number into the customer boxes; mode 2 asks no pick-list.
    bool ValidateIDNum(bool& notFound, int mode);
    void cmdSearch_Click();
    void cmdDocCode_Click();

    // Lines.
    // The row emptied: its line goes, an empty one is added at the end.
    void clearFields(int row);
    void cmdEntry_Click();
    void commitQuantity(const QString& typed);
    bool SetRow();
    bool SetRow2(const QString& code);
    void ComputeDialysisPatient();
    void grdItemList_DblClick();
    void cmdClearRow_Click();
    // False, told, when a line has no quantity.
    bool ValidateQuantity();

    // Discounts and totals.
    // The discount controls as the cashier set them, into the model.
    void readDiscountControls();
    // The discount lists from the revenue codes, without their handlers.
    void fillDiscountLists();
    // A customer starts without the last one's discount, only with the site's own.
    void siteDiscount();
    // The option "None" chosen.
    void selectNone();
    void UpdateSCPPWDIDVisibility();
    void ComputeAllDiscounts();
    void RemoveDiscounts();
    void showVatColumns(bool shown);
    void showTotals();
    void chkTypeA_Click();
    void cmdApply_Click();
    void optNone_Click();
    void optSeniorCitizen_Click();
    void optManual_Click();
    void cboOthers_Click();
    bool checkDiscountType();
    bool txtRefund_Validate();
    // Leaving the box checks the refund; a refusal told as a click on Save left the box is not told again by
    // that Save.
    void txtRefund_LostFocus();
    bool refundChecksAtSave();
    void RecomputeAmountNetRefund();

    // The locked box over the amount shows the amount.
    void showAmountInBox();

    // Stand-alone cash mode: the sale is a sales invoice under the cashier's number.
    void mnuChangeSISequenceNum_Click();
    // The sales-invoice number the sale is stored under.
    QString saleNumber() const;
    // The sales invoice of the stored sale; false when another cashier sold under its number meanwhile.
    bool postSale(const QString& number, const AssessmentHeader& header, const QVector<AssessmentLine>& saved);
    // Told once the save has rolled back: the next free number is offered.
    void saleNumberTaken();
    // After a sale: the number is the cashier's last used one, the next free one follows.
    void SaveSI();

private:
    bool lookupCode(QString& code);
    // The substitute the cashier picks fills the line; false when none was taken.
    bool takeSubstitute();
    LineStep lineStep(int row);

    CashEntryView& v;
    CashAssessment& m_model;
    // The counter sells from the main pharmacy's stock.
    const QString m_locationId;
    QString m_refundRefused;  // the refund text the box refused as it was left
};

}  // namespace tablora
