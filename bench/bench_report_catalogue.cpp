// Every report of the catalogue, and the employee medicines report, on a large hospital's data folder
// (LargeHospital.h): each opened as the report window opens it (its inputs set as its dialog sets them, then
// the window shown through the prompt seam), over a day, a month and a year of the card, and the same month
// on a copy holding a tenth of the card's history. Each opening runs in a process of its own, so its peak
// memory is its own. A line per report gives the rows, the processor time of the query and of the rest of
// the opening (the query timed again on its own after the window showed) and the peak memory of each
// period (an opening of less than two seconds the least of five, the month's on the two cards taken in turn); the last
// line the slowest month and the largest ratio of the month on the whole card to the month on the tenth. Goals: every
// month within 1.5 s of processor time, every day within 0.3 s, the ratio within 1.5x, and a year's listing (code 20)
// within the memory it took before.
//
//   bench_report_catalogue [--data FOLDER] [--codes 20,98,emp] [--limit SECONDS]
// --data keeps the hospital's folders there for the next run (made when missing); --limit ends an opening
// that runs longer (300 s unless given).
#include "LargeHospital.h"
#include "ProcessorClock.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Prompt.h"
#include "reports/dialogs/frmEmployeeReport.h"
#include "reports/dialogs/frmReportsRange.h"
#include "reports/engine/ReportCatalogue.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportViewerWindow.h"
#include "reports/engine/frmView.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"
#include "support/SourcePaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

using namespace tablora;
using namespace tablora::bench;

namespace {

constexpr double kMonthGoalS = 1.5, kDayGoalS = 0.3, kHistoryGoal = 1.5;
// Up to a little beyond the month's goal: an opening that might meet it is not judged by one run.
constexpr double kShortMs = 2000;
constexpr int kRounds = 5;
// Code 20's year before the reports read only their period: its peak, which a year's listing may not pass.
constexpr double kYearListingGoalMb = 481;
// The employee medicines report has no catalogue code; its line says "emp".
constexpr qint16 kEmployeeReport = 0;
constexpr qint16 kPrescription = 79;
const char* const kFolders[] = {"whole", "tenth"};

enum class Period { Day, Month, Year };
const char* const kPeriods[] = {"day", "month", "year"};

// The process's peak resident memory so far, in MB.
double peakMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QRegularExpression hwm(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
    const auto m = hwm.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() / 1024 : 0;
}

QString shown(const QDate& day) { return day.toString(QStringLiteral("MM/dd/yyyy")); }

std::pair<QDate, QDate> periodOf(Period p) {
    switch (p) {
    case Period::Day: return {kReportDay, kReportDay};
    case Period::Month: return {kMonthStart, kHistoryEnd};
    case Period::Year: return {kYearStart, kHistoryEnd};
    }
    return {};
}

// The inputs the report dialogs hand the window: the period, every location, shift and dispenser, the card's
// busiest item, the patient of the day's first ward issue, the sales invoices of the period.
void fillRequest(frmView& view, qint16 code, Period period) {
    const auto [from, to] = periodOf(period);
    Database& d = db();
    view.WhatReport = code;
    view.StartDate = shown(from);
    view.EndDate = shown(to);
    view.ReportDate = kReportDay;
    view.DrugCode = view.ItemID = hospital::itemId(0);
    view.DrugName = d.scalar(QStringLiteral("SELECT ItemName FROM tbInvMaster WHERE ItemID = %1").arg(textKey()),
                             {view.DrugCode})
                        .toString();
    view.OnHand = QStringLiteral("100");
    const QString patient = d.scalar(QStringLiteral("SELECT TOP 1 IdNum FROM tbInvStockCard WHERE TransDate >= ? "
                                                    "AND InOut = 'I' AND SummaryCode = 'PH' ORDER BY TransDate"),
                                     {kReportDay})
                                .toString();
    view.AdmNum = patient;
    view.HospNum = d.scalar(
                        QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = %1").arg(textKey()),
                        {patient})
                       .toString();
    view.PatientName = QStringLiteral("PATIENT");
    const QVariantList bounds{from, to.addDays(1)};
    Recordset invoices = d.open(QStringLiteral("SELECT MIN(SINumber) AS First, MAX(SINumber) AS Last FROM "
                                               "tbInvSalesInvoice WHERE TransDate >= ? AND TransDate < ?"),
                                bounds);
    view.RangeStart = invoices.text(QStringLiteral("First"));
    view.RangeEnd = invoices.text(QStringLiteral("Last"));
    view.vlRefnum = d.scalar(QStringLiteral("SELECT MIN(ORNumber) FROM BILLING..tbCashAssessment WHERE TransDate >= "
                                            "? AND TransDate < ?"),
                             bounds)
                        .toString();
    view.CreditMemo = d.scalar(QStringLiteral("SELECT MIN(CreditMemoNum) FROM tbInvStockCard WHERE SummaryCode = "
                                              "'PC' AND TransDate >= ? AND TransDate < ?"),
                               bounds)
                          .toString();
    view.EmployeeNumber = QStringLiteral("1001");
    view.Station = QStringLiteral("NS00");
    view.ItemClassificationID = QStringLiteral("%");
    view.PatientType = QStringLiteral("ALL");
    view.IN_OR_OUT = 1;
    view.ReportType = code == 56 ? 3 : 1;
}

struct Opened {
    ReportPtr report;
    double cpuMs = 0, wallMs = 0, mb = 0;
};

// Opens the report as its window does and keeps what the window showed.
Opened open(qint16 code, Period period) {
    const auto [from, to] = periodOf(period);
    Opened opened;
    QElapsedTimer wall;
    double start = 0;
    Prompt::queueDialog([&](QDialog* dialog) {
        opened.cpuMs = processCpuMs() - start;
        opened.wallMs = double(wall.elapsed());
        opened.mb = peakMb();
        if (auto* window = qobject_cast<frmView*>(dialog))
            opened.report = window->report();
        else if (auto* viewer = qobject_cast<ReportViewerWindow*>(dialog))
            opened.report = viewer->CRViewer1->report();
    });
    if (code == kEmployeeReport) {
        // Every employee account, in-patients and out-patients.
        frmEmployeeReport dialog;
        dialog.dtpBeginningDate->setDate(from);
        dialog.dtpEndDate->setDate(to);
        dialog.optAll->setChecked(true);
        start = processCpuMs();
        wall.start();
        dialog.optOptions[0]->click();
    } else if (code == 6 || code == 61) {
        // The income summary's dialog rebuilds its table for the period first.
        gClientCode = code == 61 ? QStringLiteral("TRUV") : QString();
        frmReportsRange dialog(1);
        dialog.dpStartDate->setDate(from);
        dialog.dpEndDate->setDate(to);
        start = processCpuMs();
        wall.start();
        dialog.cmdGenerate->click();
    } else {
        frmView& view = frmView::instance();
        fillRequest(view, code, period);
        start = processCpuMs();
        wall.start();
        Prompt::exec(&view);
    }
    return opened;
}

// A child's run: opens one report over one period and prints "rows cpu-ms query-ms wall-ms peak-MB".
int measure(const QString& folder, qint16 code, Period period) {
    test::useSourceReports();
    auto* login = new SessionLogin;
    login->useDatabase(Database::openEmbedded(folder, false));
    gCurrentUser = login;
    gUserCode = QStringLiteral("1001");
    // What the program did before its first report (its fonts, its windows' styles) is not the report's: the
    // prescription, which reads no table, is opened first.
    if (!open(kPrescription, period).report) return 1;
    const Opened opened = open(code, period);
    if (!opened.report) {
        std::fprintf(stderr, "code %d: no report shown: %s\n", code, qPrintable(Prompt::shownTexts().join(" | ")));
        return 1;
    }
    const double start = processCpuMs();
    const int rows = opened.report->fetch().RecordCount();
    std::printf("%d %.0f %.0f %.0f %.1f\n", rows, opened.cpuMs, processCpuMs() - start, opened.wallMs, opened.mb);
    return 0;
}

struct Figures {
    int rows = 0;
    double cpuMs = 0, queryMs = 0, wallMs = 0, mb = 0;
    bool done = false;
};

Figures run(const QString& folder, qint16 code, Period period, int limitS) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QApplication::applicationFilePath(),
                {QStringLiteral("--open"), folder, QString::number(code), QString::fromLatin1(kPeriods[int(period)])});
    if (!child.waitForFinished(limitS * 1000)) {
        child.kill();
        child.waitForFinished(-1);
        return {};
    }
    const QStringList f = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
    if (child.exitCode() != 0 || f.size() != 5) return {};
    return {f[0].toInt(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(), true};
}

// A short opening is opened four times more and its least processor time kept: on a busy machine a second or
// less moves by half from run to run. The openings of several folders take their rounds in turn, so
// that a ratio of two compares openings the machine's load met alike.
QVector<Figures> best(const QStringList& folders, qint16 code, Period period, int limitS) {
    QVector<Figures> least(folders.size());
    for (int round = 0; round < kRounds; ++round)
        for (qsizetype f = 0; f < folders.size(); ++f) {
            if (round > 0 && (!least[f].done || least[f].cpuMs >= kShortMs)) continue;
            const Figures again = run(folders[f], code, period, limitS);
            if (round == 0 || (again.done && again.cpuMs < least[f].cpuMs)) least[f] = again;
        }
    return least;
}

QString cell(const Figures& f) {
    if (!f.done) return QStringLiteral("%1").arg(QStringLiteral("not done"), -34);
    return QStringLiteral("%1 rows %2+%3 s %4 MB")
        .arg(f.rows, 7)
        .arg(f.queryMs / 1000, 6, 'f', 2)
        .arg(std::max(0.0, f.cpuMs - f.queryMs) / 1000, 5, 'f', 2)
        .arg(f.mb, 4, 'f', 0);
}

// The hospital's two folders in `root`, made unless a run before left them there.
void makeFolders(const QString& root) {
    for (const char* name : kFolders) {
        const QString folder = QDir(root).filePath(QLatin1String(name));
        if (QFile::exists(QDir(folder).filePath(QStringLiteral("made")))) continue;
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QElapsedTimer made;
        made.start();
        makeLargeHospital(folder, qstrcmp(name, "tenth") == 0 ? kShortHistoryLines : 0);
        QFile stamp(QDir(folder).filePath(QStringLiteral("made")));
        stamp.open(QIODevice::WriteOnly);
        std::printf("the %s card's folder made in %.1f s\n", name, made.elapsed() / 1000.0);
    }
}

QVector<qint16> chosenCodes(const QString& list) {
    QVector<qint16> codes;
    if (list.isEmpty()) return catalogueCodes() << kEmployeeReport;
    for (const QString& c : list.split(u','))
        codes << (c == QLatin1String("emp") ? kEmployeeReport : qint16(c.toInt()));
    return codes;
}

QString codeName(qint16 code) { return code == kEmployeeReport ? QStringLiteral("emp") : QString::number(code); }

}  // namespace

int main(int argc, char** argv) {
    // The run's settings, documents and the hospital's folders stay apart from the user's.
    test::keepDataApart();
    QApplication app(argc, argv);
    test::keepFoldersApart(QStringLiteral("TabloraBench"));
    const QStringList args = QApplication::arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--open")) {
        const int period = int(std::find(std::begin(kPeriods), std::end(kPeriods), args[4]) - std::begin(kPeriods));
        return measure(args[2], qint16(args[3].toInt()), Period(period));
    }
    const auto option = [&](const char* name) {
        const int i = int(args.indexOf(QLatin1String(name)));
        return i > 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    QTemporaryDir temporary;
    const QString root = option("--data").isEmpty() ? temporary.path() : option("--data");
    const int limitS = option("--limit").isEmpty() ? 300 : option("--limit").toInt();
    makeFolders(root);
    const QString whole = QDir(root).filePath(QLatin1String(kFolders[0]));
    const QString tenth = QDir(root).filePath(QLatin1String(kFolders[1]));

    std::printf(
        "processor time of the query + the rest of the opening; peak memory. Periods: day %s, month %s to "
        "%s, year %s to %s\n",
        qPrintable(shown(kReportDay)), qPrintable(shown(kMonthStart)), qPrintable(shown(kHistoryEnd)),
        qPrintable(shown(kYearStart)), qPrintable(shown(kHistoryEnd)));
    std::optional<std::pair<double, qint16>> slowestMonth, largestRatio;
    QStringList slowDays, slowMonths, steepHistory;
    double yearListingMb = 0;
    for (qint16 code : chosenCodes(option("--codes"))) {
        const Figures day = best({whole}, code, Period::Day, limitS).front();
        const QVector<Figures> months = best({whole, tenth}, code, Period::Month, limitS);
        const Figures &month = months.front(), &shortMonth = months.back();
        const Figures year = run(whole, code, Period::Year, limitS);
        const double ratio = month.done && shortMonth.done ? month.cpuMs / std::max(1.0, shortMonth.cpuMs) : 0;
        std::printf("%4s day %s | month %s | year %s | month on a tenth %s | %5.2fx\n", qPrintable(codeName(code)),
                    qPrintable(cell(day)), qPrintable(cell(month)), qPrintable(cell(year)),
                    qPrintable(cell(shortMonth)), ratio);
        std::fflush(stdout);
        const double monthS = month.done ? month.cpuMs / 1000 : limitS;
        if (!slowestMonth || monthS > slowestMonth->first) slowestMonth = {{monthS, code}};
        const double history = month.done && shortMonth.done ? ratio : 99;
        if (!largestRatio || history > largestRatio->first) largestRatio = {{history, code}};
        if (!day.done || day.cpuMs > kDayGoalS * 1000) slowDays << codeName(code);
        if (monthS > kMonthGoalS) slowMonths << codeName(code);
        if (history > kHistoryGoal) steepHistory << codeName(code);
        if (code == 20) yearListingMb = year.mb;
    }
    const auto verdict = [](const QStringList& missed) {
        return missed.isEmpty() ? QStringLiteral("met") : QStringLiteral("MISSED by ") + missed.join(u',');
    };
    std::printf("goal: every day within %.1f s: %s\n", kDayGoalS, qPrintable(verdict(slowDays)));
    std::printf("goal: every month within %.1f s: %s\n", kMonthGoalS, qPrintable(verdict(slowMonths)));
    std::printf("goal: the month on the whole card within %.1fx the month on a tenth: %s\n", kHistoryGoal,
                qPrintable(verdict(steepHistory)));
    if (kYearListingGoalMb > 0 && yearListingMb > 0)
        std::printf("goal: a year's listing (code 20) within %.0f MB: %.0f MB, %s\n", kYearListingGoalMb, yearListingMb,
                    yearListingMb <= kYearListingGoalMb ? "met" : "MISSED");
    if (!slowestMonth) return 1;
    std::printf("month max %.2f s (code %s); history max %.2fx\n", slowestMonth->first,
                qPrintable(codeName(slowestMonth->second)), largestRatio->first);
    const bool met = slowDays.isEmpty() && slowMonths.isEmpty() && steepHistory.isEmpty() &&
                     (kYearListingGoalMb <= 0 || yearListingMb <= kYearListingGoalMb);
    return met ? 0 : 1;
}
