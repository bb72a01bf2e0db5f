// frmEntryMarkup: the patient finds and the charge-account look-up.
#include "app/AccountChecks.h"
#include "app/frmDeletePassword.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "posting/company/frmEntryMarkup.h"
#include "shared/clsPatient.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntryLookup.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/CompanyPicker.h"
#include "suite/CompanyService.h"
#include "suite/InpatientPicker.h"
#include "suite/OutpatientPickerNoPrevious.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tablora {

namespace {
const QString kMessage = QStringLiteral("MESSAGE");

void inform(const QString& text, const QString& title = kMessage) {
    Prompt::message(text, title, Prompt::Icon::Information);
}

void focusIfEnabled(QWidget* w) {
    if (w->isEnabled()) w->setFocus();
}

Refusal noAccount() {
    return Refusal(QStringLiteral("Account code does not exist."), QStringLiteral("Tablora"),
                   Prompt::Icon::Exclamation);
}

// Such accounts are charged in the employee-medicine window.
Refusal employeeAccount() {
    return Refusal(QStringLiteral("Pls. post medicine to employee`s entry."), QStringLiteral("Message"));
}
}  // namespace

// The find runs in a fixed order: the entered lines are kept or cleared, the old patient and
// approval are dropped, then the variant's own find loads the new one. Answering No to the prompt
// returns before anything is dropped, so the patient shown stays loaded with the lines.
void frmEntryMarkup::cmdFind_Click() {
    reportAndEnd(where("cmdFind_Click"), [this](ErrorScope& s) {
        s.line(100);
        if (!keepOrClearLines()) return;
        // An approval counts for one find; kept, it would be stamped on the next patient's lines.
        m_approverId.clear();
        // Nothing is posted to the patient shown before, whatever this find ends in.
        m_patient = Loaded();
        setLoaded(false);
        s.line(102);
        const bool found = m_variant.outpatient() ? findVisit() : findAdmission();
        s.line(104);
        if (!found) {
            // The finds fill m_patient before their checks, so a refused one leaves a patient
            // marked valid that has to be emptied again.
            m_patient = Loaded();
            return;
        }
        blnSaved = blnPrinted = false;
        setLoaded(true);
        (m_variant.outpatient() ? cmdHospNum : cmdFind)->setEnabled(false);
        flexMSEntry->setCurrentCell(0, cmcol::Code);
        flexMSEntry->setFocus();
    });
}

// True means the find may go on with no line entered, either because all were blank or because the
// user let them go.
bool frmEntryMarkup::keepOrClearLines() {
    if (lines->allBlank()) return true;
    // Lines entered for one patient are never posted to the next one found.
    if (Prompt::askBeforeDestroying(
            QStringLiteral("The lines entered will be cleared before another patient is found. Continue?"),
            QStringLiteral("Tablora"), Prompt::Icon::Question, Prompt::Buttons::YesNo) == Prompt::Answer::No)
        return false;
    resetLines();
    editor->hideEditors();
    refreshTotals();
    return true;
}

// Leaves m_approverId untouched when the prompt yields no supervisor, and otherwise keeps the id
// for the posting to stamp.
bool frmEntryMarkup::approvedBySupervisor() {
    const std::optional<QString> supervisor = frmDeletePassword::ask(this);
    if (!supervisor) return false;
    m_approverId = *supervisor;
    return true;
}

// The supervisor is asked only when the rule may be lifted at all, as the first test
// short-circuits. An empty Refusal means the rule no longer stands; otherwise the one passed in is
// handed back. The acceptance is marked in m_patient, so the find must have filled it before its
// checks run.
Refusal frmEntryMarkup::approvedClosedBill(AdmissionRule rule, const Refusal& refusal) {
    if (!supervisorMayLift(rule) || !approvedBySupervisor()) return refusal;
    m_patient.accepted.closedBill = true;
    return {};
}

// Called by the load checks for a rule that refuses. Cash basis is not open to approval here: it
// is told and the box cleared. The other rules go through approvedClosedBill, and a closed visit
// left standing also has its header emptied. Where the message has been shown already, the Refusal
// returned carries no text, in contrast to the {} of a lifted rule.
Refusal frmEntryMarkup::liftAtFind(AdmissionRule rule, const Refusal& refusal) {
    if (rule == AdmissionRule::CashBasis) {
        refusal.tell();
        showPatientsMedTag(m_patient.patientId);
        txtFind->clear();
        focusIfEnabled(txtFind);
        return Refusal(QString());
    }
    Refusal stands = approvedClosedBill(rule, refusal);
    if (!stands || rule != AdmissionRule::ClosedVisit) return stands;
    // A closed visit nobody approved leaves an empty header.
    stands.tell();
    txtHospNum->clear();
    for (QLabel* l : lblPatInfo) l->clear();
    txtAcctNum->clear();
    lblAccount->clear();
    lblChargeSlip->clear();
    focusIfEnabled(txtHospNum);
    return Refusal(QString());
}

// Purely a notice: it refuses nothing, and an admission without a row is passed over silently.
void frmEntryMarkup::showPatientsMedTag(const QString& admission) {
    Recordset tag = db().open(
        QStringLiteral("SELECT PatientsMed, VIP FROM PATIENT_DATA..tbPatient2 WHERE IdNum = %1").arg(textKey()),
        {admission});
    if (!tag.eof() && toBool(tag.value(QStringLiteral("PatientsMed"))))
        inform(QStringLiteral("This patient is tagged under patients med."), QStringLiteral("Message"));
}

// A number is taken as typed; other text goes to the pick list, whose choice replaces it in the
// box. The shared gPatient is loaded, copied into m_patient, checked, and then read again for the
// header.
bool frmEntryMarkup::findAdmission() {
    QString id = txtFind->text().trimmed();
    if (!isNumericText(id)) txtFind->setText(id = gInpatientList->ShowList(id, 1));
    if (id.isEmpty()) return false;
    PatientService& patient = *gPatient;
    if (!patient.LoadInfo(id)) {
        Prompt::message(QStringLiteral("Patient number not found!"), QStringLiteral("Tablora"),
                        Prompt::Icon::Information);
        focusIfEnabled(txtFind);
        return false;
    }
    const QString admission = patient.AdmissionNumber.trimmed();
    // The admission is taken for its checks; the header shows it only once they pass.
    m_patient = Loaded();
    m_patient.valid = true;
    m_patient.patientId = admission;
    m_patient.hospitalNumber = patient.HospitalNumber.trimmed();
    m_patient.name = patient.PatientName.trimmed();
    m_patient.roomNumber = patient.RoomNumber.trimmed();
    m_patient.ward = {patient.StationID.trimmed(), patient.Station.trimmed(), patient.Age.trimmed(),
                      patient.Sex.left(1)};
    if (!loadPasses(
            loadChecks([this](AdmissionRule rule, const Refusal& refusal) { return liftAtFind(rule, refusal); })))
        return false;
    showPatientsMedTag(admission);
    txtFind->setText(patient.AdmissionNumber);
    // The label positions differ by window: 0 is the hospital number and 2 the name here, while
    // showVisit puts the name in 0 and the sex in 2.
    lblPatInfo[0]->setText(u' ' + patient.HospitalNumber);
    lblPatInfo[2]->setText(u' ' + patient.PatientName);
    txtDocCode->setText(patient.DoctorID);
    lblPatInfo[5]->setText(chargeSlipShown(admission));
    lblPatInfo[7]->setText(patient.Company);
    showDoctor(patient.Doctor.trimmed().isEmpty() ? QString() : QStringLiteral(" DR. ") + patient.Doctor);
    return true;
}

// Two kinds of patient end here. A visit goes to loadVisit, while a choice the pick list marks as
// MasterOrRegistered is a patient record without a visit and goes to loadRecordsPatient.
bool frmEntryMarkup::findVisit() {
    const QString typed = txtHospNum->text().trimmed();
    bool records = false;
    QString id = typed;
    // A typed visit that exists is that visit, whatever the pick-list last chose.
    if (typed.isEmpty() || !gOutpatient->Search(typed)) {
        id = gOutpatientListNoPrevious->ShowList(typed);
        records = gOutpatientListNoPrevious->MasterOrRegistered;
    }
    if (id.trimmed().isEmpty()) return false;
    return records ? loadRecordsPatient(id.trimmed()) : loadVisit(id.trimmed());
}

// Reads whatever visit gOutpatient holds, so a successful Search has to come just before.
void frmEntryMarkup::showVisit() {
    const OutpatientService& visit = *gOutpatient;
    txtHospNum->setText(visit.OPDNumber);
    lblPatInfo[0]->setText(u' ' + visit.PatientName);
    lblPatInfo[1]->setText(u' ' + visit.HospitalNumber);
    lblPatInfo[2]->setText(u' ' + visit.Sex.left(1));
    lblPatInfo[3]->setText(u' ' + visit.Age);
    lblChargeSlip->setText(chargeSlipShown(visit.OPDNumber));
}

void frmEntryMarkup::showOpeningVisit() {
    // An opener's visit is shown only: the find, with its checks, loads it.
    if (gOutpatient->Search(PatientID)) showVisit();
}

bool frmEntryMarkup::loadVisit(const QString& id) {
    OutpatientService& visit = *gOutpatient;
    // Searched here even though findVisit may have done so, because an id from the pick list has
    // not been searched for yet.
    if (!visit.Search(id)) {
        Prompt::message(QStringLiteral("Hospital Number not found."), QStringLiteral("Tablora"),
                        Prompt::Icon::Exclamation);
        setLoaded(false);
        focusIfEnabled(txtHospNum);
        return false;
    }
    // The visit is taken for its checks; the header shows it only once they pass.
    m_patient = Loaded();
    m_patient.valid = true;
    m_patient.patientId = visit.OPDNumber.trimmed();
    m_patient.hospitalNumber = visit.HospitalNumber.trimmed();
    m_patient.name = visit.PatientName.trimmed();
    m_patient.account = visit.AccountNumber.trimmed();
    m_patient.ward.age = visit.Age.trimmed();
    m_patient.ward.sex = visit.Sex.left(1);
    if (!loadPasses(
            loadChecks([this](AdmissionRule rule, const Refusal& refusal) { return liftAtFind(rule, refusal); }))) {
        focusIfEnabled(txtHospNum);
        return false;
    }
    showVisit();
    txtDocCode->setText(u' ' + visit.DoctorCode);
    showDoctor(visit.Doctor.trimmed().isEmpty() ? QString() : u' ' + visit.Doctor);
    // The account already stands in m_patient from before the checks, so takeAccount sees no
    // change and skips the repricing; it is called for the price rule and the labels.
    takeAccount(visit.AccountNumber.trimmed(), visit.AccountName);
    return true;
}

// For a patient known to records who has no visit. An employee account is refused before any label
// or m_patient is touched; a blank account skips that test.
bool frmEntryMarkup::loadRecordsPatient(const QString& id) {
    clsPatient records;
    if (!records.Search(id)) return false;
    const QString account = records.MasterAccountCode.trimmed();
    if (!account.isEmpty() && IsCompanyClassS(account)) {
        refuseEmployeeAccount();
        return false;
    }
    txtHospNum->setText(QStringLiteral("NEW"));
    lblPatInfo[0]->setText(u' ' + records.PatientName);
    lblPatInfo[1]->setText(u' ' + records.HospitalNumber);
    lblPatInfo[2]->setText(u' ' + records.Sex.left(1));
    lblPatInfo[3]->setText(u' ' + records.Age);
    lblChargeSlip->setText(chargeSlipShown(QStringLiteral("NEW")));
    m_patient = Loaded();
    m_patient.valid = true;
    // The box shows NEW, but the posting looks for NEWOPD and swaps it for the id the stock card
    // gives.
    m_patient.patientId = QStringLiteral("NEWOPD");
    m_patient.hospitalNumber = records.HospitalNumber.trimmed();
    m_patient.name = records.PatientName.trimmed();
    m_patient.walkIn = true;
    m_patient.ward.age = records.Age.trimmed();
    m_patient.ward.sex = records.Sex.left(1);
    txtAcctNum->setText(account);
    // Has to follow the filling of m_patient, which takes the account; a later reset would wipe
    // it.
    lookUpAccount();
    return loadPasses(loadChecks());
}

void frmEntryMarkup::refuseEmployeeAccount() {
    employeeAccount().tell();
    focusIfEnabled(txtHospNum);
}

void frmEntryMarkup::takeAccount(const QString& code, const QString& name) {
    // Another account may price otherwise: the lines entered take its rule, as a new item would.
    const bool changed = code.trimmed() != m_patient.account.trimmed();
    // The comparison above needs the old code, so this assignment must stay below it.
    m_patient.account = code;
    m_patient.accountName = name.trimmed();
    m_patient.outPrice = IsForOutPrice(code);
    txtAcctNum->setText(code);
    lblAccount->setText(name.trimmed().isEmpty() ? QString() : u' ' + name.trimmed());
    if (m_patient.outPrice) {
        TimerPrice->start();
    } else {
        TimerPrice->stop();
        lblPrice->hide();
    }
    // Comes last, since repriceLines reads the outPrice just set.
    if (changed) repriceLines();
}

bool frmEntryMarkup::accountResolved() {
    // The account the find or a look-up accepted stands; a code typed over it is looked up as Enter would.
    if (!m_patient.account.isEmpty() && txtAcctNum->text().trimmed() == m_patient.account) return true;
    return resolveAccount(*txtAcctNum, {}, noAccount()) && takeFoundAccount();
}

// Works on the company gCompany holds, so a successful search has to come first. An employee
// account is refused before takeAccount, so the account accepted earlier stays in force.
bool frmEntryMarkup::takeFoundAccount() {
    if (IsCompanyClassS(gCompany->CompanyCode.trimmed())) {
        refuseEmployeeAccount();
        return false;
    }
    takeAccount(gCompany->CompanyCode, gCompany->CompanyName);
    return true;
}

// Tells nothing itself; the caller gets the Refusal. Admissions and a patient without an account
// give none.
Refusal frmEntryMarkup::accountRefusal() const {
    if (!m_variant.outpatient() || m_patient.account.isEmpty() || !IsCompanyClassS(m_patient.account)) return {};
    return employeeAccount();
}

bool frmEntryMarkup::lookUpAccount() {
    const QString typed = txtAcctNum->text().trimmed();
    const QString code = gCompany->Search(typed) ? typed : gCompanyList->ShowList(typed);
    if (code.trimmed().isEmpty()) {
        focusIfEnabled(txtAcctNum);
        return false;
    }
    // Searched again so that gCompany holds the code chosen in the list, which takeFoundAccount
    // reads.
    if (!gCompany->Search(code)) {
        noAccount().tell();
        focusIfEnabled(txtAcctNum);
        return false;
    }
    return takeFoundAccount();
}

void frmEntryMarkup::cmdAcctNum_Click() {
    reportAndEnd(where("cmdAcctNum_Click"), [this](ErrorScope& s) {
        s.line(100);
        editor->hideEditors();
        if (lookUpAccount() && flexMSEntry->isEnabled()) flexMSEntry->setFocus();
    });
}

}  // namespace tablora
