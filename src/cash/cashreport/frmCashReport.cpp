#include "cash/cashreport/frmCashReport.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/DateBox.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "platform/WindowFont.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/frmView.h"
#include "suite/SessionLogin.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tablora {

qint16 frmCashReport::ReportType = 0;
const ClearedWithRun g_typeCleared([] { frmCashReport::ReportType = 0; });

frmCashReport::frmCashReport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCashReport"));
    setFont(windowFont());
    setWindowTitle(ReportType == 1 ? QStringLiteral("Daily Income Report")
                                   : QStringLiteral("Cash Daily Income Report"));
    optCurrent = new QRadioButton(QStringLiteral("Current Encoder"), this);
    optAll = new QRadioButton(QStringLiteral("All"), this);
    optCurrent->setChecked(true);
    const QDate today = db().serverNow().date();
    dpReportDate = new DateBox(this);
    dpReportDate->setObjectName(QStringLiteral("dpReportDate"));
    dpReportDate->setMaximumDate(today);
    dpReportDate->setDate(today);
    cmdGenerate = new QPushButton(QStringLiteral("&Generate Report"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    auto* label = new QLabel(QStringLiteral("&Report Date"), this);
    label->setBuddy(dpReportDate);
    auto* grid = new QGridLayout(this);
    grid->addWidget(optCurrent, 0, 0);
    grid->addWidget(optAll, 0, 1);
    grid->addWidget(label, 1, 0);
    grid->addWidget(dpReportDate, 1, 1);
    grid->addWidget(cmdGenerate, 2, 0);
    grid->addWidget(cmdClose, 2, 1);
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

bool frmCashReport::open(const QMap<QString, QString>& properties) {
    if (properties.contains(QStringLiteral("ReportType")))
        ReportType = qint16(properties.value(QStringLiteral("ReportType")).toInt());
    frmCashReport window;
    Prompt::exec(&window);
    return true;
}

void frmCashReport::cmdGenerate_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmCashReport.cmdGenerate_Click"), [this](ErrorScope& s) {
        s.line(100);
        if (ReportType != 1) return;
        const QDate day = dpReportDate->date();
        const bool all = optAll->isChecked();
        if (!all) QApplication::setOverrideCursor(Qt::WaitCursor);
        // The table is the hospital's, one for all workstations. Emptied and
        // refilled in one unit of work: on the server the rows this run removes
        // and adds stay locked until it ends, so another workstation's run
        // waits and then replaces them whole. The report itself reads the
        // posted lines, never this table.
        const bool made = keepOwnWorkOnFailure(QStringLiteral("The cash report was not made."), [&] {
            db().shadowWorkTable(QStringLiteral("Pharma_IncomeCash"));
            UnitOfWork work(db());
            db().execute(QStringLiteral("DELETE FROM Pharma_IncomeCash"));
            if (all)
                db().call(QStringLiteral("Pharma_CashDailyReportLoad"), {day});
            else
                db().call(QStringLiteral("Pharma_CashDailyReportLoadUserid"), {day, gCurrentUser->EmployeeCode});
            work.commit();
        });
        if (!made) {
            if (!all) QApplication::restoreOverrideCursor();
            return;
        }
        s.line(102);
        frmView& view = frmView::instance();
        view.ReportDate = day;
        view.StartDate = reportDateText(day);
        view.EndDate = reportDateText(day);
        view.WhatReport = all ? 29 : 30;
        Prompt::exec(&view);
        if (!all) QApplication::restoreOverrideCursor();
    });
}

}  // namespace tablora
