#pragma once

namespace tablora {

class CashAssessment;
class CashEntryView;

// The assessment window's decisions: what a cashier's click on the customer,
// the discounts and the lines does to the model and to the controls. The
// window keeps its widgets and hands each click here.
class CashEntryPresenter {
public:
    CashEntryPresenter(CashEntryView& view, CashAssessment& model) : v(view), m_model(model) {}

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

private:
    CashEntryView& v;
    CashAssessment& m_model;
};

}  // namespace tablora
