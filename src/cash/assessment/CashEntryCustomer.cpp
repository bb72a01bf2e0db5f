// CashEntryPresenter: the customer as the assessment takes it, its look-up, the checker and the doctor.
#include "app/AccountChecks.h"
#include "app/mdlMain.h"
#include "cash/assessment/CashAssessment.h"
#include "cash/assessment/CashEntryPresenter.h"
#include "cash/assessment/CashEntryView.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/clsAssessInfo.h"
#include "shared/frmPatientList.h"
#include "suite/DispenserPicker.h"
#include "suite/DispenserService.h"
#include "suite/DoctorPicker.h"
#include "suite/DoctorService.h"

namespace tablora {

namespace {
using Box = CashEntryView::Box;

bool isKej() { return gClientCode == QLatin1String("KEJ"); }
}  // namespace

// Copies the boxes into the model. The mark-up and the room are left alone, since they come from
// the patient look-up and not from a box.
void CashEntryPresenter::readCustomer() {
    const CustomerBoxes boxes = v.customerBoxes();
    CashCustomer& c = m_model.customer;
    using Kind = CashCustomer::Kind;
    c.kind = boxes.inPatient ? Kind::InPatient : boxes.outPatient ? Kind::OutPatient : Kind::WalkIn;
    c.dialysis = boxes.dialysis;
    c.varnelo = boxes.varnelo;
    c.patientId = boxes.idNumber.trimmed();
    c.employeeClass = boxes.employeeClass;
}

void CashEntryPresenter::startCustomerType() {
    // Nothing the last patient brought stays: his mark-up, room and plan, and what the plan ruled out.
    m_model.customerChanged();
    v.clearMarkUp();
    // A Varnelo customer keeps the plan label and the ban on class discounts, because both belong
    // to the box that is still ticked.
    if (!m_model.customer.varnelo) {
        v.showHospitalPlan(QString(), false);
        v.allowClassDiscount(true);
    }
    v.setGrid();
    selectNone();
    v.clearTotal();
}

// The clearing below the first block runs for unticking as well, so patient details never outlast
// the customer type they were entered for.
void CashEntryPresenter::chkInPatient_Click() {
    // At KEJ the other boxes stay as they are, so in-patient and out-patient can both be ticked;
    // readCustomer then takes the in-patient.
    if (!isKej() && v.customerBoxes().inPatient) {
        v.tick(Box::OutPatient, false);
        v.showCaption(QStringLiteral("IN-PATIENT"));
        v.tick(Box::Dialysis, false);
    }
    if (gOptDiscountType) selectNone();
    if (gVarneloEnabled) v.showVarneloBox(false);
    v.ClearInfo();
    startCustomerType();
}

void CashEntryPresenter::chkOutPatient_Click() {
    if (v.customerBoxes().outPatient) {
        v.tick(Box::InPatient, false);
        v.showCaption(QStringLiteral("OUT-PATIENT"));
        v.tick(Box::Dialysis, false);
    }
    if (gVarneloEnabled) v.showVarneloBox(false);
    v.ClearInfo();
    startCustomerType();
}

// Unlike the in-patient and out-patient boxes, this one does not call ClearInfo. The lines are
// repriced before the customer type is started anew.
void CashEntryPresenter::chkDialysis_Click() {
    if (v.customerBoxes().dialysis) {
        v.tick(Box::OutPatient, false);
        v.showCaption(gClientCode == QLatin1String("GUFA") ? QStringLiteral("IN-PATIENT") : QStringLiteral("WALK-IN"));
        v.tick(Box::InPatient, false);
    }
    ComputeDialysisPatient();
    startCustomerType();
}

// The label and the class discount follow the same flag in opposite directions, so unticking the
// box undoes both.
void CashEntryPresenter::chkVarnelo_Click() {
    const bool plan = m_model.customer.varnelo;
    v.showHospitalPlan(QStringLiteral("VARNELO PATIENT"), plan);
    v.allowClassDiscount(!plan);
}

void CashEntryPresenter::cboClass_Click() {
    // Emptied first, so that a class without a rate does not keep the percent of the class chosen
    // before.
    v.showClassPercent(QString());
    if (const std::optional<double> rate = CashAssessment::classRate(m_model.discount().classText))
        v.showClassPercent(plainNumber(*rate));
}

// Looks the patient up by the number in the box and, if there is none, lets the user pick one from
// the list. Mode 2 is the second pass with the picked number: it opens no list and reports a
// failure through notFound, so the call goes at most one level deep. A cancelled list also gives
// false, but leaves notFound as it was.
bool CashEntryPresenter::ValidateIDNum(bool& notFound, int mode) {
    using Kind = CashCustomer::Kind;
    CashCustomer& customer = m_model.customer;
    const qint16 kind = customer.kind == Kind::InPatient ? 3 : customer.kind == Kind::OutPatient ? 4 : 0;
    // Cleared before the look-up, so a failed or cancelled search does not leave an earlier
    // patient's room on the customer.
    customer.roomId.clear();
    clsAssessInfo& info = clsAssessInfo::shared();
    const QString typed = v.customerBoxes().idNumber;
    if (!info.PatientInformationFound(kind, 2, typed)) {
        if (mode == 2) {
            notFound = true;
            return false;
        }
        const std::optional<frmPatientList::Picked> picked = frmPatientList::ask(v.asWidget(), kind, typed);
        if (!picked) {
            v.clearPatient();
            return false;
        }
        // The number must be in the box before the next call, which reads it from there and not
        // from an argument.
        v.showIdNumber(picked->hospNumber);
        return ValidateIDNum(notFound, 2);
    }
    v.showPatient({info.IDnumber, info.LastName + QStringLiteral(", ") + info.FirstName + u' ' + info.MiddleName,
                   info.HospNumber, info.RoomID + QStringLiteral(" - ") + info.RoomClass, info.Age});
    customer.roomId = info.RoomID;
    v.goToCode(1);
    // Only one of these schemes applies, in this order: with socialized pricing on, neither the
    // Varnelo plan nor the HMO class is looked up. A patient without a Varnelo plan gets the label
    // hidden and the class discount allowed.
    if (gSocializePricing) {
        customer.markUp = info.MarkUp;
        v.showMarkUp(plainNumber(info.MarkUp));
    } else if (gVarneloEnabled) {
        const QString plan = GetHospitalPlan(info.IDnumber);
        v.showHospitalPlan(plan + QStringLiteral(" Patient"), !plan.isEmpty());
        v.allowClassDiscount(plan.isEmpty());
    } else if ((gHMOMarkup || gInvSwitch104) && GetHMOClass(info.IDnumber) == QLatin1String("HMO")) {
        v.showHospitalPlan(QStringLiteral("HMO Patient"), true);
    }
    return true;
}

// The typed code is tried first and the list opens only when it is unknown. A choice from the list
// is searched again because the code and name shown are read from gDispenser after that search.
// Without a choice the boxes stay as they are.
void CashEntryPresenter::cmdSearch_Click() {
    const QString code = v.checkerCode().trimmed();
    if (gDispenser->Search(code)) {
        v.showCheckerName(gDispenser->DispenserName);
        return;
    }
    const QString chosen = gDispenserList->ShowList(code).trimmed();
    if (chosen.isEmpty() || !gDispenser->Search(chosen)) return;
    v.showCheckerCode(gDispenser->Code);
    v.showCheckerName(gDispenser->DispenserName);
}

void CashEntryPresenter::cmdDocCode_Click() {
    const QString typed = v.doctorCode();
    // A known code skips the list. Both ways lead to the same search below, which has to succeed
    // before the doctor is shown; otherwise the focus returns to the code box.
    const QString chosen = gDoctor->Search(typed) ? typed : gDoctorList->ShowList(typed);
    if (chosen.isEmpty()) return v.focusDoctorCode();
    if (gDoctor->Search(chosen)) {
        v.showDoctor(gDoctor->DoctorCode, QStringLiteral(" DR. ") + gDoctor->DoctorName);
        v.focusLines();
        return;
    }
    Prompt::message(QStringLiteral("Doctor's code is not found."), QStringLiteral("Tablora"),
                    Prompt::Icon::Exclamation);
    v.focusDoctorCode();
}

// The model is cleared first and the site's standing discount comes last, since selecting None and
// clearing the class would wipe it out again.
void CashEntryPresenter::newCustomer() {
    m_model.newCustomer();
    selectNone();
    siteDiscount();
    // The grid was set up anew: the next customer shows the VAT split only with the regular deduction.
    v.showVatColumns(m_model.showsVatSplit());
}

}  // namespace tablora
