/*
 * Asks for one day, and for some reports a shift and a location, then hands them to the shared
 * frmView and opens the report window. One table, keyed by the opener's selector, supplies the
 * window title and the report codes, so the constructor, reportCode and cmdGenerate_Click agree on
 * what a selector means. The opener builds the dialog, applies its control settings over the
 * defaults and runs it modally. Nothing reaches frmView until the generate button is pressed.
 */
#include "reports/dialogs/frmReports.h"
#include "platform/Prompt.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/frmView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tablora {

namespace {

// One row of the selector table. The title points at a string literal, so copies of a row, even
// temporary ones, stay valid.
struct DaySelector {
    const char* title;
    int code;
    int perShiftCode;  // 0: the shift is not consulted
};
// Built once on first use and then only read. A selector missing here gets the title "Reports" and
// code 0, and cmdGenerate_Click ignores it.
const QMap<int, DaySelector>& selectors() {
    static const QMap<int, DaySelector> table{{1, {"Daily Income Report", 4, 34}},
                                              {2, {"Daily Discharge Report", 2, 0}},
                                              {3, {"Patients for Discharge", 14, 0}},
                                              {4, {"OPD Daily Income Report", 5, 36}},
                                              {5, {"Cash Daily Income Report", 8, 0}},
                                              {6, {"Daily Income Report Summarized", 27, 35}},
                                              {7, {"OPD Daily Income Report Summarized", 28, 37}},
                                              {8, {"Reports", 13, 0}},
                                              {9, {"Reports", 23, 0}},
                                              {10, {"Reports", 24, 0}},
                                              {11, {"Reports", 60, 0}},
                                              {12, {"Reports", 64, 64}}};
    return table;
}

}  // namespace

frmReports::frmReports(int reportType, QWidget* parent) : QDialog(parent), ReportType(reportType) {
    setObjectName(QStringLiteral("frmReports"));
    setWindowTitle(QLatin1String(selectors().value(reportType, {"Reports", 0, 0}).title));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    dpReportDate = reportDatePicker(this, QStringLiteral("dpReportDate"), QDate::currentDate(), true);
    chkShift = new QCheckBox(QStringLiteral("PER SHIFT"), this);
    chkShift->setObjectName(QStringLiteral("chkShift"));
    chkShift->setStyleSheet(QStringLiteral("color: darkred;"));
    chkShift->setEnabled(false);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setEnabled(false);
    Label1 = new QLabel(QStringLiteral("&Shift"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboShift = new QComboBox(Frame1);
    cboShift->setObjectName(QStringLiteral("cboShift"));
    cboShift->setEditable(true);
    cboShift->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // No shift is preselected, and the box is editable, so its text may be empty or something
    // other than the three listed values.
    cboShift->setCurrentIndex(-1);
    Label1->setBuddy(cboShift);
    auto* shiftLayout = new QHBoxLayout(Frame1);
    shiftLayout->addWidget(Label1);
    shiftLayout->addWidget(cboShift);
    cmdGenerate = new QPushButton(QStringLiteral("&Generate Report"), this);
    cmdGenerate->setObjectName(QStringLiteral("cmdGenerate"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(reportCaption(this, QStringLiteral("&Report Date"), dpReportDate), 0, 0);
    grid->addWidget(dpReportDate, 0, 1);
    grid->addWidget(chkShift, 1, 0);
    grid->addWidget(Frame1, 1, 1);
    cboLocation = addIncomeLocation(grid, 2, this);
    grid->addWidget(cmdGenerate, 3, 0);
    grid->addWidget(cmdClose, 3, 1);
    showIncomeLocation(cboLocation, reportCode(ReportType, false));

    // Follows the tick itself, so a tick set from code opens the shift frame just as a click does.
    connect(chkShift, &QCheckBox::toggled, Frame1, &QWidget::setEnabled);
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

bool frmReports::open(const QMap<QString, QString>& settings) {
    frmReports dialog(openerReportType(settings));
    applyControlSettings(&dialog, settings);
    Prompt::exec(&dialog);
    return false;
}

int frmReports::reportCode(int reportType, bool perShift) {
    const DaySelector s = selectors().value(reportType, {"", 0, 0});
    // A shift code of 0 falls back to the plain code: selector 1 gives 4, or 34 per shift, while
    // selector 2 gives 2 either way. Selector 12 gives 64 in both cases.
    return perShift && s.perShiftCode ? s.perShiftCode : s.code;
}

void frmReports::cmdGenerate_Click() {
    if (!selectors().contains(ReportType)) return;
    // Selector 12 is run per shift whatever the user ticked, so the shift text is passed on for
    // it.
    if (ReportType == 12) chkShift->setChecked(true);
    const bool perShift = chkShift->isChecked() && selectors().value(ReportType).perShiftCode;
    frmView& view = frmView::instance();
    view.ReportDate = dpReportDate->date();
    if (perShift) view.Shift = cboShift->currentText();
    // The code has to be stored before the next line, which reads it back to decide on the
    // location.
    view.WhatReport = qint16(reportCode(ReportType, perShift));
    handOverLocation(cboLocation, view.WhatReport);
    showReportWindow();
}

}  // namespace tablora
