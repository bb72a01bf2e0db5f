// CashEntryPresenter: the customer as the assessment takes it, its look-up, the checker and the doctor.
#include "app/AccountChecks.h"
#include "app/mdlMain.h"
#include "cash/assessment/CashAssessment.h"
#include "cash/assessment/CashEntryPresenter.h"
#include "cash/assessment/CashEntryView.h"
#include "cash/assessment/CashGrid.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/clsAssessInfo.h"
#include "shared/frmPatientList.h"
#include "suite/DispenserPicker.h"
#include "suite/DispenserService.h"
#include "suite/DoctorPicker.h"
#include "suite/DoctorService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace tablora {

namespace {
bool isKej() { return gClientCode == QLatin1String("KEJ"); }
}  // namespace

void CashEntryPresenter::readCustomer() {
    CashCustomer& c = m_model.customer;
    using Kind = CashCustomer::Kind;
    c.kind = v.chkInPatient->isChecked()    ? Kind::InPatient
             : v.chkOutPatient->isChecked() ? Kind::OutPatient
                                            : Kind::WalkIn;
    c.dialysis = v.chkDialysis->isChecked();
    c.varnelo = v.chkVarnelo->isChecked();
    c.patientId = v.txtIdNumber->text().trimmed();
    c.employeeClass = v.cboClassEmployee->currentText();
}

void CashEntryPresenter::chkInPatient_Click() {
    if (!isKej() && v.chkInPatient->isChecked()) {
        v.chkOutPatient->setChecked(false);
        v.lblCaption->setText(QStringLiteral("IN-PATIENT"));
        v.chkDialysis->setChecked(false);
    }
    if (gOptDiscountType) selectNone();
    if (gVarneloEnabled) v.chkVarnelo->hide();
    v.ClearInfo();
    v.setGrid();
    selectNone();
    v.txtTotal->clear();
}

void CashEntryPresenter::chkOutPatient_Click() {
    if (v.chkOutPatient->isChecked()) {
        v.chkInPatient->setChecked(false);
        v.lblCaption->setText(QStringLiteral("OUT-PATIENT"));
        v.chkDialysis->setChecked(false);
    }
    if (gVarneloEnabled) v.chkVarnelo->hide();
    v.ClearInfo();
    v.setGrid();
    selectNone();
    v.txtTotal->clear();
}

void CashEntryPresenter::chkDialysis_Click() {
    if (v.chkDialysis->isChecked()) {
        v.chkOutPatient->setChecked(false);
        v.lblCaption->setText(gClientCode == QLatin1String("GUFA") ? QStringLiteral("IN-PATIENT")
                                                                   : QStringLiteral("WALK-IN"));
        v.chkInPatient->setChecked(false);
    }
    ComputeDialysisPatient();
    v.setGrid();
    selectNone();
    v.txtTotal->clear();
}

void CashEntryPresenter::chkVarnelo_Click() {
    const bool plan = v.chkVarnelo->isChecked();
    v.lblHospitalPlan->setText(QStringLiteral("VARNELO PATIENT"));
    v.lblHospitalPlan->setVisible(plan);
    v.chkTypeA->setEnabled(!plan);
}

void CashEntryPresenter::cboClass_Click() {
    v.cmbA->setEditText(QString());
    if (const std::optional<double> rate = CashAssessment::classRate(v.cboClass->currentText()))
        v.cmbA->setEditText(plainNumber(*rate));
}

bool CashEntryPresenter::ValidateIDNum(bool& notFound, int mode) {
    using Kind = CashCustomer::Kind;
    CashCustomer& customer = m_model.customer;
    const qint16 kind = customer.kind == Kind::InPatient ? 3 : customer.kind == Kind::OutPatient ? 4 : 0;
    customer.roomId.clear();
    clsAssessInfo& info = clsAssessInfo::shared();
    if (!info.PatientInformationFound(kind, 2, v.txtIdNumber->text())) {
        if (mode == 2) {
            notFound = true;
            return false;
        }
        const std::optional<frmPatientList::Picked> picked = frmPatientList::ask(v.asWidget(), kind,
                                                                                 v.txtIdNumber->text());
        v.txtIdNumber->setText(picked ? picked->hospNumber : QString());
        if (!picked) {
            v.txtHospNum->clear();
            v.txtIdNumber->clear();
            v.txtPatName->clear();
            return false;
        }
        return ValidateIDNum(notFound, 2);
    }
    v.txtIdNumber->setText(info.IDnumber);
    v.txtPatName->setText(info.LastName + QStringLiteral(", ") + info.FirstName + u' ' + info.MiddleName);
    v.txtHospNum->setText(info.HospNumber);
    customer.roomId = info.RoomID;
    v.grdItemList->setRow(1);
    v.grdItemList->setCol(cashcol::Code);
    v.grdItemList->setFocus();
    if (gSocializePricing) {
        customer.markUp = info.MarkUp;
        v.lblMarkUp->setText(plainNumber(info.MarkUp));
        v.lblMarkUp->show();
    } else if (gVarneloEnabled) {
        const QString plan = GetHospitalPlan(info.IDnumber);
        v.lblHospitalPlan->setText(plan + QStringLiteral(" Patient"));
        v.lblHospitalPlan->setVisible(!plan.isEmpty());
        v.chkTypeA->setEnabled(plan.isEmpty());
    } else if ((gHMOMarkup || gInvSwitch104) && GetHMOClass(info.IDnumber) == QLatin1String("HMO")) {
        v.lblHospitalPlan->setText(QStringLiteral("HMO Patient"));
        v.lblHospitalPlan->show();
    }
    v.txtRoom->setText(customer.roomId + QStringLiteral(" - ") + info.RoomClass);
    v.lblAge->setText(info.Age);
    return true;
}

void CashEntryPresenter::cmdSearch_Click() {
    const QString code = v.txtCheckerID->text().trimmed();
    if (gDispenser->Search(code)) {
        v.txtCheckerName->setText(gDispenser->DispenserName);
        return;
    }
    const QString chosen = gDispenserList->ShowList(code).trimmed();
    if (chosen.isEmpty() || !gDispenser->Search(chosen)) return;
    v.txtCheckerID->setText(gDispenser->Code);
    v.txtCheckerName->setText(gDispenser->DispenserName);
}

void CashEntryPresenter::cmdDocCode_Click() {
    const QString chosen = gDoctor->Search(v.txtDoctorID->text()) ? v.txtDoctorID->text()
                                                                  : gDoctorList->ShowList(v.txtDoctorID->text());
    if (chosen.isEmpty()) {
        if (v.txtDoctorID->isEnabled()) v.txtDoctorID->setFocus();
        return;
    }
    if (gDoctor->Search(chosen)) {
        v.txtDoctorID->setText(gDoctor->DoctorCode);
        v.txtDoctor->setText(QStringLiteral(" DR. ") + gDoctor->DoctorName);
        v.grdItemList->setFocus();
        return;
    }
    Prompt::message(QStringLiteral("Doctor's code is not found."), QStringLiteral("Tablora"),
                    Prompt::Icon::Exclamation);
    if (v.txtDoctorID->isEnabled()) v.txtDoctorID->setFocus();
}

}  // namespace tablora
