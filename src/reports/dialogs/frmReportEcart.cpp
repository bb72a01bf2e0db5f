#include "reports/dialogs/frmReportEcart.h"
#include "platform/Prompt.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/frmView.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tablora {

namespace {
const char* const kTypes[] = {"ALL", "IPD", "OPD"};
}

frmReportEcart::frmReportEcart(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmReportEcart"));
    setWindowTitle(QStringLiteral("E-Cart Income Report"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const QDate today = QDate::currentDate();
    dpStartDate = reportDatePicker(this, QStringLiteral("dpStartDate"), today, false);
    dpEndDate = reportDatePicker(this, QStringLiteral("dpEndDate"), today, false);
    auto* types = new QGroupBox(this);
    auto* typeLayout = new QHBoxLayout(types);
    for (int i = 0; i < 3; ++i) {
        optPType[i] = new QRadioButton(QLatin1String(kTypes[i]), types);
        optPType[i]->setObjectName(QStringLiteral("optPType_%1").arg(i));
        typeLayout->addWidget(optPType[i]);
    }
    optPType[0]->setChecked(true);
    cmdGenerate = new QPushButton(QStringLiteral("&Generate Report"), this);
    cmdGenerate->setObjectName(QStringLiteral("cmdGenerate"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(reportCaption(this, QStringLiteral("Start Date :"), dpStartDate), 0, 0);
    grid->addWidget(dpStartDate, 0, 1);
    grid->addWidget(reportCaption(this, QStringLiteral("End Date :"), dpEndDate), 1, 0);
    grid->addWidget(dpEndDate, 1, 1);
    grid->addWidget(types, 2, 0, 1, 2);
    grid->addWidget(cmdGenerate, 3, 0);
    grid->addWidget(cmdClose, 3, 1);
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

bool frmReportEcart::open(const QMap<QString, QString>& settings) {
    frmReportEcart dialog;
    dialog.ReportType = openerReportType(settings);
    Prompt::exec(&dialog);
    return false;
}

void frmReportEcart::cmdGenerate_Click() {
    frmView& view = frmView::instance();
    for (int i = 0; i < 3; ++i)
        if (optPType[i]->isChecked()) view.PatientType = QLatin1String(kTypes[i]);
    view.StartDate = reportDateText(dpStartDate->date());
    view.EndDate = reportDateText(dpEndDate->date());
    view.WhatReport = 80;
    showReportWindow();
}

}  // namespace tablora
