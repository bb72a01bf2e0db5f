/*
 * Collects a period and optional filters, turns the opener's selector into a report code, and
 * passes everything to the shared frmView. Selector 1 takes a longer path: it first rebuilds the
 * income summary work table inside a unit of work, and shows the report only if that succeeded.
 * The other selectors go straight from reportCode to ViewReport. The dialog runs either modally or
 * as a single modeless window that is reused while open. Controls that only some reports need are
 * created hidden, so the code that reads them must cope with boxes the user never saw.
 */
#include "reports/dialogs/frmReportsRange.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/TaskProgress.h"
#include "reports/dialogs/IncomeSummary.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/ReportReading.h"
#include "reports/engine/frmView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace tablora {

namespace {

// The income summary's report by site: the work table is rebuilt alike everywhere.
int incomeSummaryCode(const QString& site) {
    // Two sites use report 61 for the income summary and the rest use 6. Both the location box and
    // the final ViewReport call take the code from here, so they cannot disagree.
    return site == QLatin1String("TRUV") || site == QLatin1String("NAZET") ? 61 : 6;
}

// Plain codes by selector; the shift and summary boxes pick another for 8 to 12.
int plainCode(int reportType) {
    static const QMap<int, int> codes{{2, 25},  {3, 26},  {4, 31},  {5, 33},  {6, 34},  {7, 35},
                                      {13, 47}, {14, 65}, {15, 66}, {16, 67}, {17, 68}, {18, 69},
                                      {19, 70}, {20, 71}, {21, 73}, {22, 78}, {23, 96}, {24, 97}};
    if (codes.contains(reportType)) return codes.value(reportType);
    // From 26 upward an unlisted selector is its own report code, so 30 gives 30. An unlisted one
    // below that gives 0, as 1 and 25 do, which cmdGenerate_Click takes as nothing to show.
    return reportType >= 26 ? reportType : 0;
}

// Holds the one modeless dialog. The window deletes itself on closing and QPointer then turns null
// by itself, so the next open builds a new one instead of touching a destroyed object.
QPointer<frmReportsRange>& modelessInstance() {
    static QPointer<frmReportsRange> open;
    return open;
}

}  // namespace

// ReportType is set in the initialiser list because Form_Load reads it, and buildLayout must run
// first because Form_Load fills and hides the controls it creates.
frmReportsRange::frmReportsRange(int reportType, QWidget* parent) : QDialog(parent), ReportType(reportType) {
    setObjectName(QStringLiteral("frmReportsRange"));
    setWindowTitle(QStringLiteral("Reports"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    buildLayout();
    Form_Load();
}

bool frmReportsRange::open(const QMap<QString, QString>& settings) {
    if (openerWantsModeless(settings)) {
        QPointer<frmReportsRange>& open = modelessInstance();
        if (!open) {
            open = new frmReportsRange(openerReportType(settings));
            open->setAttribute(Qt::WA_DeleteOnClose);
        }
        // A window that is still open may have been opened under another selector, so the selector
        // is replaced and the location box decided again before the new settings are applied.
        open->ReportType = openerReportType(settings);
        open->showLocationBox();
        applyControlSettings(open, settings);
        open->show();
        open->raise();
        return false;
    }
    // The modal dialog lives on the stack and goes when this call returns, so it must not be given
    // the delete-on-close attribute used above.
    frmReportsRange dialog(openerReportType(settings));
    applyControlSettings(&dialog, settings);
    Prompt::exec(&dialog);
    return false;
}

void frmReportsRange::buildLayout() {
    const QDate today = QDate::currentDate();
    dpStartDate = reportDatePicker(this, QStringLiteral("dpStartDate"), today, true);
    dpEndDate = reportDatePicker(this, QStringLiteral("dpEndDate"), today, true);
    chkShift = new QCheckBox(QStringLiteral("PER SHIFT"), this);
    chkShift->setObjectName(QStringLiteral("chkShift"));
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setEnabled(false);
    cboShift = new QComboBox(Frame1);
    cboShift->setObjectName(QStringLiteral("cboShift"));
    cboShift->setEditable(true);
    auto* shiftLayout = new QHBoxLayout(Frame1);
    shiftLayout->addWidget(reportCaption(Frame1, QStringLiteral("&Shift"), cboShift));
    shiftLayout->addWidget(cboShift);
    chkSummary = new QCheckBox(QStringLiteral("Summary"), this);
    chkSummary->setObjectName(QStringLiteral("chkSummary"));
    // Hidden controls such as this one stay in the layout and keep their state. An unticked
    // summary box therefore reads as "no summary" in cmdGenerate_Click.
    chkSummary->hide();
    chkType = new QCheckBox(QStringLiteral("New Format"), this);
    chkType->setObjectName(QStringLiteral("chkType"));
    // Ticked by default, and the tick holds while the box is hidden, so ViewReport passes 1 unless
    // the user clears it.
    chkType->setChecked(true);
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    optIPD = new QRadioButton(QStringLiteral("IPD"), Frame2);
    optIPD->setObjectName(QStringLiteral("optIPD"));
    optIPD->setChecked(true);
    optOPD = new QRadioButton(QStringLiteral("OPD"), Frame2);
    optOPD->setObjectName(QStringLiteral("optOPD"));
    auto* patientLayout = new QHBoxLayout(Frame2);
    patientLayout->addWidget(optIPD);
    patientLayout->addWidget(optOPD);
    Frame2->hide();
    fraDispenser = new QGroupBox(QStringLiteral("Dispenser"), this);
    fraDispenser->setObjectName(QStringLiteral("fraDispenser"));
    cboDispenser = new QComboBox(fraDispenser);
    cboDispenser->setObjectName(QStringLiteral("cboDispenser"));
    (new QHBoxLayout(fraDispenser))->addWidget(cboDispenser);
    fraDispenser->hide();
    lblClassification = new QLabel(QStringLiteral("CLASSIFICATION"), this);
    lblClassification->setObjectName(QStringLiteral("lblClassification"));
    lblClassification->setStyleSheet(QStringLiteral("color: red;"));
    cboClass = new QComboBox(this);
    cboClass->setObjectName(QStringLiteral("cboClass"));
    chkClass = new QCheckBox(QStringLiteral("All Classifications"), this);
    chkClass->setObjectName(QStringLiteral("chkClass"));
    for (QWidget* w :
         {static_cast<QWidget*>(lblClassification), static_cast<QWidget*>(cboClass), static_cast<QWidget*>(chkClass)})
        w->hide();
    cmdGenerate = new QPushButton(QStringLiteral("&Generate Report"), this);
    cmdGenerate->setObjectName(QStringLiteral("cmdGenerate"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(reportCaption(this, QStringLiteral("Starting Date"), dpStartDate), 0, 0);
    grid->addWidget(dpStartDate, 0, 1);
    grid->addWidget(reportCaption(this, QStringLiteral("Ending Date"), dpEndDate), 1, 0);
    grid->addWidget(dpEndDate, 1, 1);
    grid->addWidget(chkShift, 2, 0);
    grid->addWidget(Frame1, 2, 1);
    grid->addWidget(chkSummary, 3, 0);
    grid->addWidget(chkType, 3, 1);
    grid->addWidget(Frame2, 4, 0, 1, 2);
    grid->addWidget(fraDispenser, 5, 0, 1, 2);
    grid->addWidget(lblClassification, 6, 0);
    grid->addWidget(cboClass, 6, 1);
    grid->addWidget(chkClass, 7, 1);
    cboLocation = addIncomeLocation(grid, 8, this);
    grid->addWidget(cmdGenerate, 9, 0);
    grid->addWidget(cmdClose, 9, 1);

    connect(chkShift, &QCheckBox::toggled, Frame1, &QWidget::setEnabled);
    // Disabling the list is how this tick reaches ViewReport, which uses the chosen class only
    // while the list is enabled. The selection survives, and counts again once the tick is
    // removed.
    connect(chkClass, &QCheckBox::toggled, this, [this](bool all) { cboClass->setEnabled(!all); });
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

// Runs once per window, after the layout exists. It sets what depends on the selector and the
// site, and loads the lists from the database. The "New Format" box stays hidden except for
// selector 1.
void frmReportsRange::Form_Load() {
    chkType->hide();
    if (ReportType == 1) {
        setWindowTitle(QStringLiteral("Income Summary Report"));
        chkType->show();
    } else if (ReportType == 17) {
        Frame1->show();
        setWindowTitle(QStringLiteral("Income Report"));
    }
    cboShift->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    cboShift->setCurrentIndex(-1);
    LoadClassification();
    LoadDispensers();
    showLocationBox();
    if (gClientCode == QLatin1String("LOBIX"))
        for (QWidget* w : {static_cast<QWidget*>(lblClassification), static_cast<QWidget*>(cboClass),
                           static_cast<QWidget*>(chkClass)})
            w->show();
}

void frmReportsRange::showLocationBox() {
    // Selector 1 is handled apart because reportCode has no entry for it and would return 0. The
    // other selectors are judged by their plain code, without summary or shift.
    showIncomeLocation(cboLocation,
                       ReportType == 1 ? incomeSummaryCode(gClientCode) : reportCode(ReportType, false, false));
}

void frmReportsRange::LoadClassification() {
    // Rows with a null Status drop out together with the inactive ones, since NOT applied to an
    // unknown comparison is still unknown in SQL. Rows without an ID are left out because an empty
    // ID is read later as "no class chosen".
    Recordset rs = db().open(QStringLiteral(
        "Select isnull(ItemClassificationName,'') as ItemClassificationName, isnull(itemClassificationid,'') as "
        "ItemClassificationID FROM tbInvClassification Where not Status = 'I' and isnull(itemclassificationid,'') <> "
        "'' "
        "Order by ItemClassificationID"));
    cboClass->clear();
    for (; !rs.eof(); rs.MoveNext())
        cboClass->addItem(rs.text(QStringLiteral("ItemClassificationName")),
                          rs.text(QStringLiteral("ItemClassificationID")));
    // Adding items to an empty list selects the first one, so the selection is cleared. Otherwise
    // the report would be narrowed to a class nobody picked.
    cboClass->setCurrentIndex(-1);
}

void frmReportsRange::LoadDispensers() {
    Recordset rs = db().open(QStringLiteral(
        "SELECT LastName, FirstName, MiddleName, EmployeeID FROM PASSWORD..tbPasswordMaster WHERE EmployeeID IN ("
        "SELECT EmployeeID FROM PASSWORD..tbPasswordMain WHERE DepartmentID IN ('00', '15'))"));
    QVector<QPair<QString, QString>> people;
    for (; !rs.eof(); rs.MoveNext())
        people.append({rs.text(QStringLiteral("LastName")) + QStringLiteral(", ") +
                           rs.text(QStringLiteral("FirstName")) + u' ' + rs.text(QStringLiteral("MiddleName")),
                       rs.text(QStringLiteral("EmployeeID"))});
    // Pairs compare by name first and then by EmployeeID, so people with the same name keep a
    // steady order.
    std::sort(people.begin(), people.end());
    cboDispenser->clear();
    // Added after the sort so that it stays on top. Its empty data is what ViewReport passes on
    // for everyone.
    cboDispenser->addItem(QStringLiteral("(ALL USERS)"), QString());
    for (const auto& [name, id] : people) cboDispenser->addItem(name, id);
    cboDispenser->setCurrentIndex(0);
}

// Summary matters only for selector 8, where it wins over the shift: both ticked give 48, shift
// alone 38, neither 29. Selectors 9 to 12 look at the shift alone, so 9 gives 40 or 39. The rest
// ignore both boxes.
int frmReportsRange::reportCode(int reportType, bool summary, bool perShift) {
    switch (reportType) {
    case 8: return summary ? 48 : perShift ? 38 : 29;
    case 9: return perShift ? 40 : 39;
    case 10: return perShift ? 42 : 41;
    case 11: return perShift ? 44 : 43;
    case 12: return perShift ? 46 : 45;
    default: return plainCode(reportType);
    }
}

QString frmReportsRange::classificationTag() const {
    return cboClass->currentIndex() < 0 ? QString() : cboClass->currentData().toString();
}

// frmView is shared between dialogs, so each filter is written on every call, including the empty
// ones. That keeps a value from an earlier report out of this one. The window is opened last, when
// the fields are complete.
void frmReportsRange::ViewReport(int code) {
    frmView& view = frmView::instance();
    view.StartDate = reportDateText(dpStartDate->date());
    view.EndDate = reportDateText(dpEndDate->date());
    view.ReportType = chkType->isChecked() ? 1 : 0;
    // A shift counts only when the user asked for one.
    view.Shift = chkShift->isChecked() ? cboShift->currentText() : QString();
    view.IN_OR_OUT = optIPD->isChecked() ? 1 : 0;
    // "All Classifications" is the one way to ask for every class; an unchosen list asks for every class too.
    view.ItemClassificationID = QStringLiteral("%");
    if (cboClass->isEnabled() && !classificationTag().isEmpty()) view.ItemClassificationID = classificationTag();
    // isVisibleTo asks whether the frame would show whenever this dialog does, so the answer does
    // not depend on the dialog being on screen. With the frame hidden the code is empty, the same
    // as "(ALL USERS)".
    view.DispenserCode = fraDispenser->isVisibleTo(this) ? cboDispenser->currentData().toString() : QString();
    handOverLocation(cboLocation, code);
    view.WhatReport = qint16(code);
    showReportWindow();
}

// A cancelled rebuild rolls back: the table stays as it was.
void frmReportsRange::ViewReportType1() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool made = keepOwnWorkOnFailure(QStringLiteral("The report was not made."), [&] {
        TaskProgress progress(readingLabel(windowTitle(), reportPeriodText(dpStartDate->date(), dpEndDate->date())),
                              TaskProgress::kUncounted);
        // No window opens inside the unit of work.
        progress.showNow();
        readWatched(progress, [&] {
            // The rebuild takes effect only through commit. Leaving the block earlier, by
            // cancelling or by an error, ends the unit of work without it.
            UnitOfWork work(db());
            rebuildIncomeSummary(db(), dpStartDate->date(), dpEndDate->date());
            work.commit();
        });
    });
    // The wait cursor is taken off before the report window opens, so it does not hang over that
    // window. Each override needs its own restore because Qt stacks them.
    QApplication::restoreOverrideCursor();
    if (made) ViewReport(incomeSummaryCode(gClientCode));
}

void frmReportsRange::cmdGenerate_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmReportsRange.cmdGenerate_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        // Selector 1 must branch off here: reportCode would give 0 for it, and the button would do
        // nothing.
        if (ReportType == 1) {
            ViewReportType1();
            return;
        }
        scope.line(102);
        const int code = reportCode(ReportType, chkSummary->isChecked(), chkShift->isChecked());
        if (code) ViewReport(code);
    });
}

}  // namespace tablora
