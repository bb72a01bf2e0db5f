#include "reports/dialogs/frmAuditTrail.h"
#include "app/ActingRights.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/ListGrid.h"
#include "platform/Prompt.h"
#include "platform/TaskProgress.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/ReportReading.h"
#include "reports/engine/ReportService.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {
const QString kModule = QStringLiteral("Pharmacy");
const QString kReportName = QStringLiteral("Audit Trail Logs");

// The supervisor who opened the viewer may have lost the mark since, at another workstation.
bool mayRead(const QWidget* viewer) {
    if (signedInUserHolds(windowRights(viewer))) return true;
    Prompt::message(QStringLiteral("Only a supervisor may read the audit trail."), kProgramTitle,
                    Prompt::Icon::Exclamation);
    return false;
}
}  // namespace

frmAuditTrail::frmAuditTrail(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAuditTrail"));
    setWindowTitle(QStringLiteral("Form1"));
    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    const QDate today = QDate::currentDate();
    txtStartDate = reportDatePicker(this, QStringLiteral("txtStartDate"), today, true);
    txtEndDate = reportDatePicker(this, QStringLiteral("txtEndDate"), today, true);
    cmdShow = new QPushButton(QStringLiteral("Search Logs"), this);
    cmdShow->setObjectName(QStringLiteral("cmdShow"));
    grdList = new ListGrid(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setFiguresShownWhole();
    cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExit = new QPushButton(QStringLiteral("Close"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("User ID"), this), 0, 0);
    grid->addWidget(txtUserID, 0, 1);
    grid->addWidget(reportCaption(this, QStringLiteral("From"), txtStartDate), 0, 2);
    grid->addWidget(txtStartDate, 0, 3);
    grid->addWidget(reportCaption(this, QStringLiteral("To"), txtEndDate), 0, 4);
    grid->addWidget(txtEndDate, 0, 5);
    grid->addWidget(cmdShow, 0, 6);
    grid->addWidget(grdList, 1, 0, 1, 7);
    grid->addWidget(cmdPrint, 2, 5);
    grid->addWidget(cmdExit, 2, 6);

    connect(cmdShow, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);
}

void frmAuditTrail::cmdShow_Click() {
    if (txtUserID->text().isEmpty()) {
        Prompt::message(QStringLiteral("Insert User ID"), kProgramTitle);
        txtUserID->setFocus();
    }
    const QString user = txtUserID->text().trimmed();
    if (user.isEmpty()) return;
    if (!checkReportPeriod(txtStartDate, txtEndDate)) return;
    try {
        if (!mayRead(this)) return;
        // A search cancelled or failed leaves none of another user's or period's lines standing.
        showResultInGrid(grdList, Recordset());
        cmdPrint->setEnabled(false);
        Recordset rows;
        TaskProgress progress(readingLabel(kReportName, reportPeriodText(txtStartDate->date(), txtEndDate->date())),
                              TaskProgress::kUncounted);
        readWatched(progress, [&] {
            rows = db().call(QStringLiteral("sp_Inv_AuditTrailLogs"),
                             {user, txtStartDate->date(), txtEndDate->date(), kModule});
        });
        cmdPrint->setEnabled(!rows.isEmpty());
        showResultInGrid(grdList, rows);
        if (rows.isEmpty()) return;
        grdList->setHeading(0, QStringLiteral("Date"));
        grdList->setHeading(1, QStringLiteral("Remarks"));
        grdList->setColWidth(1, 5000);
        if (grdList->Cols() > 2) grdList->setColWidth(2, 7000);
    } catch (...) {
        Prompt::message(describeCurrentException(), kProgramTitle);
    }
}

void frmAuditTrail::cmdPrint_Click() {
    runShowingError([this] {
        if (!mayRead(this)) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const ReportPtr logs = OpenReportWithParameters(
            ResolveReportPath(QStringLiteral("rptAuditTrail.rpt")),
            {gHospitalName.trimmed(), gHospitalAddress.trimmed(), txtUserID->text().trimmed(),
             reportDateText(txtStartDate->date()), reportDateText(txtEndDate->date()), kModule});
        QApplication::restoreOverrideCursor();
        ShowReport(logs, false, kReportName, false, false);
    });
}

}  // namespace tablora
