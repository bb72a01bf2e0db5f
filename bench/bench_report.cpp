// Renders a 5,000-line list report to PDF and prints its pages per second, of
// the clock and of this thread's processor time (which a busy machine does not change).
#include "ProcessorClock.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "suite/SessionLogin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace tablora;

// Seeds a print-buffer table in an embedded database, writes a report definition that queries it
// into a temporary folder, then times opening that report and exporting it to PDF. The session
// login is put in place before the database is used, and the rows and definition are complete
// before the clocks start, so neither setup step counts in the figures.
int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gCurrentUser = new SessionLogin;
    gCurrentUser->useDatabase(Database::openEmbedded(QString(), false));
    Database& d = db();
    d.beginTransaction();
    // Ten wards of 500 lines: i = 507 gives WARD 1, quantity 3 and amount 38.25.
    for (int i = 0; i < 5000; ++i)
        d.execute(
            "INSERT INTO tbPharmaChargePrint (UserID, Idnum, RefNum, Nurse, Description, Quantity, UnitPrice, Amount) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {"WS-1", "1", "C1", QString("WARD %1").arg(i / 500), QString("ITEM %1 500MG TAB").arg(i), 1 + i % 5, 12.75,
             12.75 * (1 + i % 5)});
    d.commitTransaction();

    QTemporaryDir dir;
    QFile t(dir.filePath("List.rpt"));
    t.open(QIODevice::WriteOnly);
    // OWNER must equal the UserID inserted above, or the report finds no rows. Sorting by Nurse
    // keeps each ward's lines together for its subtotal.
    t.write(
        "[report]\ntitle = Bench\n[parameters]\nOWNER = text WS-1\n"
        "[tables]\nbuffer = INVENTORY.dbo.tbPharmaChargePrint\n"
        "[query]\nSELECT Nurse, Description, Quantity, UnitPrice, Amount FROM {buffer} WHERE UserID = @OWNER ORDER BY "
        "Nurse, ChargePrintID\n"
        "[pageheader]\ncenter bold 12 | LIST OF ISSUES\n"
        "[columns]\nDescription | Item | 55 | left\nQuantity | Qty | 10 | right | 0\n"
        "UnitPrice | Price | 15 | right | #,##0.00\nAmount | Amount | 20 | right | #,##0.00\n"
        "[group]\nby = Nurse\nheader = bold left | {Nurse}\nfooter = right | Subtotal {sum:Amount}\n"
        "[reportfooter]\nright bold | TOTAL {sum:Amount}\n[pagefooter]\nright | Page {PAGE} of {PAGES}\n");
    // Closing flushes the buffered text before the report is opened by path.
    t.close();

    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMs();
    ReportPtr report = Report::open(dir.filePath("List.rpt"));
    const int pages = report->document().pages.size();
    const qint64 layoutMs = timer.elapsed();
    writeReportPdf(*report, dir.filePath("list.pdf"));
    // Counted from the same start as layoutMs, so it includes the layout.
    const qint64 totalMs = timer.elapsed();
    const double cpu = cpuMs() - cpuStart;
    // A run under one millisecond counts as one, avoiding division by zero; 100 pages in 2000 ms
    // give 50.0 pages/s.
    std::printf(
        "5000 lines: %d pages; read and laid out in %lld ms; read, laid out and written as PDF in %lld ms; "
        "%.1f pages/s\n",
        pages, static_cast<long long>(layoutMs), static_cast<long long>(totalMs),
        pages * 1000.0 / std::max<qint64>(1, totalMs));
    std::printf("  processor time: %.0f ms; %.1f pages/s\n", cpu, pages * 1000.0 / cpu);
    return 0;
}
