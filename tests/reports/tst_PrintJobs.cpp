#include "platform/Prompt.h"
#include "platform/TaskProgress.h"
#include "platform/UserFolders.h"
#include "reports/ReportTestSupport.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "support/RecordingPrinter.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QProgressDialog>
#include <QTest>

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
    explicit LongReport(Fixture& f, const QString& page = "A4") {
        for (int i = 0; i < 1500; ++i)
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

const QString kSaved = "The request was saved under charge slip CS0001";
const QString kReprint = "the list of posted medicines";

}  // namespace

class PrintJobs : public QObject {
    Q_OBJECT
private slots:
    void init() { useSourceReports(); }

    // The printer is handed the whole report as one job, once its last page is painted.
    void aPrintReachesThePrinterWhole() {
        Fixture f;
        LongReport list(f);
        RecordingPrinter printer;
        QVERIFY(list.pages >= 20);
        QVERIFY(printAfterSave({kSaved, kReprint}, [&] { PrintOut(*list.report); }));
        QCOMPARE(printer.jobs.size(), 1);
        const PrintJob& job = printer.jobs.first().job;
        QCOMPARE(job.printer, QString(RecordingPrinter::kName));
        QCOMPARE(job.title, QString("Stock Listing"));
        QCOMPARE(job.pageSize.id(), QPageSize::A4);
        QVERIFY(!job.landscape);
        QCOMPARE(job.copies, 1);
        QCOMPARE(printer.jobs.first().pages, list.pages);
        QVERIFY(pdfTextOf(printer.jobs.first().pdf).contains(QString("Page %1 of %1").arg(list.pages)));
        QCOMPARE(test::shownMessages(), QStringList());
        QCOMPARE(spoolsLeft(), QStringList());
    }

    // A landscape report prints on its paper turned, as the printer and the saved PDF have it: not squeezed
    // onto a portrait page.
    void aLandscapeReportPrintsOnItsPaperTurned_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QString>("size");
        QTest::newRow("A4") << "A4" << false << "595 x 842 pts (A4)";
        QTest::newRow("A4 landscape") << "A4 landscape" << true << "842 x 595 pts (A4)";
    }
    void aLandscapeReportPrintsOnItsPaperTurned() {
        QFETCH(QString, page);
        QFETCH(bool, landscape);
        QFETCH(QString, size);
        Fixture f;
        LongReport list(f, page);
        RecordingPrinter printer;
        PrintOut(*list.report);
        QCOMPARE(printer.jobs.size(), 1);
        QCOMPARE(printer.jobs.first().job.pageSize.id(), QPageSize::A4);
        QCOMPARE(printer.jobs.first().job.landscape, landscape);
        QCOMPARE(pdfInfo(printer.jobs.first().pdf, "Page size"), size);
        QTemporaryDir dir;
        writeReportPdf(*list.report, dir.filePath("saved.pdf"));
        QFile saved(dir.filePath("saved.pdf"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(pdfInfo(saved.readAll(), "Page size"), size);
    }

    // Copies are one job: painted once, the printer makes them; a Cancel sends none of them.
    void copiesAreOneJob() {
        Fixture f;
        LongReport list(f);
        RecordingPrinter printer;
        PrintCopies(*list.report, 3);
        QCOMPARE(printer.jobs.size(), 1);
        QCOMPARE(printer.jobs.first().job.copies, 3);
        QCOMPARE(printer.jobs.first().pages, list.pages);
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
        RecordingPrinter printer;
        const QMap<QString, int> steps{
            {"first", 0}, {"middle", list.pages / 2}, {"last", list.pages - 1}, {"painted", list.pages}};
        bool cancelled = false;
        queueProgress(
            [&](QDialog* d) {
                static_cast<QProgressDialog*>(d)->cancel();
                cancelled = true;
            },
            steps[at]);
        const bool printed = printAfterSave({kSaved, kReprint}, [&] { PrintOut(*list.report, 2); });
        QVERIFY(cancelled);
        QVERIFY(!printed);
        QCOMPARE(printer.jobs.size(), 0);
        QCOMPARE(Prompt::shownTexts(),
                 QStringList({"Printing the report...",
                              kSaved +
                                  ", but its slip could not be printed: The printing was cancelled. Nothing "
                                  "was printed. Reprint it from " +
                                  kReprint + "."}));
        QCOMPARE(spoolsLeft(), QStringList());
    }

    // A printer that does not take the job is told as the reason the slip was not printed.
    void aJobThePrinterRefusesIsTold() {
        Fixture f;
        LongReport list(f);
        RecordingPrinter printer;
        printer.refuseJob(1, "The printer Ward Laser did not take the printout: Printer not connected");
        QVERIFY(!printAfterSave({kSaved, kReprint}, [&] { PrintOut(*list.report); }));
        QCOMPARE(shownMessages(),
                 QStringList{kSaved +
                             ", but its slip could not be printed: The printer Ward Laser did not take the printout: "
                             "Printer not connected. Reprint it from " +
                             kReprint + "."});
        QCOMPARE(spoolsLeft(), QStringList());
    }
};

TABLORA_TEST(PrintJobs)
#include "tst_PrintJobs.moc"
