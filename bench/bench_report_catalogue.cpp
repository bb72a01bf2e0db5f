// Every report of the catalogue, and the employee medicines report, on a large hospital's data folder
// (LargeHospital.h): each opened as the report window opens it (its inputs set as its dialog sets them, then
// the window shown through the prompt seam), over a day, a month and a year of the card, and the same month
// on a copy holding a tenth of the card's history. Each period's opening runs in a process of its own, so its peak
// memory is its own, and every process of the run on the one core the run started on. A line per report gives the
// rows, the processor time of the query and of the rest of the opening (the query timed again on its own after the
// window showed; a year's opening whole) and the peak memory of each period, the month's query against the bare read
// of the same lines (every column the posted lines carry, read plainly, right after it in the same process), and the
// month on the whole card and on the tenth, opened in turn in one process, and their ratio. An opening too short to
// time is opened again in its process until its openings have taken kTimedMs, the least kept; one of up to two
// seconds is opened in several processes, the least kept. The last lines: the goals (bench/README.md), the run's
// time and the slowest month, the largest ratio to the bare read and the largest ratio of the whole card to the
// tenth.
//
//   bench_report_catalogue [--data FOLDER] [--codes 20,98,emp] [--limit SECONDS]
//   bench_report_catalogue --figures [--data FOLDER] [--codes 20,98,emp]
// --data keeps the hospital's folders there for the next run (made when missing); --limit ends an opening
// that runs longer (300 s unless given). --figures compares, for each report of a day and a month on the whole
// card, what it reads with the posted lines as they were read before each reading worked out only what it names
// (support/PostedLinesReference.h), and prints the first row that differs.
#include "LargeHospital.h"
#include "ProcessorClock.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/PostedLines.h"
#include "platform/Prompt.h"
#include "reports/dialogs/frmEmployeeReport.h"
#include "reports/dialogs/frmReportsRange.h"
#include "reports/engine/ReportCatalogue.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportViewerWindow.h"
#include "reports/engine/frmView.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"
#include "support/PostedLinesReference.h"
#include "support/SourcePaths.h"

#include <sched.h>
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

constexpr double kMonthGoalS = 1.5, kDayGoalS = 0.3, kHistoryGoal = 1.5, kBareGoal = 2.5;
// Up to a little beyond the month's goal: an opening that might meet it is not judged by one run.
constexpr double kShortMs = 2000;
constexpr int kRounds = 3;
// An opening shorter than this is opened again in its process until its openings have taken as long, the least
// kept: on a busy machine a few milliseconds move by half from one opening to the next.
constexpr double kTimedMs = 250;
constexpr int kMostOpenings = 40;
// The month on the two cards is opened in turn in one process until each card's openings have taken this long.
constexpr double kHistoryMs = 600;
constexpr int kHistoryRounds = 3;
// A ratio past the goal is opened again until each card's openings have taken this long: a burst of the machine's
// load that met one card's few openings alone meets it among more.
constexpr double kSteepHistoryMs = 3000;
// The month on the whole card is judged against the month on the tenth as an opening of at least this long: no
// dependence on the history worth the name (a read of the card beyond the period) hides in less.
constexpr double kLeastJudgedMs = 20;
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

// The bare read of a period's posted lines: every column the lines carry, read plainly.
QString bareRead() {
    return QStringLiteral(
               "SELECT s.StockCardID, s.TransDate, s.ItemID, s.RefNum, s.CreditMemoNum, s.IdNum, s.HospNum, "
               "s.LocationID, s.Shift, s.UserID, s.RequestByID, s.RoomID, s.InOut, s.SummaryCode, s.PostOrReturn, "
               "s.DosageID, s.CashName, s.CashDoctor, s.DispenserCode, s.AcctNum, s.Quantity, s.Amount, s.Discount, "
               "s.NetAmount, s.Senior, s.Remark, s.VATExempt, s.DiscountRevenueID FROM INVENTORY..tbInvStockCard s "
               "WHERE %1 AND s.TransDate >= ? AND s.TransDate < ? UNION ALL SELECT NULL, a.TransDate, a.ItemID, "
               "a.ORNumber, a.AdviseNo, 'CASH', 'CASH', NULL, NULL, a.userid, NULL, 'OPD', 'O', 'PC', 2, NULL, "
               "a.Payee, "
               "NULL, NULL, NULL, a.Quantity, a.Amount, a.Discount, NULL, NULL, NULL, a.VATExempt, a.DiscountType "
               "FROM BILLING..tbCashCreditAdvise a WHERE a.TransDate >= ? AND a.TransDate < ?")
        .arg(postedLineCondition(QStringLiteral("s")));
}

// Signs in on a data folder, the program's first report opened there: what the program did before its first
// report (its fonts, its windows' styles) is not the report's. The prescription reads no table.
SessionLogin* signIn(const QString& folder) {
    auto* login = new SessionLogin;
    login->useDatabase(Database::openEmbedded(folder, false));
    gCurrentUser = login;
    gUserCode = QStringLiteral("1001");
    return open(kPrescription, Period::Month).report ? login : nullptr;
}

// A child's run: opens one report over one period and prints "rows cpu-ms query-ms wall-ms peak-MB bare-ms": the
// first opening's wall time and peak memory, the least processor time of its openings, the query's timed again on
// its own (where `query`; else -1) and the bare read's (where `bare`; else -1).
int measure(const QString& folder, qint16 code, Period period, bool query, bool bare) {
    test::useSourceReports();
    if (!signIn(folder)) return 1;
    const Opened opened = open(code, period);
    if (!opened.report) {
        std::fprintf(stderr, "code %d: no report shown: %s\n", code, qPrintable(Prompt::shownTexts().join(" | ")));
        return 1;
    }
    double cpuMs = opened.cpuMs, spent = opened.cpuMs;
    for (int n = 1; spent < kTimedMs && n < kMostOpenings; ++n) {
        const Opened again = open(code, period);
        if (!again.report) return 1;
        cpuMs = std::min(cpuMs, again.cpuMs);
        spent += again.cpuMs;
    }
    int rows = -1;
    double queryMs = -1, bareMs = -1;
    if (query) {
        const double start = processCpuMs();
        rows = opened.report->fetch().RecordCount();
        queryMs = processCpuMs() - start;
    }
    if (bare) {
        const auto [from, to] = periodOf(period);
        const double start = processCpuMs();
        db().open(bareRead(), {from, to.addDays(1), from, to.addDays(1)});
        bareMs = processCpuMs() - start;
    }
    std::printf("%d %.2f %.2f %.0f %.1f %.2f\n", rows, cpuMs, queryMs, opened.wallMs, opened.mb, bareMs);
    return 0;
}

// The month on the whole card against the month on the tenth, each taken as at least kLeastJudgedMs.
double historyRatio(double wholeMs, double tenthMs) {
    return std::max(kLeastJudgedMs, wholeMs) / std::max(kLeastJudgedMs, tenthMs);
}

// A child's run: the month opened on the whole card and on the tenth in turn, each on its own connection kept open,
// each round's first card the other than the round's before, until each card's openings have taken kHistoryMs
// (kHistoryRounds at least), and prints "rows-whole least-whole-ms rows-tenth least-tenth-ms". Openings moments
// apart meet the machine's load alike: processes seconds apart met it differently enough to move the ratio by half.
int history(const QString& whole, const QString& tenth, qint16 code) {
    test::useSourceReports();
    SessionLogin* cards[] = {signIn(whole), signIn(tenth)};
    if (!cards[0] || !cards[1]) return 1;
    int rows[2] = {-1, -1};
    double least[2] = {0, 0}, spent[2] = {0, 0};
    const auto timed = [&](double ms) { return spent[0] >= ms && spent[1] >= ms; };
    for (int round = 0; round < kMostOpenings; ++round) {
        if (round >= kHistoryRounds && timed(kHistoryMs) &&
            (historyRatio(least[0], least[1]) <= kHistoryGoal || timed(kSteepHistoryMs)))
            break;
        for (int turn = 0; turn < 2; ++turn) {
            const int c = (round + turn) % 2;
            gCurrentUser = cards[c];
            const Opened opened = open(code, Period::Month);
            if (!opened.report) {
                std::fprintf(stderr, "code %d: no report shown: %s\n", code,
                             qPrintable(Prompt::shownTexts().join(" | ")));
                return 1;
            }
            if (round == 0) rows[c] = opened.report->fetch().RecordCount();
            least[c] = round == 0 ? opened.cpuMs : std::min(least[c], opened.cpuMs);
            spent[c] += opened.cpuMs;
        }
    }
    std::printf("%d %.2f %d %.2f\n", rows[0], least[0], rows[1], least[1]);
    return 0;
}

struct Figures {
    int rows = 0;
    double cpuMs = 0, queryMs = 0, wallMs = 0, mb = 0, bareMs = -1;
    bool done = false;
};

Figures run(const QString& folder, qint16 code, Period period, int limitS, bool bare = false) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QStringLiteral("--open"), folder, QString::number(code),
                     QString::fromLatin1(kPeriods[int(period)])};
    // A year's read costs as much as its opening: it is not read again.
    if (period != Period::Year) args << QStringLiteral("--query");
    if (bare) args << QStringLiteral("--bare");
    child.start(QApplication::applicationFilePath(), args);
    if (!child.waitForFinished(limitS * 1000)) {
        child.kill();
        child.waitForFinished(-1);
        return {};
    }
    const QStringList f = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
    if (child.exitCode() != 0 || f.size() != 6) return {};
    return {f[0].toInt(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(), f[5].toDouble(), true};
}

// The month on the two cards (history()): the least opening of each, not done where the child failed.
struct History {
    Figures whole, tenth;
};
History runHistory(const QString& whole, const QString& tenth, qint16 code, int limitS) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QApplication::applicationFilePath(),
                {QStringLiteral("--history"), whole, tenth, QString::number(code)});
    if (!child.waitForFinished(limitS * 1000)) {
        child.kill();
        child.waitForFinished(-1);
        return {};
    }
    const QStringList f = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
    if (child.exitCode() != 0 || f.size() != 4) return {};
    History h;
    h.whole.rows = f[0].toInt();
    h.whole.cpuMs = f[1].toDouble();
    h.tenth.rows = f[2].toInt();
    h.tenth.cpuMs = f[3].toDouble();
    h.whole.done = h.tenth.done = true;
    return h;
}

// An opening of up to two seconds that was not opened again in its process is opened in other processes and its
// least processor time kept, the least of its query and of the bare read apart: on a busy machine a second or less
// moves by half from run to run. The bare read is read again only while the query takes longer than it.
Figures best(const QString& folder, qint16 code, Period period, int limitS, bool bare = false) {
    Figures kept;
    for (int round = 0; round < kRounds; ++round) {
        if (round > 0 && (!kept.done || kept.cpuMs >= kShortMs || kept.cpuMs < kTimedMs)) break;
        const Figures again = run(folder, code, period, limitS, bare && (round == 0 || kept.queryMs > kept.bareMs));
        if (round == 0 || !again.done) {
            if (round == 0) kept = again;
            continue;
        }
        kept.queryMs = std::min(kept.queryMs, again.queryMs);
        if (again.bareMs > 0) kept.bareMs = std::min(kept.bareMs, again.bareMs);
        if (again.cpuMs < kept.cpuMs) {
            kept.cpuMs = again.cpuMs;
            kept.wallMs = again.wallMs;
            kept.mb = again.mb;
        }
    }
    return kept;
}

// The month's query against the bare read of its lines; 0 where either was not done.
double bareRatio(const Figures& f) { return f.done && f.bareMs > 0 ? f.queryMs / f.bareMs : 0; }

QString cell(const Figures& f) {
    if (!f.done) return QStringLiteral("%1").arg(QStringLiteral("not done"), -34);
    // Where the query was not timed on its own, the opening's whole time.
    const QString time = f.queryMs < 0 ? QStringLiteral("%1 s     ").arg(f.cpuMs / 1000, 6, 'f', 2)
                                       : QStringLiteral("%1+%2 s")
                                             .arg(f.queryMs / 1000, 6, 'f', 2)
                                             .arg(std::max(0.0, f.cpuMs - f.queryMs) / 1000, 5, 'f', 2);
    const QString rows = f.rows < 0 ? QStringLiteral("-") : QString::number(f.rows);
    return QStringLiteral("%1 rows %2 %3 MB").arg(rows, 7).arg(time).arg(f.mb, 4, 'f', 0);
}

// The month on the tenth: its rows and least opening.
QString tenthCell(const Figures& f) {
    if (!f.done) return QStringLiteral("%1").arg(QStringLiteral("not done"), -18);
    return QStringLiteral("%1 rows %2 s").arg(f.rows, 7).arg(f.cpuMs / 1000, 6, 'f', 2);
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

// Keeps the run on the one core it started on, every process of it after: a ratio of two times is taken on one core.
int keepToOneCore() {
    const int core = sched_getcpu();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    return core >= 0 && sched_setaffinity(0, sizeof one, &one) == 0 ? core : -1;
}

// Each report of a day and a month on the whole card, what it reads today against what it read with the posted
// lines before each reading worked out only what it names.
int compareFigures(const QString& folder, const QVector<qint16>& codes) {
    test::useSourceReports();
    if (!signIn(folder)) return 1;
    QStringList differ;
    for (qint16 code : codes)
        for (Period period : {Period::Day, Period::Month}) {
            const Opened opened = open(code, period);
            const QString difference = opened.report ? test::differenceFromReference(db(), *opened.report)
                                                     : QStringLiteral("no report shown");
            std::printf("%4s %-5s %s\n", qPrintable(codeName(code)), kPeriods[int(period)],
                        difference.isEmpty() ? "same" : qPrintable(difference));
            std::fflush(stdout);
            if (!difference.isEmpty()) differ << codeName(code) + u' ' + QLatin1String(kPeriods[int(period)]);
        }
    std::printf("figures: %s\n", differ.isEmpty() ? "every report the same" : qPrintable(differ.join(u',')));
    return differ.isEmpty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The run's settings, documents and the hospital's folders stay apart from the user's.
    test::keepDataApart();
    QApplication app(argc, argv);
    test::keepFoldersApart(QStringLiteral("TabloraBench"));
    const QStringList args = QApplication::arguments();
    if (args.size() >= 5 && args[1] == QLatin1String("--open")) {
        const int period = int(std::find(std::begin(kPeriods), std::end(kPeriods), args[4]) - std::begin(kPeriods));
        return measure(args[2], qint16(args[3].toInt()), Period(period), args.contains(QLatin1String("--query")),
                       args.contains(QLatin1String("--bare")));
    }
    if (args.size() == 5 && args[1] == QLatin1String("--history"))
        return history(args[2], args[3], qint16(args[4].toInt()));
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
    if (args.contains(QLatin1String("--figures"))) return compareFigures(whole, chosenCodes(option("--codes")));

    QElapsedTimer runTime;
    runTime.start();
    const int core = keepToOneCore();
    std::printf(
        "processor time of the query + the rest of the opening (a year's opening whole); peak memory; the month's "
        "query against the bare read of its lines; the month on the whole card and on a tenth of its history, opened "
        "in turn, and their ratio. Periods: day %s, month %s to %s, year %s to %s. On core %d\n",
        qPrintable(shown(kReportDay)), qPrintable(shown(kMonthStart)), qPrintable(shown(kHistoryEnd)),
        qPrintable(shown(kYearStart)), qPrintable(shown(kHistoryEnd)), core);
    std::optional<std::pair<double, qint16>> slowestMonth, largestRatio, largestBare;
    QStringList slowDays, slowMonths, steepHistory, heavyMonths;
    double yearListingMb = 0;
    for (qint16 code : chosenCodes(option("--codes"))) {
        const Figures day = best(whole, code, Period::Day, limitS);
        const Figures month = best(whole, code, Period::Month, limitS, true);
        const History cards = runHistory(whole, tenth, code, limitS);
        const Figures year = run(whole, code, Period::Year, limitS);
        const double ratio = cards.whole.done ? historyRatio(cards.whole.cpuMs, cards.tenth.cpuMs) : 0;
        const double bare = bareRatio(month);
        std::printf("%4s day %s | month %s %5.2fx bare | year %s | the month on the cards %s | %s | %5.2fx\n",
                    qPrintable(codeName(code)), qPrintable(cell(day)), qPrintable(cell(month)), bare,
                    qPrintable(cell(year)), qPrintable(tenthCell(cards.whole)), qPrintable(tenthCell(cards.tenth)),
                    ratio);
        std::fflush(stdout);
        const double monthS = month.done ? month.cpuMs / 1000 : limitS;
        if (!slowestMonth || monthS > slowestMonth->first) slowestMonth = {{monthS, code}};
        const double history = cards.whole.done ? ratio : 99;
        if (!largestRatio || history > largestRatio->first) largestRatio = {{history, code}};
        const double heavy = month.done ? bare : 99;
        if (!largestBare || heavy > largestBare->first) largestBare = {{heavy, code}};
        if (!day.done || day.cpuMs > kDayGoalS * 1000) slowDays << codeName(code);
        if (monthS > kMonthGoalS) slowMonths << codeName(code);
        if (history > kHistoryGoal) steepHistory << codeName(code);
        if (heavy > kBareGoal) heavyMonths << codeName(code);
        if (code == 20) yearListingMb = year.mb;
    }
    const auto verdict = [](const QStringList& missed) {
        return missed.isEmpty() ? QStringLiteral("met") : QStringLiteral("MISSED by ") + missed.join(u',');
    };
    std::printf("goal: every day within %.1f s: %s\n", kDayGoalS, qPrintable(verdict(slowDays)));
    std::printf("goal: every month within %.1f s: %s\n", kMonthGoalS, qPrintable(verdict(slowMonths)));
    std::printf("goal: every month's query within %.1fx the bare read of its lines: %s\n", kBareGoal,
                qPrintable(verdict(heavyMonths)));
    std::printf("goal: the month on the whole card within %.1fx the month on a tenth: %s\n", kHistoryGoal,
                qPrintable(verdict(steepHistory)));
    if (kYearListingGoalMb > 0 && yearListingMb > 0)
        std::printf("goal: a year's listing (code 20) within %.0f MB: %.0f MB, %s\n", kYearListingGoalMb, yearListingMb,
                    yearListingMb <= kYearListingGoalMb ? "met" : "MISSED");
    if (!slowestMonth) return 1;
    std::printf("the run took %.0f s\n", runTime.elapsed() / 1000.0);
    std::printf("month max %.2f s (code %s); bare max %.1fx (code %s); history max %.2fx\n", slowestMonth->first,
                qPrintable(codeName(slowestMonth->second)), largestBare->first,
                qPrintable(codeName(largestBare->second)), largestRatio->first);
    const bool met = slowDays.isEmpty() && slowMonths.isEmpty() && heavyMonths.isEmpty() && steepHistory.isEmpty() &&
                     (kYearListingGoalMb <= 0 || yearListingMb <= kYearListingGoalMb);
    return met ? 0 : 1;
}
