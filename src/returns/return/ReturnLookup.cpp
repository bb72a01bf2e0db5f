// frmReturn: the patient, the doctor and the list of posted medicines.
#include "app/PatientChecks.h"
#include "app/frmDeletePassword.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "posting/posted/frmListPosted.h"
#include "posting/posted/frmListPostedOP.h"
#include "returns/return/frmReturn.h"
#include "shared/entry/PostingSequence.h"
#include "suite/DoctorPicker.h"
#include "suite/DoctorService.h"
#include "suite/DrugService.h"
#include "suite/InpatientPicker.h"
#include "suite/OutpatientPicker.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {
const QString kNotOpen = QStringLiteral(
    "The Patient's account is not open for Late Charges. Kindly coordinate with the "
    "PARS Section!");
const QString kBilledToday = QStringLiteral(
    "Patient's bill has been closed today.  Please verify with Billing section.");
// The one refusal a supervisor may lift at the find.
const QString kBillClosed = QStringLiteral("Patient bill is closed.  You are not allowed to enter charges.");
const QString kCleared = QStringLiteral("The Patient is already cleared.  Please verify with Billing section.");

QString blank(const QString& value) { return QStringLiteral(" ") + value; }

Refusal refuseWhen(bool refused, const QString& text) {
    return refused ? Refusal(text, QStringLiteral("MESSAGE")) : Refusal();
}

// The visit has a discharge date.
bool isDischarged(const QString& visitNumber) {
    const QVariant date = db().scalar(QStringLiteral("SELECT ISNULL(CONVERT(VARCHAR(19), dcrdate, 120), '') FROM "
                                                     "PATIENT_DATA..tbOutPatient WHERE IDNum = ?"),
                                      {visitNumber.trimmed()});
    return !date.toString().trimmed().isEmpty();
}
}  // namespace

DocumentChecks frmReturn::loadChecks() const {
    const QString id = m_patient.patientId;
    if (!m_twin.inPatient) return {[id] { return refuseWhen(isDischarged(id) && !HasOPDLateCharges(id), kNotOpen); }};
    const bool approved = m_closedBillApproved;
    return {[id] { return refuseWhen(IsDischarged(id) && !IsOpenForLateCharges(id), kNotOpen); },
            [id] { return refuseWhen(IsBilledToday(id), kBilledToday); },
            [id, approved] { return refuseWhen(!approved && IsBillClosed(id), kBillClosed); },
            // Clearance is looked at only while the bill is open.
            [id] { return refuseWhen(!IsBillClosed(id) && IsCleared(id), kCleared); }};
}

void frmReturn::cmdFind_Click() {
    reportAndEnd(handler("cmdFind_Click"), [this](ErrorScope& s) {
        s.line(100);
        const bool found = m_twin.inPatient ? findInPatient(txtFind->text()) : findOutPatient(txtFind->text());
        s.line(102);
        if (!found) {
            forgetPatient();
            return;
        }
        const QString number = ReturnOrAdjustment == 1 ? gDrug->Drug.Chargeslip.CurrentCreditMemo()
                                                       : gDrug->Drug.Chargeslip.CurrentAdjustmentSlip();
        setLabel(m_twin.labels.number, blank(number));
        if (!m_twin.findStaysEnabled) cmdFind->setEnabled(false);
        readyGrid();
    });
}

bool frmReturn::findInPatient(const QString& typed) {
    QString id = typed.trimmed();
    if (!isNumericText(id)) {
        id = gInpatientList->ShowList(id, 1).trimmed();
        txtFind->setText(id);
    }
    if (id.isEmpty()) return false;
    PatientService& p = *gPatient;
    if (!p.LoadInfo(id)) {
        Prompt::message(QStringLiteral("Patient number not found!"), QStringLiteral("Tablora"),
                        Prompt::Icon::Information);
        txtFind->setFocus();
        return false;
    }
    m_patient = admittedPatient(p, p.RoomNumber + QStringLiteral(" - ") + p.Room);
    for (QString* value : {&m_patient.patientId, &m_patient.hospitalNumber, &m_patient.name, &m_patient.roomNumber})
        *value = value->trimmed();
    m_closedBillApproved = false;
    QString approver;
    Refusal refusal = firstRefusal(loadChecks());
    if (refusal.text() == kBillClosed) {
        if (const std::optional<QString> supervisor = frmDeletePassword::ask(this)) {
            approver = *supervisor;
            m_closedBillApproved = true;
            refusal = firstRefusal(loadChecks());
        }
    }
    if (refusal) {
        refusal.tell();
        if (refusal.text() == kCleared) {
            txtEntry->clear();
            for (int i = 0; i < lblPatInfo.size(); ++i)
                if (i != m_twin.labels.total) setLabel(i, QString());
        }
        return false;
    }
    const ReturnLabels& at = m_twin.labels;
    txtFind->setText(blank(p.AdmissionNumber));
    setLabel(at.hospitalNumber, blank(p.HospitalNumber));
    setLabel(at.station, blank(p.StationID + QStringLiteral(" - ") + p.Station));
    setLabel(at.name, blank(p.PatientName));
    txtDocCode->setText(blank(p.DoctorID));
    setLabel(at.doctor, blank(p.Doctor));
    setLabel(at.room, blank(p.RoomNumber + QStringLiteral(" - ") + p.Room));
    setLabel(at.age, blank(p.Age));
    setLabel(at.sex, blank(p.Sex.left(1)));
    m_verifierId = approver;
    return true;
}

bool frmReturn::findOutPatient(const QString& typed) {
    OutpatientService& op = *gOutpatient;
    const QString id = op.Search(typed) ? typed.trimmed() : gOutpatientList->ShowList(typed).trimmed();
    if (id.isEmpty()) return false;
    if (!op.Search(id)) {
        Prompt::message(QStringLiteral("Hospital Number not found."), QStringLiteral("Tablora"),
                        Prompt::Icon::Exclamation);
        if (txtFind->isEnabled()) txtFind->setFocus();
        return false;
    }
    m_patient = {op.OPDNumber.trimmed(),
                 op.HospitalNumber.trimmed(),
                 op.PatientName.trimmed(),
                 QStringLiteral("OPD"),
                 op.AccountNumber,
                 op.Doctor,
                 op.Age,
                 op.Sex.left(1),
                 QString(),
                 op.AccountName,
                 QString()};
    m_closedBillApproved = false;
    const ReturnLabels& at = m_twin.labels;
    if (const Refusal refusal = firstRefusal(loadChecks())) {
        refusal.tell();
        txtFind->clear();
        txtDocCode->clear();
        for (int index : {at.hospitalNumber, at.name, at.doctor, at.age, at.sex}) setLabel(index, QString());
        txtFind->setFocus();
        return false;
    }
    txtFind->setText(blank(op.OPDNumber));
    setLabel(at.hospitalNumber, blank(op.HospitalNumber));
    setLabel(at.name, blank(op.PatientName));
    txtDocCode->setText(op.DoctorCode);
    setLabel(at.doctor, blank(op.Doctor));
    setLabel(at.age, blank(op.Age));
    setLabel(at.sex, blank(op.Sex.left(1)));
    m_verifierId.clear();
    return true;
}

void frmReturn::cmdDocCode_Click() {
    reportAndEnd(handler("cmdDocCode_Click"), [this](ErrorScope& s) {
        s.line(100);
        DoctorService& doctor = *gDoctor;
        const QString code = doctor.Search(txtDocCode->text()) ? txtDocCode->text().trimmed()
                                                               : gDoctorList->ShowList(txtDocCode->text()).trimmed();
        if (code.isEmpty()) {
            if (txtDocCode->isEnabled()) txtDocCode->setFocus();
            return;
        }
        s.line(102);
        if (!doctor.Search(code)) {
            Prompt::message(QStringLiteral("Doctor's code is not found."), QStringLiteral("Tablora"),
                            Prompt::Icon::Exclamation);
            if (txtDocCode->isEnabled()) txtDocCode->setFocus();
            return;
        }
        txtDocCode->setText(doctor.DoctorCode);
        setLabel(m_twin.labels.doctor, QStringLiteral(" DR. ") + doctor.DoctorName);
        if (flexMSEntry->isEnabled()) flexMSEntry->setFocus();
    });
}

void frmReturn::cmdPosted_Click() {
    reportAndEnd(handler("cmdPosted_Click"), [this](ErrorScope& s) {
        s.line(100);
        if (m_twin.inPatient)
            frmListPosted::ShowFor(txtFind->text().trimmed());
        else
            frmListPostedOP::ShowFor(txtFind->text().trimmed());
    });
}

}  // namespace tablora
