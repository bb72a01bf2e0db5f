#include "reports/dialogs/frmReportDateRange.h"
#include "platform/Prompt.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/frmView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace tablora {

frmReportDateRange::frmReportDateRange(int reportType, QWidget* parent) : QDialog(parent), ReportType(reportType) {
    setObjectName(QStringLiteral("frmReportDateRange"));
    setWindowTitle(QStringLiteral("Date Range"));
    const QDate today = QDate::currentDate();
    dpStartDate = reportDatePicker(this, QStringLiteral("dpStartDate"), today, false);
    dpEndDate = reportDatePicker(this, QStringLiteral("dpEndDate"), today, false);
    chkSummary = new QCheckBox(QStringLiteral("Summary"), this);
    chkSummary->setObjectName(QStringLiteral("chkSummary"));
    chkSummary->setStyleSheet(QStringLiteral("color: red;"));
    cmdGenerate = new QPushButton(QStringLiteral("&Generate Report"), this);
    cmdGenerate->setObjectName(QStringLiteral("cmdGenerate"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(reportCaption(this, QStringLiteral("&Starting Date"), dpStartDate), 0, 0);
    grid->addWidget(dpStartDate, 0, 1);
    grid->addWidget(reportCaption(this, QStringLiteral("&Ending Date"), dpEndDate), 1, 0);
    grid->addWidget(dpEndDate, 1, 1);
    grid->addWidget(chkSummary, 2, 1);
    cboLocation = addIncomeLocation(grid, 3, this);
    grid->addWidget(cmdGenerate, 4, 0);
    grid->addWidget(cmdClose, 4, 1);
    showIncomeLocation(cboLocation, reportCode(ReportType, false));
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

bool frmReportDateRange::open(const QMap<QString, QString>& settings) {
    frmReportDateRange dialog(openerReportType(settings));
    applyControlSettings(&dialog, settings);
    Prompt::exec(&dialog);
    return false;
}

int frmReportDateRange::reportCode(int reportType, bool summary) {
    switch (reportType) {
    case 1: return summary ? 55 : 54;
    case 2: return summary ? 52 : 53;
    case 3: return summary ? 51 : 50;
    case 4: return 62;
    case 5: return 63;
    case 6: return 77;
    default: return 0;
    }
}

void frmReportDateRange::cmdGenerate_Click() {
    const int code = reportCode(ReportType, chkSummary->isChecked());
    if (!code) return;
    frmView& view = frmView::instance();
    view.StartDate = reportDateText(dpStartDate->date());
    view.EndDate = reportDateText(dpEndDate->date());
    view.WhatReport = qint16(code);
    handOverLocation(cboLocation, code);
    showReportWindow();
}

}  // namespace tablora
