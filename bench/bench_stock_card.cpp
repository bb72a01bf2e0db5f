// The stock card window on a card of 5,000 and of 50,000 movements: the time
// its OK takes to list them and its Print Stock Card to show and print them,
// and the process's peak memory after each, beside the goals (at most 1 s to
// list 50,000; memory growing at most 3 times for 10 times the movements).
// Each size runs in a process of its own, so each peak is its own.
#include "ProcessorClock.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/ListGrid.h"
#include "platform/Prompt.h"
#include "reports/dialogs/frmStockCard.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/ReportViewerWindow.h"
#include "support/Fixture.h"
#include "support/SourcePaths.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

using namespace tablora;

namespace {

constexpr double kListGoalMs = 1000;
constexpr double kGrowthGoal = 3;

// The process's peak resident memory so far, in MB.
double peakMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QRegularExpression hwm(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
    const auto m = hwm.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() / 1024 : 0;
}

// One item at one location with its movements over a year: issues to patients, returns, receipts and transfers.
void fillCard(Database& d, int movements) {
    d.beginTransaction();
    d.execute(
        "INSERT INTO tbInvLocation (LocationID, Location, inventorytype, IsWareHouse, IsDispensingArea, Status) "
        "VALUES ('20', 'MAIN PHARMACY', 'P', 1, 1, 'A')");
    d.execute(
        "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, AverageCost, ListCost, Packing) "
        "VALUES ('900001', 'BENCHMOL', '500MG TAB', 2, 3, 10)");
    d.execute("INSERT INTO tbInvent (ItemID, LocationID, OnHand, LastInventoryCount) VALUES ('900001', '20', 5, 12)");
    for (int p = 0; p < 500; ++p)
        d.execute("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, ?, ?)",
                  {QString("H%1").arg(p), QString("PATIENT %1").arg(p), QStringLiteral("JUAN")});
    for (int u = 0; u < 20; ++u)
        d.execute("INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName) VALUES (?, ?, ?)",
                  {QString("U%1").arg(u), QString("CLERK %1").arg(u), QStringLiteral("ROSA")});
    const char* codes[] = {"PH", "PH", "PH", "PC", "RR", "TI", "TO"};
    const QDateTime start(QDate(2026, 1, 1), QTime(7, 0));
    for (int i = 0; i < movements; ++i)
        d.execute(
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, "
            "Amount, NetAmount, UserID, LocationID, Shift, Balance, Sequence) "
            "VALUES (?, ?, ?, '900001', ?, ?, ?, ?, ?, ?, '20', 1, ?, ?)",
            {QString::fromLatin1(codes[i % 7]), QString("H%1").arg(i % 500),
             QString("2026%1").arg(i % 500, 6, 10, QChar('0')),
             start.addSecs(qint64(i) * 360 * 86400 / movements).toString("yyyy-MM-dd hh:mm:ss"),
             QString("CS%1").arg(i, 7, 10, QChar('0')), 1 + i % 9, 7.5 * (1 + i % 9), 7.5 * (1 + i % 9),
             QString("U%1").arg(i % 20), 1000 + i % 300, QString("RR-%1").arg(i % 100)});
    d.commitTransaction();
}

// Lists and prints a card of the given size; prints "list ms, list MB, shown ms, print ms, print MB".
int measure(int movements) {
    test::Fixture f;
    fillCard(f.db(), movements);
    test::useSourceReports();
    QTemporaryDir dir;
    setPrintSink([&](Report& report) { writeReportPdf(report, dir.filePath(QStringLiteral("card.pdf"))); });
    gStockCardLocationID = QStringLiteral("20");
    gStockCardInventoryTypes = QStringLiteral("A");

    frmStockCard window;
    window.txtProdCode->setText(QStringLiteral("900001"));
    window.txtProdCode_Validate();
    window.txtStartDate->setDate(QDate(2026, 1, 1));
    window.txtEndDate->setMaximumDate(QDate(2026, 12, 31));
    window.txtEndDate->setDate(QDate(2026, 12, 31));

    QElapsedTimer clock;
    clock.start();
    const double cpuStart = cpuMs();
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    const double listMs = clock.elapsed(), listCpu = cpuMs() - cpuStart;
    const double listMb = peakMb();
    if (window.grdStock->Rows() != movements + 1) {
        std::fprintf(stderr, "listed %d lines of %d\n", window.grdStock->Rows() - 1, movements);
        return 1;
    }

    double shownMs = 0;
    bool printed = false;
    Prompt::queueDialog([&](QDialog* viewer) {
        shownMs = clock.elapsed();
        auto* preview = static_cast<ReportViewerWindow*>(viewer)->CRViewer1;
        preview->PrintReport();
        printed = preview->pageCount() > 0 && QFile::exists(dir.filePath(QStringLiteral("card.pdf")));
    });
    clock.restart();
    QTest::mouseClick(window.cmdPrint, Qt::LeftButton);
    const double printMs = clock.elapsed();
    if (!printed) {
        std::fprintf(stderr, "nothing printed: %s\n", qPrintable(Prompt::shownTexts().join(" | ")));
        return 1;
    }
    std::printf("%.0f %.0f %.0f %.0f %.0f %.1f\n", listMs, listCpu, listMb, shownMs, printMs, peakMb());
    return 0;
}

struct Figures {
    double listMs = 0, listCpu = 0, listMb = 0, shownMs = 0, printMs = 0, printMb = 0;
};

Figures run(const QString& program, int movements) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QStringLiteral("--movements"), QString::number(movements)});
    child.waitForFinished(-1);
    const QStringList f = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
    if (child.exitCode() != 0 || f.size() != 6) {
        std::fprintf(stderr, "the run of %d movements failed\n", movements);
        std::exit(1);
    }
    return {f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(), f[5].toDouble()};
}

}  // namespace

int main(int argc, char** argv) {
    // The run's settings, documents and data stay in folders of its own, as a test process's do.
    test::keepDataApart();
    QApplication app(argc, argv);
    test::keepFoldersApart(QStringLiteral("TabloraBench"));
    const QStringList args = QApplication::arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--movements")) return measure(args[2].toInt());

    const Figures small = run(QApplication::applicationFilePath(), 5000);
    const Figures large = run(QApplication::applicationFilePath(), 50000);
    for (const auto& [count, f] : {std::pair{5000, small}, std::pair{50000, large}})
        std::printf(
            "%6d movements: listed in %.0f ms (processor %.0f ms), peak %.0f MB; "
            "print shown in %.0f ms, printed in %.0f ms, peak %.0f MB\n",
            count, f.listMs, f.listCpu, f.listMb, f.shownMs, f.printMs, f.printMb);
    const double listGrowth = large.listMb / small.listMb, printGrowth = large.printMb / small.printMb;
    const bool listFast = large.listMs <= kListGoalMs;
    const bool lean = listGrowth <= kGrowthGoal && printGrowth <= kGrowthGoal;
    std::printf("goal: 50,000 listed in at most %.0f ms: %.0f ms, %s\n", kListGoalMs, large.listMs,
                listFast ? "met" : "MISSED");
    std::printf("goal: memory at most %.0fx for 10x the movements: listing %.2fx, printing %.2fx, %s\n", kGrowthGoal,
                listGrowth, printGrowth, lean ? "met" : "MISSED");
    return listFast && lean ? 0 : 1;
}
