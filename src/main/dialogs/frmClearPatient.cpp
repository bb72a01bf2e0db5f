#include "main/dialogs/frmClearPatient.h"
#include "app/SaveFailure.h"
#include "app/TypedText.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/Schema.h"
#include "main/Assistant.h"
#include "platform/AppError.h"
#include "platform/Geometry.h"
#include "platform/Prompt.h"
#include "platform/VbDate.h"
#include "platform/WindowFont.h"
#include "shared/clsPatient.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tablora {

namespace {

QGroupBox* frame(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QGroupBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setStyleSheet(QStringLiteral("QGroupBox { color: palette(highlight); }"));
    new QFormLayout(box);
    return box;
}

template <typename Box>
Box* field(QGroupBox* frame, const char* name, const char* label, bool locked = true) {
    auto* box = new Box(frame);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(locked);
    static_cast<QFormLayout*>(frame->layout())->addRow(QString::fromLatin1(label), box);
    return box;
}

}  // namespace

frmClearPatient::frmClearPatient(const NoticeAnnouncer& announcer, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_announcer(announcer) {
    setObjectName(QStringLiteral("frmClearPatient"));
    setWindowTitle(QStringLiteral("Clear Patient"));
    setFont(windowFont());
    setMinimumSize(twips(9045), twips(5370));
    auto* layout = new QVBoxLayout(this);
    auto* band = new QLabel(QStringLiteral("Clear Patient for Discharge"), this);
    band->setObjectName(QStringLiteral("Label1"));
    band->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    band->setStyleSheet(
        QStringLiteral("color: white; font-size: 12pt; padding-right: 12px; "
                       "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(192,192,255), "
                       "stop:0.54 rgb(192,192,255), stop:0.541 rgb(0,0,128), stop:1 rgb(0,0,128));"));
    band->setFixedHeight(twips(435));
    layout->addWidget(band);
    auto* top = new QHBoxLayout;
    QGroupBox* name = frame(this, "Frame1_0", "Patient's Name");
    txtSname = field<QLineEdit>(name, "txtSname", "Last Name ", false);
    txtFname = field<QLineEdit>(name, "txtFname", "First Name  ");
    txtMname = field<QLineEdit>(name, "txtMname", "Middle Name ");
    QGroupBox* hospital = frame(this, "Frame1_4", "Hospital Information");
    txtHospNo = field<QLineEdit>(hospital, "txtHospNo", "Hospital No.");
    txtAdmNo = field<QLineEdit>(hospital, "txtAdmNo", "Admission No.");
    txtAdmDate = field<QLineEdit>(hospital, "txtAdmDate", "Admission Date");
    txtRoomNo = field<QLineEdit>(hospital, "txtRoomNo", "Room No.");
    txtDoctor = field<QLineEdit>(hospital, "txtDoctor", "Attending Doctor");
    top->addWidget(name);
    top->addWidget(hospital);
    layout->addLayout(top);
    QGroupBox* notice = frame(this, "Frame2", "Notice Information");
    txtNoticeDate = field<QLineEdit>(notice, "txtNoticeDate", "Notice Date/Time ");
    txtOrderDate = field<QLineEdit>(notice, "txtOrderDate", "Order Date/Time ");
    txtDischargeNurse = field<QLineEdit>(notice, "txtDischargeNurse", "Discharge Nurse");
    txtRemarks = field<QPlainTextEdit>(notice, "txtRemarks", "Remarks");
    txtRemarks->setFixedHeight(twips(600));
    layout->addWidget(notice);
    QGroupBox* clearing = frame(this, "Frame3", "Clearing Information");
    txtClearedBy = field<QLineEdit>(clearing, "txtClearedBy", "Cleared by:");
    txtClearDate = field<QLineEdit>(clearing, "txtClearDate", "Cleared Date:");
    txtClearRemarks = field<QPlainTextEdit>(clearing, "txtClearRemarks", "Remarks", false);
    txtClearRemarks->setFixedHeight(twips(700));
    layout->addWidget(clearing);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdIgnore = new QPushButton(QStringLiteral("&Ignore"), this);
    cmdIgnore->setObjectName(QStringLiteral("cmdIgnore"));
    for (QPushButton* b : {cmdSave, cmdIgnore}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(cmdSave, &QPushButton::clicked, this, &frmClearPatient::cmdSave_Click);
    connect(cmdIgnore, &QPushButton::clicked, this, &QDialog::reject);
}

void frmClearPatient::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Load();
}

void frmClearPatient::Form_Load() {
    reportAndEnd(QStringLiteral("prjTablora.frmClearPatient.Form_Load"), [this](ErrorScope& scope) {
        scope.line(100);
        Recordset rs = db().call(QStringLiteral("Pharma_LoadDischargeNoticePatient"), {IDNum, QStringLiteral("PH")});
        scope.line(102);
        // Without a notice there is nothing to clear.
        cmdSave->setEnabled(!rs.eof());
        if (!rs.eof()) {
            txtSname->setText(rs.text(QStringLiteral("LastName")));
            txtFname->setText(rs.text(QStringLiteral("FirstName")));
            txtMname->setText(rs.text(QStringLiteral("MiddleName")));
            txtHospNo->setText(rs.text(QStringLiteral("HospNum")));
            txtAdmNo->setText(rs.text(QStringLiteral("IDNum")));
            txtAdmDate->setText(generalDate(rs.value(QStringLiteral("AdmDate"))));
            txtRoomNo->setText(rs.text(QStringLiteral("RoomID")));
            txtDoctor->setText(rs.text(QStringLiteral("Doctor")));
            txtNoticeDate->setText(generalDate(rs.value(QStringLiteral("NoticeDate"))));
            txtOrderDate->setText(generalDate(rs.value(QStringLiteral("OrderedDate"))));
            txtDischargeNurse->setText(rs.text(QStringLiteral("DischargeNurse")));
            txtRemarks->setPlainText(rs.text(QStringLiteral("Remarks")));
            const bool cleared = dateSet(rs.value(QStringLiteral("ClearDate")));
            txtClearedBy->setText(rs.value(QStringLiteral("UserID")).isNull()
                                      ? QStringLiteral("(") + gUserCode + QStringLiteral(") ") + gUserName
                                      : rs.text(QStringLiteral("UserID")));
            txtClearDate->setText(cleared ? generalDate(rs.value(QStringLiteral("ClearDate")))
                                          : QStringLiteral("For clearing"));
            if (cleared) {
                txtClearRemarks->setPlainText(rs.text(QStringLiteral("ClearRemarks")));
                txtClearRemarks->setReadOnly(true);
                cmdSave->setEnabled(false);
                cmdIgnore->setText(QStringLiteral("&Close"));
            }
        }
        scope.line(104);
        if (m_announcer.merlin) m_announcer.merlin->Hide();
        if (m_announcer.merlinRepeat) m_announcer.merlinRepeat->stop();
        if (m_announcer.notice) m_announcer.notice->stop();
    });
}

// Another workstation may have cleared the notice while this window was open.
bool frmClearPatient::clearedElsewhere() const {
    Recordset rs = db().call(QStringLiteral("Pharma_LoadDischargeNoticePatient"), {IDNum, QStringLiteral("PH")});
    return !rs.eof() && dateSet(rs.value(QStringLiteral("ClearDate")));
}

namespace {
Refusal alreadyCleared() {
    return Refusal(
        QStringLiteral("This patient has already been cleared for discharge at another workstation. "
                       "Your clearance was not saved."));
}
}  // namespace

DocumentChecks frmClearPatient::loadChecks() const {
    const QString admission = txtAdmNo->text();
    return {[this] { return clearedElsewhere() ? alreadyCleared() : Refusal(); },
            [admission] {
                return clsPatient().checkPatientCMPendingRequest(admission)
                           ? Refusal(QStringLiteral("Patient has pending credit memo request."))
                           : Refusal();
            },
            [admission] { return withPendingRequests(admission); }};
}

// The checks again under the unit of work; the notice's row count decides,
// as two workstations may clear it at once.
PostingSteps frmClearPatient::clearance() const {
    PostingSteps steps;
    // On the server a second clearance of the notice waits here, then finds it cleared.
    steps.lock = [this] {
        db().openHeld(QStringLiteral("SELECT NoticeID FROM ") +
                          heldTable(QStringLiteral("STATION..tbNurseDischargeNotice")) +
                          QStringLiteral(" WHERE IDNum = CAST(? AS VARCHAR(100)) AND RevenueID = 'PH'"),
                      {txtAdmNo->text()});
    };
    steps.loadChecks = loadChecks();
    steps.post = [this] {
        Recordset answer = db().call(
            QStringLiteral("Pharma_ClearPatientForDischarge"),
            {txtAdmNo->text(), QStringLiteral("PH"), gUserCode, txtClearRemarks->toPlainText()});
        const bool cleared = !answer.hasField(QStringLiteral("Cleared")) ||
                             answer.value(QStringLiteral("Cleared")).toInt() > 0;
        return cleared ? Refusal() : alreadyCleared();
    };
    return steps;
}

void frmClearPatient::cmdSave_Click() {
    runSave(QStringLiteral("prjTablora.frmClearPatient.cmdSave_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        if (!cmdSave->isEnabled()) return;
        if (!acceptTypedText(
                txtClearRemarks, QStringLiteral("remarks"),
                columnWidth(QStringLiteral("STATION..tbNurseDischargeNotice"), QStringLiteral("ClearRemarks")))) {
            txtClearRemarks->setFocus();
            return;
        }
        scope.line(102);
        PostingResult result = PostingResult::Refused;
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            struct Restore {
                ~Restore() { QApplication::restoreOverrideCursor(); }
            } restore;
            result = runPosting(clearance());
        }
        // A refused clearance shows the notice as it stands now, cleared elsewhere or still open.
        if (result == PostingResult::Refused) {
            Form_Load();
            return;
        }
        scope.line(104);
        Prompt::message(QStringLiteral("Patient has been cleared for discharge."), QStringLiteral("Tablora"),
                        Prompt::Icon::Information);
        accept();
    });
}

void frmClearPatient::done(int result) {
    QDialog::done(result);
    if (m_announcer.merlinRepeat) m_announcer.merlinRepeat->start();
    if (m_announcer.notice) m_announcer.notice->start();
}

}  // namespace tablora
