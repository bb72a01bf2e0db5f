#pragma once
#include "cash/assessment/AssessmentSave.h"
#include "shared/entry/LineStep.h"
#include "suite/DrugService.h"

#include <QString>
#include <QVector>

namespace tablora {

class CashAssessment;
class CashEntryView;
class EntryLines;

// The assessment window's decisions: what a cashier's click on the customer,
// the discounts and the lines does to the model and what the window shows
// then. It sees the window only through its view and reads through the
// services, so a test drives it without the window.
class CashEntryPresenter {
public:
    CashEntryPresenter(CashEntryView& view, CashAssessment& model, EntryLines& lines, const QString& locationId)
        : v(view), m_model(model), m_lines(lines), m_locationId(locationId) {}

    // Customer types, customer, checker, doctor.
    // The customer boxes as the cashier set them, into the model.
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
    // The next customer: no mark-up, the discount option None and only the site's own discount.
    void newCustomer();

    // Lines.
    // The row emptied: its line goes, an empty one is added at the end.
    void clearFields(int row);
    void cmdEntry_Click();
    void commitQuantity(const QString& typed);
    bool SetRow();
    // The found drug on the current line, when it has stock to sell.
    bool SetRow2(const DrugService::DrugObject& drug);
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
    // The option "None" chosen.
    void selectNone();
    void UpdateSCPPWDIDVisibility();
    void ComputeAllDiscounts();
    void RemoveDiscounts();
    void showTotals();
    void chkTypeA_Click();
    void cmdApply_Click();
    void optNone_Click();
    void optSeniorCitizen_Click();
    void optManual_Click();
    void cboOthers_Click();
    bool checkDiscountType();
    // The class layout's Percent box holds a number, or nothing: false after the message.
    bool checkPercent();
    bool txtRefund_Validate();
    // Leaving the box checks the refund; a refusal told as a click on Save left the box is not told again by
    // that Save.
    void txtRefund_LostFocus(bool toSave);
    bool refundChecksAtSave();
    void RecomputeAmountNetRefund();
    // The refund typed, read as a price is; 0 while the box holds none.
    double typedRefund() const;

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
    // A customer starts without the last one's discount, only with the site's own.
    void siteDiscount();
    // A customer type ticked or unticked: the customer and the lines start anew.
    void startCustomerType();
    bool lookupCode(QString& code);
    // The substitute the cashier picks fills the line; false when none was taken.
    bool takeSubstitute();
    LineStep lineStep(int row);

    CashEntryView& v;
    CashAssessment& m_model;
    EntryLines& m_lines;
    // The counter sells from the main pharmacy's stock.
    const QString m_locationId;
    QString m_refundRefused;  // the refund text the box refused as it was left
};

}  // namespace tablora
