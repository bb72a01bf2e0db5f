// frmEntryMarkup: the checks before a save, the posting and the charge slip.
#include "app/AccountChecks.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/VbDate.h"
#include "posting/company/CompanyPosting.h"
#include "posting/company/frmEntryMarkup.h"
#include "posting/slip/SlipFields.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntryLookup.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/LineStep.h"
#include "shared/entry/PostingSequence.h"
#include "shared/entry/SaveChecks.h"
#include "shared/entry/WindowPatient.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {

// Ids are matched exactly: "ER" gives "Emergency Room", while an id outside the table, such as
// "W3", comes back unchanged and an empty id stays empty.
QString areaName(const QString& stationId) {
    static const QHash<QString, QString> names{{QStringLiteral("OR"), QStringLiteral("Operating Room")},
                                               {QStringLiteral("ER"), QStringLiteral("Emergency Room")},
                                               {QStringLiteral("DR"), QStringLiteral("Delivery Room")},
                                               {QStringLiteral("RR"), QStringLiteral("Recovery Room")}};
    return names.value(stationId, stationId);
}
}  // namespace

// Starting from !canSave() refuses a grid with no complete line, which the loop alone would let
// through if every row were blank. The loop then looks for partly filled rows: with row 1 complete
// and row 2 half filled, canSave() is true, yet row 2 is neither blank nor complete, so the save
// stops.
bool frmEntryMarkup::checkLines() {
    if (!checkZeroValues(*lines, m_variant.saveChecks)) return false;
    // Every line entered is posted, or none: an incomplete one is never left behind unnoticed.
    bool incomplete = !canSave();
    for (int row = 1; row < lines->Rows(); ++row)
        if (!BlankRow(row) && !CanSaveRow(row)) incomplete = true;
    if (incomplete) {
        Prompt::message(QStringLiteral("Entries has incomplete information.  Please check."), kProgramTitle,
                        Prompt::Icon::Exclamation);
        return false;
    }
    // The inpatient window has no account box, so its check ends here.
    if (!m_variant.outpatient()) return true;
    // An account typed over without Enter is taken now, and its prices may reprice the lines: they are shown
    // before any is posted.
    const FiguresShown shown = figuresShown(*lines);
    // The figures have to be copied before accountResolved() runs, or a repriced line would be
    // compared with itself. An account that does not resolve ends the check before any comparison.
    return accountResolved() && !stoppedByChangedLines(shown, *lines, *flexMSEntry, LineCommand::Save);
}

// Hands back two closures that read m_patient when they are called, not now. The lift is captured
// by value because the parameter is a reference that may be gone by the time the check runs.
DocumentChecks frmEntryMarkup::loadChecks(const RuleLift& lift) const {
    return {[this, lift] {
                return admissionRefusal(m_patient.patientId, m_patient.name, admissionRules(), m_patient.accepted,
                                        lift);
            },
            [this] { return accountRefusal(); }};
}

// A walk-in gets default-built rules. Anyone else needs admissionRules to be set in the variant,
// since it is dereferenced without a test.
AdmissionRules frmEntryMarkup::admissionRules() const {
    return m_patient.walkIn ? AdmissionRules() : *m_variant.admissionRules;
}

// An approval already held in m_patient.accepted answers at once. Otherwise the rules are checked
// again just before posting, with approvedClosedBill() able to lift a refusal; a refusal that
// still stands is told to the user and gives false.
bool frmEntryMarkup::closedSinceFindApproved() {
    if (m_patient.accepted.closedBill) return true;
    const Refusal refusal = admissionRefusal(
        m_patient.patientId, m_patient.name, rulesBeforeApproval(admissionRules()), m_patient.accepted,
        [this](AdmissionRule rule, const Refusal& stands) { return approvedClosedBill(rule, stands); });
    refusal.tell();
    return !refusal;
}

// Fills the header from the loaded patient, then lets runPosting() drive the steps. The two output
// arguments are written only on Posted; on another result they keep what the caller passed in.
frmEntryMarkup::SaveOutcome frmEntryMarkup::Save(QString& number, QString& patientId) {
    ErrorScope scope(where("cmdSave_Click"));
    try {
        scope.line(100);
        CompanyPostingHeader header;
        header.hospitalNumber = m_patient.hospitalNumber;
        header.patientId = m_patient.patientId;
        header.patientKey = m_patient.walkIn ? QStringLiteral("NEW") : m_patient.patientId;
        header.roomNumber = m_patient.roomNumber;
        header.doctorCode = txtDocCode->text().trimmed();
        header.accountNumber = m_patient.account;
        header.approverId = m_approverId;
        header.variant = &m_variant;
        header.shift = gShift;
        CompanyPosting posting(*lines, header);
        PostingSteps steps;
        steps.loadChecks = loadChecks();
        steps.stock = {lines, gLocationID, [](const EntryLine& l) { return !l.isBlank(); },
                       forbidsBelowZero(StockWindow::CompanyMarkup)};
        // This closure and the next two hold the local posting by reference, so the steps must not
        // be kept beyond this call.
        steps.post = [&posting] { return posting.post(); };
        steps.postedAny = [&posting] { return !posting.postedRows().isEmpty(); };
        // The charge print is filled only while cmdPrintSave_Click() holds blnPrinting set. It is
        // keyed by user code for outpatients and by host id for inpatients, the same choice
        // fillSlipFields() makes for inputUserId.
        steps.record = [&] {
            if (blnPrinting) posting.fillChargePrint(m_variant.outpatient() ? gUserCode : gHostID);
        };
        scope.line(102);
        const PostingResult result = runPosting(steps);
        if (result != PostingResult::Posted) return result;
        scope.line(104);
        number = posting.number();
        // Taken from the posting rather than from m_patient, because a walk-in is posted under the
        // key "NEW".
        patientId = posting.postedPatientId();
        slipLabel()->setText(u' ' + number);
        return SaveOutcome::Posted;
    } catch (...) {
        scope.raise();
    }
}

// The common path of both save buttons. An empty doctor code is accepted here; only printing
// insists on one. True means the lines are posted and blnSaved is set, which blocks a further
// posting while it stays set.
bool frmEntryMarkup::post(QString& number, QString& patientId) {
    if (blnSaved) return false;
    // A code typed without Enter is posted only as a doctor found.
    QString label;
    if (!txtDocCode->text().trimmed().isEmpty()) {
        if (!resolveDoctor(*txtDocCode, label)) return false;
        showFoundDoctor();
    }
    if (closedSinceFindApproved()) {
        // Disabled before the posting starts so that a second click cannot begin another. If
        // Save() returns without posting, refreshButtons() below decides the state again; if it
        // throws, keepAfterFailedSave() does.
        cmdSave->setEnabled(false);
        if (Save(number, patientId) == SaveOutcome::Posted) {
            blnSaved = true;
            return true;
        }
    }
    refreshButtons();
    return false;
}

// ClearAll() comes first because setLoaded() ends in refreshButtons(), which must see the reset
// patient and lines, not the posted ones.
void frmEntryMarkup::afterPosting() {
    ClearAll();
    setLoaded(false);
    if (patientBox()->isEnabled()) patientBox()->setFocus();
}

void frmEntryMarkup::cmdSave_Click() {
    runEntrySave(
        *editor, where("cmdSave_Click"),
        [this](ErrorScope& s) {
            s.line(100);
            if (!m_patient.valid || !checkLines()) return;
            s.line(102);
            QString number, patientId;
            if (post(number, patientId)) afterPosting();
        },
        [this] { keepAfterFailedSave(); });
}

// An exception skips the line in cmdPrintSave_Click() that resets blnPrinting, so it is reset
// here; otherwise a later plain save would fill a charge print too.
void frmEntryMarkup::keepAfterFailedSave() {
    blnPrinting = false;
    refreshButtons();
}

void frmEntryMarkup::cmdPrintSave_Click() {
    runEntrySave(
        *editor, where("cmdPrintSave_Click"),
        [this](ErrorScope& s) {
            s.line(100);
            if (txtDocCode->text().trimmed().isEmpty()) {
                Prompt::message(QStringLiteral("pls add requesting doctor.."), QStringLiteral("Message"),
                                Prompt::Icon::Information);
                if (txtDocCode->isEnabled()) txtDocCode->setFocus();
                return;
            }
            if (!m_patient.valid || !checkLines() || blnPrinted) return;
            s.line(102);
            // Looked up before posting, so a failure here leaves nothing posted. Only the
            // outpatient window has txtHospNum, hence the test.
            const QString area = m_variant.outpatient() ? areaName(GetStationID(txtHospNum->text().trimmed(), {}))
                                                        : QString();
            cmdPrintSave->setEnabled(false);
            blnPrinting = true;
            QString number, patientId;
            const bool posted = post(number, patientId);
            blnPrinting = false;
            if (!posted) return;
            s.line(104);
            // Has to run before afterPosting(): the slip fields are read from m_patient, which
            // ClearAll() resets.
            printSlip(number, patientId, area);
            blnPrinted = true;
            afterPosting();
        },
        [this] { keepAfterFailedSave(); });
}

// Both branches assign f as a whole, so the single fields are set after that; set earlier, they
// would be lost. The patient id is the one the posting returned.
void frmEntryMarkup::fillSlipFields(ChargeSlipFields& f, const QString& number, const QString& patientId,
                                    const QString& area) const {
    const Loaded::Ward& ward = m_patient.ward;
    WindowPatient patient;
    patient.patientId = patientId;
    patient.hospitalNumber = m_patient.hospitalNumber;
    patient.name = m_patient.name;
    patient.doctor = m_patient.doctor;
    patient.age = ward.age;
    patient.sex = ward.sex;
    if (m_variant.outpatient()) {
        // With the area instead of a station.
        patient.account = m_patient.account;
        patient.accountName = m_patient.accountName;
        patient.station = area;
        f = visitSlipFields(patient, issuedNow());
        f.inputUserId = gUserCode;
    } else {
        // Room and station as the manual posting's slip prints them.
        patient.station = ward.stationId + QStringLiteral(" - ") + ward.station;
        f = patientSlipFields(patient, slipAccount(patientId), issuedNow());
        // Room "201" at station "W3" prints as "201 (W3)". With no room number, trimming drops the
        // leading blank and leaves "(W3)".
        f.room = (m_patient.roomNumber + QStringLiteral(" (") + ward.stationId + u')').trimmed();
        f.inputUserId = gHostID;
    }
    f.refNum = number.trimmed();
    f.transType = m_variant.slipTransType;
}

void frmEntryMarkup::printSlip(const QString& number, const QString& patientId, const QString& area) {
    // The lines are already posted by now, so the text handed over names the charge slip they were
    // saved under.
    printAfterSave({QStringLiteral("The medicines were saved under charge slip ") + number,
                    QStringLiteral("the list of posted medicines"), QStringLiteral("slip"), kProgramTitle},
                   [&] {
                       ChargeSlipFields fields;
                       fillSlipFields(fields, number, patientId, area);
                       ReportPtr report;
                       SetChargeSlipReport(report, m_variant.slipTemplate, fields);
                       PrintCopies(*report, m_variant.twoCopiesAtZob ? GetChargeSlipCopies(true) : 1);
                   });
}

}  // namespace tablora
