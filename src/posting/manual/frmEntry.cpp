#include "posting/manual/frmEntry.h"
#include "app/AccountChecks.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/PrintBuffers.h"
#include "app/clsPharmaSwitches.h"
#include "app/frmDeletePassword.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/RunState.h"
#include "platform/VbDate.h"
#include "posting/posted/frmListPosted.h"
#include "posting/slip/SlipFields.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/EntryMarks.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/DrugService.h"
#include "suite/InpatientPicker.h"
#include "suite/PatientService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace tablora {

namespace {
const QString kMessageTitle = QStringLiteral("MESSAGE");

void informEntry(const QString& text, const QString& title = kMessageTitle,
                 Prompt::Icon icon = Prompt::Icon::Information) {
    Prompt::message(text, title, icon);
}
}  // namespace

frmEntry::frmEntry(QWidget* parent) : ManualEntry(inpatientManualVariant(), parent) {
    buildWindow(buildHeader(), buildBelow());
    timerB = new QTimer(this);
    timerB->setObjectName(QStringLiteral("timerB"));
    timerB->setInterval(250);
    connect(timerB, &QTimer::timeout, this, [this] { ignoreErrors([this] { timerB_Timer(); }); });
    timerB->start();
}

frmEntry& frmEntry::instance() {
    static RunInstance<frmEntry> window([] { return new frmEntry(gMainForm); });
    return window.get();
}

bool frmEntry::open(const QMap<QString, QString>&) {
    frmEntry& w = instance();
    w.Form_Load();
    Prompt::exec(&w);
    return false;
}

QWidget* frmEntry::buildHeader() {
    auto* frame = new QGroupBox(QStringLiteral("1. Patient Information"), this);
    frame->setObjectName(QStringLiteral("fraPatInfo"));
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i <= 9; ++i) lblPatInfo << boxLabel(QStringLiteral("lblPatInfo_%1").arg(i), frame);
    txtFind = new QLineEdit(frame);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setMaximumWidth(120);
    cmdFind = new QPushButton(QStringLiteral("..."), frame);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setFixedWidth(24);
    cmdFind->setAutoDefault(false);
    auto* find = new QWidget(frame);
    auto* findRow = new QHBoxLayout(find);
    findRow->setContentsMargins(0, 0, 0, 0);
    findRow->addWidget(txtFind);
    findRow->addWidget(cmdFind);
    auto* admission = new QLabel(QStringLiteral("&Admission No."), frame);
    admission->setBuddy(txtFind);
    grid->addWidget(admission, 0, 0);
    grid->addWidget(find, 0, 1);
    auto place = [&](int r, int c, const QString& caption, QWidget* field, int span = 1) {
        grid->addWidget(new QLabel(caption, frame), r, c);
        grid->addWidget(field, r, c + 1, 1, span);
    };
    place(0, 2, QStringLiteral("Hospital No."), lblPatInfo[0]);
    place(0, 4, QStringLiteral("Charge Slip"), lblPatInfo[5]);
    place(0, 6, QStringLiteral("Total Charges"), lblPatInfo[6]);
    place(1, 0, QStringLiteral("Name"), lblPatInfo[2], 3);
    place(1, 4, QStringLiteral("Station"), lblPatInfo[1], 3);
    auto* doctor = new QWidget(frame);
    auto* doctorRow = new QHBoxLayout(doctor);
    doctorRow->setContentsMargins(0, 0, 0, 0);
    txtDocCode->setParent(doctor);
    cmdDocCode->setParent(doctor);
    doctorRow->addWidget(txtDocCode);
    doctorRow->addWidget(cmdDocCode);
    doctorRow->addWidget(lblPatInfo[3], 1);
    place(2, 0, QStringLiteral("Doctor"), doctor, 3);
    place(2, 4, QStringLiteral("Room No."), lblPatInfo[4]);
    place(2, 6, QStringLiteral("C/O"), lblPatInfo[7]);
    place(3, 0, QStringLiteral("Age"), lblPatInfo[8]);
    place(3, 2, QStringLiteral("Sex"), lblPatInfo[9]);
    lblRoomClass = new QLabel(frame);
    lblRoomClass->setObjectName(QStringLiteral("lblRoomClass"));
    lblMarkUp = new QLabel(frame);
    lblMarkUp->setObjectName(QStringLiteral("lblMarkUp"));
    for (QLabel* l : {lblRoomClass, lblMarkUp}) {
        l->setStyleSheet(QStringLiteral("color: red;"));
        l->hide();
    }
    grid->addWidget(lblRoomClass, 3, 4);
    grid->addWidget(lblMarkUp, 3, 5);
    lblExecPackage = new QLabel(QStringLiteral("EXECUTIVE PACKAGE"), frame);
    lblExecPackage->setObjectName(QStringLiteral("lblExecPackage"));
    lblExecPackage->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblExecPackage->hide();
    grid->addWidget(lblExecPackage, 3, 6, 1, 2);
    lblSC = new QLabel(frame);
    lblSC->setObjectName(QStringLiteral("lblSC"));
    lblSC->hide();
    chkDirectTransaction = new QCheckBox(QStringLiteral("Direct Transaction"), frame);
    chkDirectTransaction->setObjectName(QStringLiteral("chkDirectTransaction"));
    chkDirectTransaction->hide();

    connect(txtFind, &QLineEdit::textEdited, this, [this](const QString& text) {
        cmdFind->setEnabled(true);
        idBoxEdited(text);
        cmdFind->setEnabled(m_patient.patientId.isEmpty());
    });
    connect(txtFind, &QLineEdit::returnPressed, this, [this] {
        cmdFind_Click();
        // The look-up has opened the cell editor in the grid: the typing goes there.
        if (grdItemList->isEnabled() && !txtEntry->hasFocus()) grdItemList->setFocus();
    });
    connect(cmdFind, &QPushButton::clicked, this, &frmEntry::cmdFind_Click);
    setTabOrder(txtFind, cmdFind);
    setTabOrder(cmdFind, txtDocCode);
    setTabOrder(txtDocCode, cmdDocCode);
    return frame;
}

QWidget* frmEntry::buildBelow() {
    auto* below = new QWidget(this);
    auto* row = new QHBoxLayout(below);
    row->setContentsMargins(0, 0, 0, 0);
    // Alt+P is "Print & Save"'s.
    auto* previous = new QGroupBox(QStringLiteral("Previous Orders"), below);
    previous->setObjectName(QStringLiteral("fraPrevious"));
    auto* box = new QVBoxLayout(previous);
    flexMSHPrevious = new FlexGrid(previous);
    flexMSHPrevious->setObjectName(QStringLiteral("flexMSHPrevious"));
    flexMSHPrevious->setMaximumHeight(110);
    box->addWidget(flexMSHPrevious);
    row->addWidget(previous, 1);
    auto* side = new QVBoxLayout;
    lblVarnelo = new QLabel(QStringLiteral("VARNELO  PATIENT"), below);
    lblVarnelo->setObjectName(QStringLiteral("lblVarnelo"));
    lblVarnelo->hide();
    lblVIP = new QLabel(QStringLiteral("VIP"), below);
    lblVIP->setObjectName(QStringLiteral("lblVIP"));
    lblVIP->setAutoFillBackground(true);
    lblVIP->hide();
    QGroupBox* legend = buildLegend(QStringLiteral("LEGEND: Grid Font Color"), true);
    side->addWidget(lblVarnelo);
    side->addWidget(lblVIP);
    side->addWidget(legend);
    row->addLayout(side);
    return below;
}

void frmEntry::loadHeader() {
    UseECartLocation = false;
    UnrestrictedOnly = false;
    forgetPatient();
    loadLegend();
    cmdFind->setEnabled(true);
    HasUnrestrictedColumn = ColumnExists(QStringLiteral("tbInvMaster"), QStringLiteral("Unrestricted"));
}

void frmEntry::showEvent(QShowEvent* event) {
    ManualEntry::showEvent(event);
    reportAndEnd(handlerName("Form_Activate"), [this](ErrorScope& s) {
        s.line(100);
        lineVisited(grdItemList->Row());
    });
}

void frmEntry::forgetPatient() {
    m_patient = WindowPatient();
    ManualEntry::ClearAll();
    for (QLabel* l : lblPatInfo) l->clear();
    for (QLabel* l : {lblRoomClass, lblMarkUp}) {
        l->clear();
        l->hide();
    }
    lblSC->clear();
    lblExecPackage->hide();
    lblVarnelo->hide();
    cmdClearRow->setEnabled(false);
}

void frmEntry::ClearAll() {
    forgetPatient();
    txtFind->clear();
    cmdFind->setEnabled(true);
}

void frmEntry::cmdFind_Click() {
    reportAndEnd(handlerName("cmdFind_Click"), [this](ErrorScope& s) {
        s.line(100);
        if (!confirmPatientSwitch()) return;
        if (!isNumericText(txtFind->text())) txtFind->setText(gInpatientList->ShowList(txtFind->text(), 0));
        if (txtFind->text().trimmed().isEmpty()) return;
        s.line(102);
        const QString typed = txtFind->text().trimmed();
        forgetPatient();
        UseECartLocation = false;
        if (!gPatient->LoadInfo(typed)) {
            informEntry(QStringLiteral("Patient number not found!"), kProgramTitle);
            txtFind->setFocus();
            return;
        }
        s.line(104);
        UnrestrictedOnly = false;
        // The admission is taken for its checks; the header shows it only once they pass.
        m_patient = admittedPatient(*gPatient,
                                    gPatient->RoomNumber + QStringLiteral(" (") + gPatient->StationID + u')');
        m_patient.patientId = gPatient->AdmissionNumber.trimmed();
        const bool accepted = loadedPatientPasses(
            [this](AdmissionRule rule, const Refusal& refusal) { return liftAtFind(rule, refusal); });
        s.line(106);
        showPatientsMedTag(gPatient->AdmissionNumber.trimmed());
        if (!accepted) return;
        s.line(108);
        fillHeader();
    });
}

Refusal frmEntry::liftAtFind(AdmissionRule rule, const Refusal& refusal) {
    if (rule == AdmissionRule::BillClosed) return closedBillLifted(refusal);
    if (rule == AdmissionRule::CashBasis) return cashBasisLifted(refusal);
    return refusal;
}

Refusal frmEntry::closedBillLifted(const Refusal& refusal) {
    if (!frmDeletePassword::ask(this)) {
        if (!GetPharmaSwitch(QStringLiteral("1"))) return refusal;
        if (Prompt::message(QStringLiteral("Patient bill is closed. Would you like to proceed?"), kMessageTitle,
                            Prompt::Icon::None, Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
            return Refusal(QString());
        UseECartLocation = true;
    }
    m_acceptance.closedBill = true;
    return {};
}

Refusal frmEntry::cashBasisLifted(const Refusal& refusal) {
    const QString who = gPatient->PatientName + QStringLiteral(" ( with Admission # ") + m_patient.patientId +
                        QStringLiteral(" ) ");
    if (GetPharmaSwitch(QStringLiteral("1"))) {
        if (Prompt::message(who + QStringLiteral("is for cash basis only. Would you like to proceed?"), kMessageTitle,
                            Prompt::Icon::None, Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
            return Refusal(QString());
        UseECartLocation = true;
    } else if (HasUnrestrictedColumn) {
        informEntry(
            who + QStringLiteral("is for cash basis only. Only non-restricted items are available for charging."),
            kProgramTitle);
        UnrestrictedOnly = true;
    } else {
        return refusal;
    }
    m_acceptance.cashBasis = true;
    return {};
}

void frmEntry::showPatientsMedTag(const QString& admission) {
    Recordset rs = db().open(
        QStringLiteral("SELECT PatientsMed, VIP FROM PATIENT_DATA..tbPatient2 WHERE IdNum = %1").arg(textKey()),
        {admission});
    if (!rs.eof() && !rs.value(QStringLiteral("PatientsMed")).isNull() &&
        toBool(rs.value(QStringLiteral("PatientsMed"))))
        informEntry(QStringLiteral("This patient is tagged under patients med."), QStringLiteral("Message"));
}

void frmEntry::fillHeader() {
    PatientService& patient = *gPatient;
    const QString admission = m_patient.patientId;
    setLocation(UseECartLocation ? gECartLocationID : gLocationID);
    txtFind->setText(patient.AdmissionNumber);
    lblPatInfo[0]->setText(patient.HospitalNumber);
    lblPatInfo[1]->setText(m_patient.station);
    lblPatInfo[2]->setText(patient.PatientName);
    lblPatInfo[3]->setText(patient.Doctor);
    lblPatInfo[4]->setText(m_patient.roomShown);
    lblPatInfo[5]->setText(DocumentNumber(DocumentKind::ChargeSlip, admission).forecast());
    lblPatInfo[7]->setText(m_patient.accountName);
    lblPatInfo[8]->setText(patient.Age);
    lblPatInfo[9]->setText(patient.Sex.left(1));
    txtDocCode->setText(patient.DoctorID);
    const QString package = GetExecutivePackage(admission);
    lblExecPackage->setText(package);
    lblExecPackage->setVisible(!package.isEmpty());
    if (gSocializePricing) {
        Recordset room = db().call(QStringLiteral("Pharma_GetRoomClassAndMarkUp"), {admission});
        if (!room.eof()) {
            lblMarkUp->setText(room.text(QStringLiteral("MarkUp")));
            lblRoomClass->setText(room.text(QStringLiteral("RoomClass")));
            lblMarkUp->show();
            lblRoomClass->show();
        }
    }
    editor->hideEditors();
    cmdFind->setEnabled(false);
    grdItemList->setEnabled(true);
    grdItemList->setCurrentCell(0, mcol::Code);
    grdItemList->setFocus();
    if (gVarneloEnabled) lblVarnelo->setVisible(IsVarneloPatient(txtFind->text()));
}

QString frmEntry::patientName() const { return m_patient.name.trimmed(); }

AdmissionRules frmEntry::admissionRules() const { return admissionChargeRules(); }

void frmEntry::setDoctorLabel(const QString& text) {
    m_patient.doctor = text;
    lblPatInfo[3]->setText(text);
}

QString frmEntry::doctorLabel() const { return m_patient.doctor; }

PricingContext frmEntry::priceContext() const {
    return PricingContext::forAdmission(PricedEntry::ManualPosting, m_patient.patientId,
                                        leadingNumber(lblMarkUp->text()), LocationID());
}

ManualPostingHeader frmEntry::postingHeader() const {
    ManualPostingHeader h;
    h.hospitalNumber = m_patient.hospitalNumber;
    h.patientId = m_patient.patientId;
    h.numberKey = m_patient.patientId;
    h.roomNumber = m_patient.roomNumber;
    h.doctorCode = txtDocCode->text().trimmed();
    h.locationId = LocationID();
    return h;
}

void frmEntry::showTotal() { lblPatInfo[6]->setText(TotalCharges()); }

bool frmEntry::ProceedCharge(const DrugService::DrugObject& drug) {
    if (!UnrestrictedOnly || !HasUnrestrictedColumn || drug.Unrestricted) return true;
    Prompt::message(QStringLiteral("Charging ") + drug.DrugName + QStringLiteral(" (") + drug.DrugCode +
                        QStringLiteral(") is restricted for cash-basis patients."),
                    kProgramTitle, Prompt::Icon::Exclamation);
    return false;
}

void frmEntry::PrintChargeSlip(const QString& number, const QString&) {
    ErrorScope scope(handlerName("PrintChargeSlip"));
    try {
        scope.line(100);
        ChargeSlipFields fields = patientSlipFields(m_patient, slipAccount(m_patient.patientId), issuedNow());
        fields.room = m_patient.roomShown.trimmed();
        fields.refNum = number.trimmed();
        fields.transType = QStringLiteral("Original Copy");
        fields.inputUserId = gHostID;
        ReportPtr slip;
        SetChargeSlipReport(slip, QStringLiteral("ChargeSlip.rpt"), fields);
        scope.line(102);
        PrintSlipWithPreview(slip, slipCopies());
    } catch (...) {
        scope.raise();
    }
}

void frmEntry::cmdPosted_Click() {
    reportAndEnd(handlerName("cmdPosted_Click"), [this](ErrorScope& s) {
        s.line(100);
        frmListPosted::ShowFor(txtFind->text().trimmed());
    });
}

void frmEntry::lineVisited(int row) {
    if (lines->isLine(row)) LoadListProfile(lines->line(row).itemCode, row);
}

void frmEntry::LoadListProfile(const QString& itemCode, int) {
    ErrorScope scope(handlerName("LoadListProfile"));
    FlexGrid& p = *flexMSHPrevious;
    try {
        scope.line(100);
        p.setRedraw(false);
        scope.line(102);
        p.setEnabled(showPreviousOrders(p, m_previous, m_patient.patientId, itemCode));
        scope.line(104);
        ColorGrid(p, true);
        p.setRedraw(true);
    } catch (...) {
        p.setRedraw(true);
        scope.raise();
    }
}

void frmEntry::timerB_Timer() { blinkVipBadge(*lblVIP); }

}  // namespace tablora
