// CashEntryPresenter: the discount controls, the totals and the refund.
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "cash/assessment/CashAssessment.h"
#include "cash/assessment/CashDiscounts.h"
#include "cash/assessment/CashEntryPresenter.h"
#include "cash/assessment/CashEntryView.h"
#include "cash/assessment/DiscountTables.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"

namespace tablora {

namespace {
using Option = DiscountChoice::Option;
// The "CF" at the start matters beyond the display: in the class layout it is what puts
// senior-citizen pricing in force.
const QString kSenior = QStringLiteral("CF-SENIOR CITIZENS DISCOUNT");

}  // namespace

void CashEntryPresenter::readDiscountControls() { m_model.chooseDiscount(v.discountControls()); }

// The order matters: the columns and totals are taken from the model only after the lines have
// been computed.
void CashEntryPresenter::ComputeAllDiscounts() {
    m_model.computeDiscounts();
    v.showVatColumns(m_model.showsVatSplit());
    showTotals();
}

void CashEntryPresenter::RemoveDiscounts() {
    m_model.removeDiscounts();
    v.showVatColumns(m_model.showsVatSplit());
    showTotals();
}

// The total written here is read back with ValOrZero for the refund limit and the net amount, so
// its text must stay one that ValOrZero can read.
void CashEntryPresenter::showTotals() {
    v.showTotals(plainNumber(m_model.totalCharges().toDouble()), plainNumber(m_model.totalDiscount().toDouble()));
}

// Unticking first puts the lines back to their gross. The class percent is filled in before the
// computation, which reads it, and nothing is computed while an item lacks its quantity.
void CashEntryPresenter::chkTypeA_Click() {
    const bool on = m_model.discount().typeA;
    v.enableClassDiscount(on);
    if (!on) RemoveDiscounts();
    if (clientIs("ZOB")) {
        v.chooseClass(kSenior);
        v.showClassPercent(QStringLiteral("20.00"));
    } else {
        // The percent shown is the class's own, the one the computation takes.
        cboClass_Click();
    }
    if (on && ValidateQuantity()) ComputeAllDiscounts();
}

void CashEntryPresenter::cmdApply_Click() {
    // The percent is checked first and a refusal ends the line there, so the cashier gets one
    // message at a time.
    if (checkPercent() && ValidateQuantity()) ComputeAllDiscounts();
}

void CashEntryPresenter::optManual_Click() {
    v.showOthers(true);
    UpdateSCPPWDIDVisibility();
}

// A missing quantity stops the handler before it changes anything.
void CashEntryPresenter::optNone_Click() {
    if (!ValidateQuantity()) return;
    if (clientIs("SOVI")) v.tick(CashEntryView::Box::Dialysis, false);
    v.showOthers(false);
    v.allowSeniorNumber(false);
    RemoveDiscounts();
    // Computing is needed even with None: under the regular VAT deduction the lines still carry
    // their split, which the removal has just cleared.
    ComputeAllDiscounts();
    UpdateSCPPWDIDVisibility();
}

void CashEntryPresenter::optSeniorCitizen_Click() {
    if (!ValidateQuantity()) return;
    UpdateSCPPWDIDVisibility();
    v.showOthers(false);
    v.allowSeniorNumber(true);
    ComputeAllDiscounts();
    UpdateSCPPWDIDVisibility();
}

// One call both records the type in the model and gives the text for the rate box, so the rate
// shown belongs to the type in force.
void CashEntryPresenter::cboOthers_Click() {
    v.showDiscountRate(m_model.chooseDiscountType(m_model.discount().othersText));
}

bool CashEntryPresenter::checkDiscountType() {
    if (!m_model.discountTypeMissing()) return true;
    Prompt::message(QStringLiteral("Please select discount type!"), QStringLiteral("Discount Type"),
                    Prompt::Icon::Information);
    v.focusDiscountType();
    return false;
}

// Only a ticked class discount uses the Percent box, so other layouts pass. A box that is blank or
// holds just "%" passes without a message too.
bool CashEntryPresenter::checkPercent() {
    const DiscountChoice choice = m_model.discount();
    if (choice.optionLayout || !choice.typeA || QString(choice.percentText).remove(u'%').trimmed().isEmpty())
        return true;
    const QString refusal = percentRefusal(choice.percentText);
    if (refusal.isEmpty()) return true;
    Prompt::message(refusal, QStringLiteral("Tablora"), Prompt::Icon::Information);
    v.focusPercent();
    return false;
}

// An empty box is no refund and passes. A refund may equal the total but not exceed it: with a
// total of 500, 500 is accepted and 600 is refused. A refusal puts the focus back in the box.
bool CashEntryPresenter::txtRefund_Validate() {
    const QString text = v.refundText();
    if (text.isEmpty()) return true;
    double refund = 0;
    if (!readPrice(text, &refund)) {
        Prompt::message(u'<' + text + QStringLiteral("> is not a valid number."), QStringLiteral("Tablora"),
                        Prompt::Icon::Information);
        v.focusRefund();
        return false;
    }
    if (refund > ValOrZero(v.totalText())) {
        Prompt::message(QStringLiteral("Refund must be less than or equal to the current net amount (") +
                            v.totalText() + QStringLiteral(")."),
                        QStringLiteral("Tablora"), Prompt::Icon::Information);
        v.focusRefund();
        return false;
    }
    v.showRefund(plainNumber(refund));
    RecomputeAmountNetRefund();
    return true;
}

// The refused text is remembered only when the box is left for Save; leaving it in any other way
// forgets an earlier refusal.
void CashEntryPresenter::txtRefund_LostFocus(bool toSave) {
    m_refundRefused = !txtRefund_Validate() && toSave ? v.refundText() : QString();
}

// If the same text was refused on the way to Save, the save is stopped without a second message.
// The memory is cleared here, so another Save with that text is checked and told again.
bool CashEntryPresenter::refundChecksAtSave() {
    // A click on Save leaves the box first: its refusal there was this Save's.
    const bool toldOnLeaving = !m_refundRefused.isEmpty() && m_refundRefused == v.refundText();
    m_refundRefused.clear();
    return !toldOnLeaving && txtRefund_Validate();
}

void CashEntryPresenter::RecomputeAmountNetRefund() {
    v.showNetOfRefund(formatNumber(ValOrZero(v.totalText()) - typedRefund(), QStringLiteral("#,##0.00")));
}

// An empty or unreadable refund counts as 0, so the net amount then equals the total.
double CashEntryPresenter::typedRefund() const {
    double refund = 0;
    return readPrice(v.refundText(), &refund) ? refund : 0;
}

void CashEntryPresenter::fillDiscountLists() {
    v.showDiscountLists(readDiscountLists(gOptDiscountType, gClientCode));
    // The lists were filled without their handlers: the model takes what they show now.
    readDiscountControls();
}

// The class discount is cleared everywhere, then ZATER gets its standing 10 percent. The tick is
// set first, and the class and percent follow.
void CashEntryPresenter::siteDiscount() {
    v.clearClassDiscount();
    v.tickClassDiscount(clientIs("ZATER"));
    if (!clientIs("ZATER")) return;
    v.chooseClass(QStringLiteral("CZ-CASH DISCOUNT"));
    v.showClassPercent(QStringLiteral("10.00"));
}

// With switch 200 off the ID box is left as it is, neither shown nor hidden.
void CashEntryPresenter::UpdateSCPPWDIDVisibility() {
    if (!GetPharmaSwitch(QStringLiteral("200"))) return;
    v.showSeniorId(m_model.discount().option == Option::SeniorCitizen);
}

void CashEntryPresenter::selectNone() { v.chooseNoDiscount(); }

}  // namespace tablora
