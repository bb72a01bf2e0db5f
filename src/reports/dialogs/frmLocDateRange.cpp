#include "reports/dialogs/frmLocDateRange.h"
#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Prompt.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/frmView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tablora {

namespace {

void fill(QComboBox* box, Recordset rows) {
    box->clear();
    for (; !rows.eof(); rows.MoveNext()) box->addItem(rows.value(0).toString(), rows.value(1).toString());
    box->setCurrentIndex(-1);
}

QString chosenKey(const QComboBox* box) { return box->currentIndex() < 0 ? QString() : box->currentData().toString(); }

}  // namespace

frmLocDateRange::frmLocDateRange(int reportType, QWidget* parent) : QDialog(parent), ReportType(reportType) {
    setObjectName(QStringLiteral("frmLocDateRange"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    buildLayout();
    const QDate serverDay = GetServerDate().date();
    dpStartdate->setDate(serverDay);
    dpEndDate->setDate(serverDay);
    const bool byLocation = ReportType == 83 || ReportType == 85;
    cbLocation->setEnabled(byLocation);
    if (byLocation) LoadLocationList();
    LoadClassificationList();
}

void frmLocDateRange::buildLayout() {
    FrameLoc = new QFrame(this);
    FrameLoc->setObjectName(QStringLiteral("FrameLoc"));
    Label1 = new QLabel(QStringLiteral("Location:"), FrameLoc);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbLocation = new QComboBox(FrameLoc);
    cbLocation->setObjectName(QStringLiteral("cbLocation"));
    auto* locLayout = new QHBoxLayout(FrameLoc);
    locLayout->addWidget(Label1);
    locLayout->addWidget(cbLocation);
    dpStartdate = reportDatePicker(this, QStringLiteral("dpStartdate"), QDate::currentDate(), false);
    dpEndDate = reportDatePicker(this, QStringLiteral("dpEndDate"), QDate::currentDate(), false);
    dpStartdate->setAccessibleName(QStringLiteral("Starting Date"));
    dpEndDate->setAccessibleName(QStringLiteral("Ending Date"));
    chkClassification = new QCheckBox(QStringLiteral("Filter by Classification"), this);
    chkClassification->setObjectName(QStringLiteral("chkClassification"));
    chkClassification->hide();
    frameClassification = new QFrame(this);
    frameClassification->setObjectName(QStringLiteral("frameClassification"));
    cbClassification = new QComboBox(frameClassification);
    cbClassification->setObjectName(QStringLiteral("cbClassification"));
    auto* classLayout = new QHBoxLayout(frameClassification);
    classLayout->addWidget(new QLabel(QStringLiteral("Classification:"), frameClassification));
    classLayout->addWidget(cbClassification);
    frameClassification->hide();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(FrameLoc, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Date Range:"), this), 1, 0);
    grid->addWidget(dpStartdate, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("to"), this), 1, 2);
    grid->addWidget(dpEndDate, 1, 3);
    grid->addWidget(chkClassification, 2, 0, 1, 4);
    grid->addWidget(frameClassification, 3, 0, 1, 4);
    grid->addWidget(cmdOK, 4, 2);
    grid->addWidget(cmdCancel, 4, 3);
    connect(chkClassification, &QCheckBox::toggled, frameClassification, &QWidget::setEnabled);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
}

bool frmLocDateRange::open(const QMap<QString, QString>& settings) {
    frmLocDateRange dialog(openerReportType(settings));
    applyControlSettings(&dialog, settings);
    Prompt::exec(&dialog);
    return false;
}

void frmLocDateRange::LoadLocationList() {
    fill(cbLocation, db().open(QStringLiteral("Select Location, LocationID from tbinvlocation order by location asc")));
}

void frmLocDateRange::LoadClassificationList() {
    fill(cbClassification,
         db().open(QStringLiteral("Select ItemClassificationName, ItemClassificationID from tbinvclassification "
                                  "where status = 'A' and classificationtype = 'D' order by ItemClassificationName")));
}

void frmLocDateRange::cmdOK_Click() {
    frmView& view = frmView::instance();
    view.ItemClassificationID = chkClassification->isChecked() ? chosenKey(cbClassification) : QStringLiteral("%");
    view.LocationID = gClientCode == QLatin1String("T7QX") ? QStringLiteral("20") : chosenKey(cbLocation);
    view.StartDate = reportDateText(dpStartdate->date());
    view.EndDate = reportDateText(dpEndDate->date());
    view.WhatReport = qint16(ReportType);
    showReportWindow();
}

}  // namespace tablora
