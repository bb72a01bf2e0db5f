#include "platform/Prompt.h"
#include "platform/TaskProgress.h"
#include "platform/UserFolders.h"
#include "reports/ReportTestSupport.h"
#include "reports/engine/LabelPrinter.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/frmView.h"
#include "support/FailingPrintouts.h"
#include "support/PrintServer.h"
#include "support/RecordingPrinter.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <optional>

using namespace tablora;
using namespace tablora::test;

namespace {

const char* kListTemplate = R"(
[report]
title = Stock Listing
page = A4
[tables]
tbPharmaChargePrint = INVENTORY.dbo.tbPharmaChargePrint
[query]
SELECT Description, Quantity FROM {tbPharmaChargePrint} ORDER BY ChargePrintID
[columns]
Description | Item | 70 | left
Quantity | Qty | 30 | right | 0
[pagefooter]
right | Page {PAGE} of {PAGES}
)";

// A report of some thirty pages, laid out already: what a Cancel stops is its print.
struct LongReport {
    explicit LongReport(Fixture& f, const QString& page = "A4", int rows = 1500) {
        for (int i = 0; i < rows; ++i)
            f.exec("INSERT INTO tbPharmaChargePrint (Description, Quantity) VALUES (?, ?)",
                   {QString("ITEM %1").arg(i, 4, 10, QChar('0')), 1 + i % 7});
        writeFile(dir.filePath("List.rpt"), QString(kListTemplate).replace("page = A4", "page = " + page));
        report = Report::open(dir.filePath("List.rpt"));
        pages = int(report->document().pages.size());
    }
    QTemporaryDir dir;
    ReportPtr report;
    int pages = 0;
};

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString pdfTextOf(const QByteArray& pdf) {
    QTemporaryDir dir;
    QFile file(dir.filePath("printed.pdf"));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(pdf);
    file.close();
    return pdfText(file.fileName());
}

// What is left of the spools in the user's runtime folder.
QStringList spoolsLeft() { return QDir(runtimeFolder()).entryList({"print-*"}, QDir::Files); }

// The file a message says a printout was kept as.
QString keptFile(const QString& told) {
    return QRegularExpression(QStringLiteral("was kept as the PDF file (.+\\.pdf)")).match(told).captured(1);
}

const QString kSaved = "The request was saved under charge slip CS0001";
const QString kReprint = "the list of posted medicines";
const QString kWard = "Ward_Laser";
const QString kDesk = "Front_Desk";
const QString kServerAway = "The print server cannot be reached";
const QString kServerSilent = "The print server does not answer";

// What a print server holds that it never printed: a job the program gave up on, held or cancelled.
bool neverPrinted(const PrintServer::Job& job) {
    return job.pdf.isEmpty() && QStringList({"canceled", "pending-held", "aborted"}).contains(job.state);
}

bool printSlip(Report& report, int copies = 1) {
    return printAfterSave({kSaved, kReprint}, [&] { PrintOut(report, copies); });
}

}  // namespace

class PrintJobs : public QObject {
    Q_OBJECT
private slots:
    void init() { useSourceReports(); }

    // The print server is handed the whole report as one job, once its last page is painted: every page
    // the preview shows, under the report's title, nothing said.
    void aPrintReachesThePrinterWhole() {
        Fixture f;
        LongReport list(f);
        PrintServer server({{kWard, true}});
        QVERIFY(list.pages >= 20);
        QVERIFY(printSlip(*list.report));
        const QList<PrintServer::Job> jobs = server.jobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().queue, kWard);
        // The queue shows the report's title first; the rest is this print's own mark.
        QVERIFY2(jobs.first().title.startsWith("Stock Listing ["), qPrintable(jobs.first().title));
        QCOMPARE(jobs.first().media, QString("A4"));
        QCOMPARE(jobs.first().copies, 1);
        QCOMPARE(jobs.first().pages, list.pages);
        QVERIFY(pdfTextOf(jobs.first().pdf).contains(QString("Page %1 of %1").arg(list.pages)));
        QCOMPARE(shownMessages(), QStringList());
        QCOMPARE(spoolsLeft(), QStringList());
    }

    // A landscape report prints on its paper turned, and the job says so as the print server reads it;
    // the saved PDF has the same pages.
    void aLandscapeReportPrintsOnItsPaperTurned_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QString>("size");
        QTest::newRow("A4") << "A4" << QString() << "595 x 842 pts (A4)";
        QTest::newRow("A4 landscape") << "A4 landscape"
                                      << "landscape"
                                      << "842 x 595 pts (A4)";
    }
    void aLandscapeReportPrintsOnItsPaperTurned() {
        QFETCH(QString, page);
        QFETCH(QString, orientation);
        QFETCH(QString, size);
        Fixture f;
        LongReport list(f, page);
        PrintServer server({{kWard, true}});
        PrintOut(*list.report);
        const QList<PrintServer::Job> jobs = server.jobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().media, QString("A4"));
        QCOMPARE(jobs.first().orientation, orientation);
        QCOMPARE(pdfInfo(jobs.first().pdf, "Page size"), size);
        QTemporaryDir dir;
        writeReportPdf(*list.report, dir.filePath("saved.pdf"));
        QCOMPARE(pdfInfo(contentsOf(dir.filePath("saved.pdf")), "Page size"), size);
    }

    // Copies are one job: painted once, the printer makes them; a Cancel sends none of them.
    void copiesAreOneJob() {
        Fixture f;
        LongReport list(f);
        PrintServer server({{kWard, true}});
        PrintCopies(*list.report, 3);
        const QList<PrintServer::Job> jobs = server.jobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().copies, 3);
        QCOMPARE(jobs.first().pages, list.pages);
    }

    // A Cancel at any page, or once the last is painted, hands the printer nothing, and the pharmacist is
    // told so; no spool is left behind.
    void aCancelAtAnyPageSendsNothing_data() {
        QTest::addColumn<QString>("at");
        QTest::newRow("the first page") << "first";
        QTest::newRow("a middle page") << "middle";
        QTest::newRow("the last page") << "last";
        QTest::newRow("the last page painted") << "painted";
    }
    void aCancelAtAnyPageSendsNothing() {
        QFETCH(QString, at);
        Fixture f;
        LongReport list(f);
        PrintServer server({{kWard, true}});
        const QMap<QString, int> steps{
            {"first", 0}, {"middle", list.pages / 2}, {"last", list.pages - 1}, {"painted", list.pages}};
        bool cancelled = false;
        queueProgress(
            [&](QDialog* d) {
                static_cast<QProgressDialog*>(d)->cancel();
                cancelled = true;
            },
            steps[at]);
        QVERIFY(!printSlip(*list.report, 2));
        QVERIFY(cancelled);
        QCOMPARE(server.jobs().size(), 0);
        QCOMPARE(Prompt::shownTexts(),
                 QStringList({"Printing the report...",
                              kSaved +
                                  ", but its slip could not be printed: The printing was cancelled. Nothing "
                                  "was printed. Reprint it from " +
                                  kReprint + "."}));
        QCOMPARE(spoolsLeft(), QStringList());
    }

    // A queue that takes no jobs is told as the reason the slip was not printed, its PDF kept; opened
    // again, the reprint arrives once.
    void aQueueThatRefusesIsToldAndTheReprintArrivesOnce() {
        Fixture f;
        LongReport list(f);
        PrintoutsFolder folder(false);
        PrintServer server({{kWard, true, false}});
        QVERIFY(!printSlip(*list.report));
        QCOMPARE(folder.pdfFiles().size(), 1);
        QCOMPARE(shownMessages(), QStringList{kSaved + ", but its slip could not be printed: The printer " + kWard +
                                              " did not take the printout: Destination \"" + kWard +
                                              "\" is not accepting jobs; the printout was kept as the PDF file " +
                                              QDir::toNativeSeparators(folder.pdfFiles().first()) +
                                              ". Reprint it from " + kReprint + "."});
        QCOMPARE(spoolsLeft(), QStringList());
        server.acceptJobs(kWard);
        QVERIFY(printOrTell("slip", [&] { PrintOut(*list.report); }));
        const QList<PrintServer::Job> jobs = server.jobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().pages, list.pages);
    }

    // A print no printer took is told as not printed, with why, each time, and kept whole as a PDF the
    // message names; the save's message says where to reprint it. "No printer is installed" is said only
    // where the print server has none.
    void aPrintNoPrinterTookIsToldAndKept_data() {
        QTest::addColumn<QString>("away");
        QTest::addColumn<QString>("why");
        QTest::newRow("the print server stopped") << "server" << kServerAway;
        QTest::newRow("the print server stopped while the pages were painted") << "hand-over" << kServerAway;
        QTest::newRow("the chosen printer removed")
            << "chosen"
            << "The printer " + kDesk + " chosen for printing is no longer installed";
        QTest::newRow("printers, but none chosen and none the default")
            << "default"
            << "No printer is chosen in Printer Setup, and the system has no default printer";
    }
    void aPrintNoPrinterTookIsToldAndKept() {
        QFETCH(QString, away);
        QFETCH(QString, why);
        Fixture f;
        LongReport list(f);
        PrintoutsFolder folder(false);
        PrintServer server({{kWard, away != "default"}, {kDesk}});
        if (away == "server") server.stop();
        if (away == "hand-over") queueProgress([&](QDialog*) { server.stop(); }, list.pages / 2);
        if (away == "chosen") {
            QVERIFY(LabelPrinter::current().selectPrinter(kDesk));
            server.removeQueue(kDesk);
        }
        for (int print = 1; print <= 3; ++print) QVERIFY(!printSlip(*list.report));
        const QStringList told = shownMessages();
        QCOMPARE(told.size(), 3);
        QStringList kept;
        for (const QString& message : told) {
            kept << keptFile(message);
            QCOMPARE(message, kSaved + ", but its slip could not be printed: " + why +
                                  "; the printout was kept as the PDF file " + kept.last() + ". Reprint it from " +
                                  kReprint + ".");
            QCOMPARE(pdfInfo(contentsOf(kept.last()), "Pages").toInt(), list.pages);
        }
        QStringList files = folder.pdfFiles();
        files.sort();
        kept.sort();
        QCOMPARE(files, kept);
        QCOMPARE(spoolsLeft(), QStringList());
        server.start();
        QCOMPARE(server.jobs().size(), 0);
    }

    // Once the print server is back, the reprint reaches it once.
    void aPrintAfterTheServerCameBackArrives() {
        Fixture f;
        LongReport list(f);
        PrintoutsFolder folder(false);
        PrintServer server({{kWard, true}});
        server.stop();
        QVERIFY(!printSlip(*list.report));
        server.start();
        QVERIFY(printOrTell("slip", [&] { PrintOut(*list.report); }));
        QCOMPARE(server.jobs().size(), 1);
        QCOMPARE(shownMessages().size(), 1);
    }

    // A print server that takes the connection and goes silent, before the list of printers, before the
    // job, in the middle of the printout or before the job is let go, never freezes the window: its timers
    // run and its progress shows with a Cancel. It is told within the limit as not answering (a job it held
    // whole, as perhaps printed), never as having no default printer; the PDF is kept, and once the server
    // answers again nothing it was not told of prints.
    void aSilentPrintServerIsToldWithinTheLimit_data() {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("waited");
        QTest::newRow("before the list of printers") << "list"
                                                     << "Waiting for the print server...";
        QTest::newRow("before the job") << "job"
                                        << "Sending the printout to the printer...";
        QTest::newRow("in the middle of the printout") << "printout"
                                                       << "Sending the printout to the printer...";
        QTest::newRow("before the job is let go") << "release"
                                                  << "Sending the printout to the printer...";
    }
    void aSilentPrintServerIsToldWithinTheLimit() {
        QFETCH(QString, at);
        QFETCH(QString, waited);
        Fixture f;
        LongReport list(f, "A4", at == "release" ? 10 : 1500);
        PrintoutsFolder folder(false);
        std::optional<ShortPrintServerWaits> waits(std::in_place);
        PrintServer server({{kWard, true}});
        // The hand-over's steps: connected, the job made, each part of the printout, its end, the job let go.
        int handOverSteps = 0;
        const auto freezeAtHandOver = [&](QDialog* d) {
            handOverSteps = static_cast<QProgressDialog*>(d)->maximum();
            server.freeze();
        };
        if (at == "list") server.freeze();
        if (at == "job") queueProgress([&](QDialog*) { server.freeze(); }, list.pages / 2);
        if (at == "printout" || at == "release") queueProgress([](QDialog*) {});
        if (at == "printout") queueProgress(freezeAtHandOver, 3);
        if (at == "release") queueProgress(freezeAtHandOver, 4);
        const WindowTimer timer;
        QVERIFY(!printSlip(*list.report));
        QVERIFY(timer.fired);
        QVERIFY2(Prompt::shownTexts().contains(waited), qPrintable(Prompt::shownTexts().join(" | ")));
        if (at == "printout") QVERIFY2(handOverSteps > 4, "the printout is sent in more than one part");
        if (at == "release") QCOMPARE(handOverSteps, 4);
        QCOMPARE(folder.pdfFiles().size(), 1);
        const QString kept = QDir::toNativeSeparators(folder.pdfFiles().first());
        QCOMPARE(pdfInfo(contentsOf(kept), "Pages").toInt(), list.pages);
        const QString told =
            at == "release"
                ? kSaved +
                      ", but its slip may not have been printed: The print server stopped answering once it held the "
                      "whole printout, and may still print it when it answers again; the printout was kept as the "
                      "PDF file " +
                      kept + ". Look at the printer before reprinting it from " + kReprint + "."
                : kSaved + ", but its slip could not be printed: " + kServerSilent +
                      "; the printout was kept as the PDF file " + kept + ". Reprint it from " + kReprint + ".";
        QCOMPARE(shownMessages(), QStringList{told});
        server.thaw();
        waits.reset();
        LongReport after(f, "A4", 10);
        QVERIFY(printOrTell("slip", [&] { PrintOut(*after.report); }));
        const QList<PrintServer::Job> jobs = server.jobs();
        QVERIFY(!jobs.isEmpty());
        QCOMPARE(jobs.last().pages, after.pages);
        // Besides the print after it, only a job told as perhaps printed may print; one given up on is cancelled.
        for (const PrintServer::Job& job : jobs.mid(0, jobs.size() - 1)) {
            if (at == "release") continue;
            QVERIFY2(neverPrinted(job), qPrintable(job.state));
            if (at == "printout") QCOMPARE(job.state, QString("canceled"));
        }
        QCOMPARE(spoolsLeft(), QStringList());
    }

    // A Cancel while the printout is handed over stops it there: the job is cancelled on the print server,
    // nothing of it prints, and the save's message says so.
    void aCancelWhileHandingOverPrintsNothing() {
        Fixture f;
        LongReport list(f);
        PrintServer server({{kWard, true}});
        queueProgress([](QDialog*) {});
        queueProgress([](QDialog* d) { static_cast<QProgressDialog*>(d)->cancel(); }, 3);
        QVERIFY(!printSlip(*list.report));
        QCOMPARE(shownMessages(), QStringList{kSaved +
                                              ", but its slip could not be printed: The printing was cancelled. "
                                              "Nothing was printed. Reprint it from " +
                                              kReprint + "."});
        const QList<PrintServer::Job> jobs = server.jobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().state, QString("canceled"));
        QVERIFY(jobs.first().pdf.isEmpty());
    }

    // A label no printer takes is told with why and kept once, not written as a PDF of "no printer".
    void aLabelWithTheServerAwayIsToldAndKept() {
        Fixture f;
        PrintoutsFolder folder(false);
        PrintServer server({{kWard, true}});
        server.stop();
        LabelPrinter& label = LabelPrinter::current();
        QVERIFY(label.Print("LABEL"));
        QVERIFY(!label.EndDoc());
        QCOMPARE(folder.pdfFiles().size(), 1);
        QCOMPARE(label.lastError(), kServerAway + "; the label was kept as the PDF file " +
                                        QDir::toNativeSeparators(folder.pdfFiles().first()) + ".");
        QCOMPARE(shownMessages(), QStringList());
    }

    // The report viewer's Print that reaches no printer is told as a slip's is: not printed, why, and the
    // PDF kept; the viewer stays open to print again.
    void theViewersPrintThatReachesNoPrinterIsToldAndKept() {
        Fixture f;
        LongReport list(f, "A4", 10);
        PrintoutsFolder folder(false);
        PrintServer server({{kWard, true}});
        server.stop();
        frmView& view = frmView::instance();
        view.LoadReport(list.report);
        bool stayed = false;
        Prompt::queueDialog([&](QDialog* d) {
            auto* viewer = static_cast<frmView*>(d);
            QTest::mouseClick(viewer->cmdPrint, Qt::LeftButton);
            stayed = viewer->isVisible();
            viewer->reject();
        });
        Prompt::exec(&view);
        QVERIFY(stayed);
        QVERIFY(!view.clickedPrint());
        QCOMPARE(folder.pdfFiles().size(), 1);
        QCOMPARE(shownMessages(), QStringList{"The report could not be printed: " + kServerAway +
                                              "; the printout was kept as the PDF file " +
                                              QDir::toNativeSeparators(folder.pdfFiles().first()) + "."});
        QCOMPARE(Prompt::shown().last().title, QString("Tablora"));
    }

    // A print server whose kept connection breaks before it answers is asked again on a new one: without
    // printers, the printout is a PDF said so, not a fault of the server.
    void aConnectionTheServerDroppedIsAskedAgain() {
        Fixture f;
        LongReport list(f, "A4", 10);
        PrintoutsFolder folder(false);
        ServerThatDropsAConnection server;
        QVERIFY(printSlip(*list.report));
        QCOMPARE(server.printersAsked.load(), 2);
        QCOMPARE(folder.pdfFiles().size(), 1);
        QCOMPARE(shownMessages(), QStringList{"No printer is installed. The printout was saved as a PDF file in the "
                                              "folder " +
                                              QDir::toNativeSeparators(printoutsFolder()) + "."});
    }

    // A print server without any printer: the printout is a PDF in the printouts folder, said so.
    void withoutAnyPrinterThePrintoutIsSavedAsAPdf() {
        Fixture f;
        LongReport list(f);
        PrintoutsFolder folder(false);
        PrintServer server;
        QVERIFY(printSlip(*list.report));
        QCOMPARE(folder.pdfFiles().size(), 1);
        QCOMPARE(shownMessages(), QStringList{"No printer is installed. The printout was saved as a PDF file in the "
                                              "folder " +
                                              QDir::toNativeSeparators(printoutsFolder()) + "."});
    }
};

TABLORA_TEST(PrintJobs)
#include "tst_PrintJobs.moc"
