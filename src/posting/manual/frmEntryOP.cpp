/*
 * Fills the out-patient posting window: it turns a typed or picked number into one accepted
 * patient, kept in m_patient, and opens the item grid for charging. The lookup first empties the
 * window, then loads either a registered visit or a master-file patient; both paths end in
 * takePatient(). The overrides for pricing, admission rules, posting and slip printing then read
 * m_patient, together with the account and doctor boxes. A patient without a visit is carried
 * under a fixed key, and the rules and the posting header branch on it.
 */
#include "posting/manual/frmEntryOP.h"
#include "app/AccountChecks.h"
#include "app/ChargeSlipNumbering.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/RunState.h"
#include "posting/posted/frmListPostedOP.h"
#include "posting/slip/SlipFields.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportService.h"
#include "shared/clsPatient.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/CompanyPicker.h"
#include "suite/CompanyService.h"
#include "suite/OutpatientPicker.h"
#include "suite/OutpatientPickerNoPrevious.h"
#include "suite/OutpatientService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tablora {

namespace {
// Shown in the OPD box and also stored as the accepted patient's id. admissionRules() and
// postingHeader() recognise a walk-in by an exact comparison with it, so it must be stored
// unchanged.
const QString kWalkIn = QStringLiteral("NEW");

void employeeAccountMessage() {
    Prompt::message(QStringLiteral("Pls. post medicine to employee`s entry."), QStringLiteral("Message"),
                    Prompt::Icon::Information);
}
}  // namespace

// buildHeader() runs before buildWindow() and places txtDocCode and cmdDocCode, so the base
// constructor must already have created both. tmrPrice exists only after the header is built;
// forgetPatient() and showPriceIndicator() use it without a null test and must not run earlier.
frmEntryOP::frmEntryOP(QWidget* parent) : ManualEntry(outpatientManualVariant(), parent) {
    buildWindow(buildHeader(), buildLegend(QStringLiteral("LEGEND - Grid Font Color"), false));
    tmrPrice = new QTimer(this);
    tmrPrice->setObjectName(QStringLiteral("tmrPrice"));
    tmrPrice->setInterval(1000);
    connect(tmrPrice, &QTimer::timeout, this, [this] { ignoreErrors([this] { tmrPrice_Timer(); }); });
}

frmEntryOP& frmEntryOP::instance() {
    static RunInstance<frmEntryOP> window([] { return new frmEntryOP(gMainForm); });
    return window.get();
}

// Form_Load() comes before the window is shown, because instance() may return a window that was
// used for an earlier patient. The result is the constant false, whatever was posted.
bool frmEntryOP::open(const QMap<QString, QString>&) {
    frmEntryOP& w = instance();
    w.Form_Load();
    Prompt::exec(&w);
    return false;
}

QWidget* frmEntryOP::buildHeader() {
    // Alt+P is "Print & Save"'s; the OPD box has its own key.
    auto* frame = new QGroupBox(QStringLiteral("Patient Information"), this);
    frame->setObjectName(QStringLiteral("fraPatInfo"));
    auto* grid = new QGridLayout(frame);
    // The order of these names fixes the indexes that loadVisit() and loadMasterPatient() write
    // to.
    const char* names[] = {"lblPatInfo_0", "lblPatInfo_1", "lblPatInfo_2", "lblPatInfo_3"};
    for (const char* name : names) lblPatInfo << boxLabel(QLatin1String(name), frame);
    // Puts a box and its button into one grid cell by moving both to a small holder widget; a
    // label passed as the third argument takes the remaining width.
    auto withButton = [frame](QLineEdit* box, QPushButton* button, QLabel* beside) {
        auto* w = new QWidget(frame);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        box->setParent(w);
        button->setParent(w);
        box->setMaximumWidth(110);
        button->setFixedWidth(24);
        // Qt makes push buttons in a dialog auto-default, so Enter in a box could also press one.
        // The OPD box handles Enter itself, and the lookup would then run twice.
        button->setAutoDefault(false);
        row->addWidget(box);
        row->addWidget(button);
        if (beside) row->addWidget(beside, 1);
        return w;
    };
    // The buddy is what makes the "&" shortcut in a caption move the focus to its box; captions
    // without a shortcut pass null.
    auto caption = [frame](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, frame);
        if (buddy) l->setBuddy(buddy);
        return l;
    };
    txtIDNum = new QLineEdit(frame);
    txtIDNum->setObjectName(QStringLiteral("txtIDNum"));
    cmdHospNum = new QPushButton(QStringLiteral("..."), frame);
    cmdHospNum->setObjectName(QStringLiteral("cmdHospNum"));
    txtAcctNum = new QLineEdit(frame);
    txtAcctNum->setObjectName(QStringLiteral("txtAcctNum"));
    txtAcctNum->setEnabled(false);
    cmdAcctNum = new QPushButton(QStringLiteral("..."), frame);
    cmdAcctNum->setObjectName(QStringLiteral("cmdAcctNum"));
    cmdAcctNum->setEnabled(false);
    lblAccount = boxLabel(QStringLiteral("lblAccount"), frame);
    lblDoctor = boxLabel(QStringLiteral("lblDoctor"), frame);
    lblChargeSlip = boxLabel(QStringLiteral("lblChargeSlip"), frame);
    lblNet = boxLabel(QStringLiteral("lblNet"), frame);
    lblNet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(caption(QStringLiteral("&OPD No."), txtIDNum), 0, 0);
    grid->addWidget(withButton(txtIDNum, cmdHospNum, nullptr), 0, 1);
    grid->addWidget(caption(QStringLiteral("Name"), nullptr), 0, 2);
    grid->addWidget(lblPatInfo[0], 0, 3, 1, 3);
    grid->addWidget(caption(QStringLiteral("Hosp. #"), nullptr), 1, 0);
    grid->addWidget(lblPatInfo[1], 1, 1);
    grid->addWidget(caption(QStringLiteral("Sex"), nullptr), 1, 2);
    grid->addWidget(lblPatInfo[2], 1, 3);
    grid->addWidget(caption(QStringLiteral("Age"), nullptr), 1, 4);
    grid->addWidget(lblPatInfo[3], 1, 5);
    grid->addWidget(caption(QStringLiteral("&Account No."), txtAcctNum), 2, 0);
    grid->addWidget(withButton(txtAcctNum, cmdAcctNum, lblAccount), 2, 1, 1, 5);
    grid->addWidget(caption(QStringLiteral("&Doctor's Code"), txtDocCode), 3, 0);
    grid->addWidget(withButton(txtDocCode, cmdDocCode, lblDoctor), 3, 1, 1, 5);
    grid->addWidget(caption(QStringLiteral("Charge Slip"), nullptr), 0, 6);
    grid->addWidget(lblChargeSlip, 0, 7);
    grid->addWidget(caption(QStringLiteral("Net Amt."), nullptr), 1, 6);
    grid->addWidget(lblNet, 1, 7);
    lblVarnelo = new QLabel(QStringLiteral("VARNELO  PATIENT"), frame);
    lblVarnelo->setObjectName(QStringLiteral("lblVarnelo"));
    lblVarnelo->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblVarnelo->hide();
    grid->addWidget(lblVarnelo, 2, 6, 1, 2);
    lblPrice = new QLabel(QStringLiteral("OUT PATIENT PRICE"), frame);
    lblPrice->setObjectName(QStringLiteral("lblPrice"));
    lblPrice->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblPrice->hide();
    grid->addWidget(lblPrice, 3, 6, 1, 2);
    chkDirectTransaction = new QCheckBox(QStringLiteral("Direct Transaction"), frame);
    chkDirectTransaction->setObjectName(QStringLiteral("chkDirectTransaction"));
    chkDirectTransaction->hide();

    // textEdited fires for the user's typing only, so the setText() calls made while a patient
    // loads do not count as an edit of the number.
    connect(txtIDNum, &QLineEdit::textEdited, this, &frmEntryOP::idBoxEdited);
    connect(txtIDNum, &QLineEdit::returnPressed, this, &frmEntryOP::cmdHospNum_Click);
    connect(cmdHospNum, &QPushButton::clicked, this, &frmEntryOP::cmdHospNum_Click);
    connect(cmdAcctNum, &QPushButton::clicked, this, &frmEntryOP::cmdAcctNum_Click);
    setTabOrder(txtIDNum, cmdHospNum);
    setTabOrder(cmdHospNum, txtDocCode);
    setTabOrder(txtDocCode, cmdDocCode);
    return frame;
}

// Besides emptying the window, this resets OPDAccountNumber, which ClearAll() leaves at the last
// visit's account.
void frmEntryOP::loadHeader() {
    OPDAccountNumber.clear();
    IsNewOPD = false;
    forgetPatient();
    txtIDNum->clear();
    loadLegend();
}

// Drops the accepted patient and everything shown for it, but leaves the OPD box alone, so a
// lookup can still work with the typed text; callers that want the box empty clear it themselves.
// The base ClearAll() is named explicitly because this class's own override calls forgetPatient()
// and would recurse without end.
void frmEntryOP::forgetPatient() {
    m_patient = WindowPatient();
    ManualEntry::ClearAll();
    for (QLabel* l : lblPatInfo) l->clear();
    txtAcctNum->clear();
    for (QLabel* l : {lblAccount, lblDoctor, lblChargeSlip, lblNet}) l->clear();
    lblVarnelo->hide();
    // Hiding the label alone would not last: the next tick would show it again.
    tmrPrice->stop();
    lblPrice->hide();
    cmdClearRow->setEnabled(false);
}

void frmEntryOP::ClearAll() {
    forgetPatient();
    txtIDNum->clear();
    IsNewOPD = false;
}

// Tries the typed text as a visit number first and opens a pick list only when that fails. The
// current patient is forgotten only once an id is in hand, so leaving the list without a choice
// keeps the window as it was.
void frmEntryOP::cmdHospNum_Click() {
    reportAndEnd(handlerName("cmdHospNum_Click"), [this](ErrorScope& s) {
        s.line(100);
        if (!confirmPatientSwitch()) return;
        QString id;
        bool master = false;
        const bool ownList = gClientCode == QLatin1String("NAZET") || gClientCode == QLatin1String("QVX");
        if (gOutpatient->Search(txtIDNum->text())) {
            id = txtIDNum->text().trimmed();
        } else if (ownList) {
            id = gOutpatientListNoPrevious->ShowList(txtIDNum->text());
            // Tells which kind of number the list returned: true means a hospital number for
            // loadMasterPatient(), false a visit number for loadVisit(). The other two ways of
            // finding an id leave it false.
            master = gOutpatientListNoPrevious->MasterOrRegistered;
        } else {
            id = gOutpatientList->ShowList(txtIDNum->text());
        }
        if (id.trimmed().isEmpty()) return;
        s.line(102);
        forgetPatient();
        IsNewOPD = false;
        if (master)
            loadMasterPatient(id.trimmed());
        else
            loadVisit(id.trimmed());
    });
}

// Searches again even for an id just found, because every header field below is read from the
// service's record of the last search.
void frmEntryOP::loadVisit(const QString& id) {
    OutpatientService& op = *gOutpatient;
    if (!op.Search(id)) {
        Prompt::message(QStringLiteral("Hospital Number not found."), kProgramTitle, Prompt::Icon::Exclamation);
        if (txtIDNum->isEnabled()) txtIDNum->setFocus();
        return;
    }
    // The visit is taken for its checks; the header shows it only once they pass.
    m_patient = visitPatient(op);
    if (!loadedPatientPasses()) return;
    txtIDNum->setText(op.OPDNumber);
    // With the switch off the label stays hidden, as forgetPatient() left it.
    if (gVarneloEnabled) lblVarnelo->setVisible(IsVarneloPatient(op.OPDNumber));
    lblPatInfo[0]->setText(op.PatientName);
    lblPatInfo[1]->setText(op.HospitalNumber);
    lblPatInfo[2]->setText(op.Sex.left(1));
    lblPatInfo[3]->setText(op.Age);
    txtDocCode->setText(op.DoctorCode);
    lblDoctor->setText(op.Doctor);
    txtAcctNum->setText(op.AccountNumber);
    OPDAccountNumber = op.AccountNumber;
    lblAccount->setText(op.AccountName);
    // The argument is m_patient itself, passed by reference, so takePatient() must not clear the
    // member before it has read the argument.
    takePatient(m_patient);
    // Must follow the filling of txtAcctNum, since the price test reads that box.
    showPriceIndicator();
}

// Accepts a patient who has no visit. The master account is tested before anything is shown, so an
// employee is refused with the header still empty; an unknown hospital number returns without a
// message.
void frmEntryOP::loadMasterPatient(const QString& hospitalNumber) {
    clsPatient patient;
    if (!patient.Search(hospitalNumber)) return;
    if (IsCompanyClassS(patient.MasterAccountCode.trimmed())) {
        employeeAccountMessage();
        txtIDNum->setFocus();
        return;
    }
    txtIDNum->setText(kWalkIn);
    lblPatInfo[0]->setText(patient.PatientName);
    lblPatInfo[1]->setText(patient.HospitalNumber);
    lblPatInfo[2]->setText(patient.Sex.left(1));
    lblPatInfo[3]->setText(patient.Age);
    txtAcctNum->setText(patient.MasterAccountCode);
    // The values are matched to the fields by position. The patient is taken before the account
    // lookup because the lookup writes the account code and name into m_patient, and taking the
    // patient afterwards would overwrite them.
    takePatient({kWalkIn, patient.HospitalNumber, patient.PatientName, QStringLiteral("OPD"), patient.MasterAccountCode,
                 QString(), patient.Age, patient.Sex.left(1), QString(), QString(), QString()});
    // An employee account found by the account lookup refuses the patient too.
    if (!txtAcctNum->text().trimmed().isEmpty() && !lookUpAccount()) {
        // By now the patient has been taken and the header filled, so a refusal has to undo all of
        // it.
        forgetPatient();
        txtIDNum->clear();
        return;
    }
    // Set last, so the flag is true only for a walk-in that passed the account lookup.
    IsNewOPD = true;
}

// The common end of both load paths: stores the patient, returns to the default location and opens
// the grid at the first row's code cell.
void frmEntryOP::takePatient(const WindowPatient& patient) {
    m_patient = patient;
    setLocation(gLocationID);
    // The key is the patient id, so walk-ins share the forecast for "NEW". The printed slip does
    // not use this label; it takes the number handed to PrintChargeSlip().
    lblChargeSlip->setText(DocumentNumber(DocumentKind::ChargeSlip, patient.patientId).forecast());
    // Enabled before setFocus(), because Qt gives no focus to a disabled widget.
    grdItemList->setEnabled(true);
    grdItemList->setCurrentCell(0, mcol::Code);
    grdItemList->setFocus();
}

void frmEntryOP::cmdAcctNum_Click() {
    reportAndEnd(handlerName("cmdAcctNum_Click"), [this](ErrorScope& s) {
        s.line(100);
        lookUpAccount();
    });
}

// False means only that the account was refused as an employee's. A cancelled list or an unknown
// code returns true and leaves the patient's account as it was, so loadMasterPatient() still
// accepts the patient.
bool frmEntryOP::lookUpAccount() {
    QString code = txtAcctNum->text().trimmed();
    if (!gCompany->Search(code)) {
        code = gCompanyList->ShowList(txtAcctNum->text());
        if (code.isEmpty()) return true;
    }
    // Loads the company picked from the list, whose name and code are read below; for a code found
    // at once it repeats the first search.
    if (!gCompany->Search(code)) {
        Prompt::message(QStringLiteral("Account code does not exist."), kProgramTitle, Prompt::Icon::Exclamation);
        return true;
    }
    if (IsCompanyClassS(code.trimmed())) {
        employeeAccountMessage();
        txtIDNum->setFocus();
        return false;
    }
    // The box takes the code as the company record spells it, and must be set before
    // showPriceIndicator(), which reads it.
    txtAcctNum->setText(gCompany->CompanyCode);
    lblAccount->setText(gCompany->CompanyName);
    m_patient.account = gCompany->CompanyCode;
    m_patient.accountName = gCompany->CompanyName;
    showPriceIndicator();
    if (grdItemList->isEnabled()) grdItemList->setFocus();
    return true;
}

// Uses the same test on the same box as priceContext(), so the blinking label agrees with the
// price basis. The label is not shown here but by the first tick, about one second after the
// start, and then changes every second.
void frmEntryOP::showPriceIndicator() {
    if (IsForOutPrice(txtAcctNum->text())) {
        tmrPrice->start();
        return;
    }
    tmrPrice->stop();
    lblPrice->hide();
}

void frmEntryOP::tmrPrice_Timer() { lblPrice->setVisible(!lblPrice->isVisible()); }

QString frmEntryOP::patientName() const { return m_patient.name.trimmed(); }

// A walk-in has no visit to check, so it gets a default set of rules.
AdmissionRules frmEntryOP::admissionRules() const {
    return m_patient.patientId == kWalkIn ? AdmissionRules() : visitChargeRules();
}

// The text is kept in m_patient as well, because doctorLabel() and the printed slip read it from
// there and not from the label.
void frmEntryOP::setDoctorLabel(const QString& text) {
    m_patient.doctor = text;
    lblDoctor->setText(text);
}

QString frmEntryOP::doctorLabel() const { return m_patient.doctor; }

// The account box is read at each call, so a changed account affects the next pricing without any
// reload.
PricingContext frmEntryOP::priceContext() const {
    return PricingContext::forVisit(PricedEntry::ManualPosting, m_patient.patientId, IsForOutPrice(txtAcctNum->text()),
                                    LocationID());
}

ManualPostingHeader frmEntryOP::postingHeader() const {
    ManualPostingHeader h;
    h.hospitalNumber = m_patient.hospitalNumber.trimmed();
    // A walk-in is given its visit id by the stock card at the first line; every line follows it.
    h.patientId = m_patient.patientId == kWalkIn ? QStringLiteral("NEWOPD") : m_patient.patientId;
    // Keeps the window's own key, the one used for the forecast: a walk-in has "NEW" here but
    // "NEWOPD" as patientId, while a visit has its number in both.
    h.numberKey = m_patient.patientId;
    h.roomNumber = QStringLiteral("OPD");
    h.doctorCode = txtDocCode->text().trimmed();
    h.locationId = LocationID();
    return h;
}

void frmEntryOP::showTotal() { lblNet->setText(TotalCharges()); }

// Works on a copy of m_patient, so the posted visit id reaches the slip while the window keeps its
// own key. An exception is passed on through the scope rather than ended here.
void frmEntryOP::PrintChargeSlip(const QString& number, const QString& postedId) {
    ErrorScope scope(handlerName("PrintChargeSlip"));
    try {
        scope.line(100);
        WindowPatient posted = m_patient;
        posted.patientId = postedId;  // a walk-in's visit is numbered by the posting
        ChargeSlipFields fields = visitSlipFields(posted, issuedUndated());
        fields.refNum = number.trimmed();
        fields.transType = QStringLiteral("MP");
        fields.inputUserId = gUserCode;
        ReportPtr report;
        SetChargeSlipReport(report, QStringLiteral("OPDChargeSlip.rpt"), fields);
        scope.line(102);
        PrintSlipWithPreview(report, slipCopies());
    } catch (...) {
        scope.raise();
    }
}

void frmEntryOP::cmdPosted_Click() {
    reportAndEnd(handlerName("cmdPosted_Click"), [this](ErrorScope& s) {
        s.line(100);
        // Passes the text in the OPD box, not the accepted patient's id.
        frmListPostedOP::ShowFor(txtIDNum->text().trimmed());
    });
}

}  // namespace tablora
