// frmReturn: the patient, the doctor and the list of posted medicines.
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
// Sets a value off from the edge of its box. Code that reads such a box back must trim it, as the
// find and the posted list do.
QString blank(const QString& value) { return QStringLiteral(" ") + value; }
}  // namespace

// The check reads m_patient and m_acceptance when it runs, not when it is built here. Both must
// therefore be set before it runs, and an acceptance given meanwhile counts if it runs again.
DocumentChecks frmReturn::loadChecks(const RuleLift& lift) const {
    return {[this, lift] {
        return admissionRefusal(m_patient.patientId, m_patient.name, *m_twin.admissionRules, m_acceptance, lift);
    }};
}

// Decides what becomes of a refusal during the in-patient find: a supervisor can lift a closed
// bill, a Cleared refusal is told here and empties the patient's boxes, and any other goes back
// unchanged.
Refusal frmReturn::liftAtFind(AdmissionRule rule, const Refusal& refusal) {
    if (rule == AdmissionRule::BillClosed) {
        const std::optional<QString> supervisor = frmDeletePassword::ask(this);
        if (!supervisor) return refusal;
        // The supervisor's ID is kept beside the acceptance because posting writes it on the new
        // stock-card lines.
        m_verifierId = *supervisor;
        m_acceptance.closedBill = true;
        return {};
    }
    if (rule != AdmissionRule::Cleared) return refusal;
    refusal.tell();
    txtEntry->clear();
    // Every label is emptied but the total.
    for (int i = 0; i < lblPatInfo.size(); ++i)
        if (i != m_twin.labels.total) setLabel(i, QString());
    // The message was already shown above, so the text handed back is empty.
    return Refusal(QString());
}

void frmReturn::cmdFind_Click() {
    reportAndEnd(handler("cmdFind_Click"), [this](ErrorScope& s) {
        s.line(100);
        const bool found = m_twin.inPatient ? findInPatient(txtFind->text()) : findOutPatient(txtFind->text());
        s.line(102);
        if (!found) {
            // A find can fail after m_patient was filled, when a check refuses the admission;
            // forgetting it keeps a refused patient from being used for entry.
            forgetPatient();
            return;
        }
        // This number is only for show. The save takes its own, so the one printed may differ if
        // another document was saved in between.
        const QString number = ReturnOrAdjustment == 1 ? gDrug->Drug.Chargeslip.CurrentCreditMemo()
                                                       : gDrug->Drug.Chargeslip.CurrentAdjustmentSlip();
        setLabel(m_twin.labels.number, blank(number));
        if (!m_twin.findStaysEnabled) cmdFind->setEnabled(false);
        readyGrid();
    });
}

// Returns true only when the patient was loaded and passed the checks. On false the caller forgets
// the patient, so nothing needs undoing here.
bool frmReturn::findInPatient(const QString& typed) {
    QString id = typed.trimmed();
    // Text that is not a number is a search for the list: 12045 is loaded directly, while a
    // surname opens the list, and the ID chosen there replaces it in the box.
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
    // These four are trimmed in place because they go on into look-ups and posted rows, where
    // padding from the database would be carried along.
    for (QString* value : {&m_patient.patientId, &m_patient.hospitalNumber, &m_patient.name, &m_patient.roomNumber})
        *value = value->trimmed();
    // Both are reset before the checks, since liftAtFind may set them while the checks run; a
    // reset afterwards would lose the supervisor just given.
    m_acceptance = AdmissionAcceptance();
    m_verifierId.clear();
    if (!loadPasses(loadChecks([this](AdmissionRule rule, const Refusal& r) { return liftAtFind(rule, r); })))
        return false;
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
    return true;
}

// Works like findInPatient, but passes no lift to the checks, so a supervisor cannot override a
// refusal here.
bool frmReturn::findOutPatient(const QString& typed) {
    OutpatientService& op = *gOutpatient;
    // Typed text that matches a patient is used as it is; anything else opens the list with that
    // text.
    const QString id = op.Search(typed) ? typed.trimmed() : gOutpatientList->ShowList(typed).trimmed();
    if (id.isEmpty()) return false;
    // Searched again so that the service holds the patient chosen from the list: visitPatient and
    // the labels below read their values from it.
    if (!op.Search(id)) {
        Prompt::message(QStringLiteral("Hospital Number not found."), QStringLiteral("Tablora"),
                        Prompt::Icon::Exclamation);
        if (txtFind->isEnabled()) txtFind->setFocus();
        return false;
    }
    m_patient = visitPatient(op);
    m_acceptance = AdmissionAcceptance();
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
        // A known code skips the list; otherwise the typed text is handed to the list to start
        // from.
        const QString code = doctor.Search(txtDocCode->text()) ? txtDocCode->text().trimmed()
                                                               : gDoctorList->ShowList(txtDocCode->text()).trimmed();
        if (code.isEmpty()) {
            if (txtDocCode->isEnabled()) txtDocCode->setFocus();
            return;
        }
        s.line(102);
        // This second search loads the chosen doctor, whose code and name are read from the
        // service just below.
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
        // The patient comes from the find box, trimmed because a successful find writes the number
        // there with a leading blank.
        if (m_twin.inPatient)
            frmListPosted::ShowFor(txtFind->text().trimmed());
        else
            frmListPostedOP::ShowFor(txtFind->text().trimmed());
    });
}

}  // namespace tablora
