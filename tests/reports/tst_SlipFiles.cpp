#include "platform/Prompt.h"
#include "platform/TaskProgress.h"
#include "platform/UserFolders.h"
#include "reports/ReportTestSupport.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/ReportPainter.h"
#include "support/Fixture.h"
#include "support/PrintServer.h"
#include "support/PrivateFiles.h"
#include "support/TestRegistry.h"

#include <QProgressDialog>
#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

constexpr int kWorkstations = 4;
constexpr int kSlipsEach = 300;

const char* kSlipTemplate = R"(
[report]
title = Charge Slip
page = A5
[query]
SELECT 1 AS N
[pageheader]
center bold 12 | CHARGE SLIP
[columns]
N | No. | 100 | right | 0
)";

// The slip opened on a workstation without a printer: its printouts go under a home folder of its own.
struct SlipKeptAsFile {
    SlipKeptAsFile() {
        setDocumentsFolder(home.path());
        writeFile(dir.filePath("Slip.rpt"), kSlipTemplate);
        slip = Report::open(dir.filePath("Slip.rpt"));
    }
    PrintServer noPrinter;
    QTemporaryDir home, dir;
    ReportPtr slip;
};

}  // namespace

// One workstation without a printer: prints its slips, run by the test below
// in a process of its own, into the documents folder the test gives.
class SlipPrintingWorker : public QObject {
    Q_OBJECT
private slots:
    void printSlips() {
        if (qEnvironmentVariableIsEmpty("TABLORA_SLIP_WORKER")) QSKIP("run by SlipFiles in a process of its own");
        const PrintServer noPrinter;
        Fixture f;
        setDocumentsFolder(qEnvironmentVariable("TABLORA_SLIP_DOCUMENTS"));
        QTemporaryDir dir;
        writeFile(dir.filePath("Slip.rpt"), kSlipTemplate);
        ReportPtr slip = Report::open(dir.filePath("Slip.rpt"));
        for (int i = 0; i < kSlipsEach; ++i) PrintOut(*slip);
    }
};

class SlipFiles : public QObject {
    Q_OBJECT
private slots:
    void workstationsPrintingAtOnceWithoutAPrinterEachKeepEverySlip() {
        QTemporaryDir home;
        QList<QProcess*> workers;
        for (int i = 0; i < kWorkstations; ++i) {
            auto* p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("TABLORA_SLIP_WORKER", "1");
            env.insert("TABLORA_SLIP_DOCUMENTS", home.path());
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            p->start(QCoreApplication::applicationFilePath(), {"SlipPrintingWorker"});
            workers << p;
        }
        for (QProcess* p : workers) {
            QVERIFY(p->waitForFinished(test::workerWaitMs()));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        const QDir printouts(home.filePath("Tablora printouts"));
        const QStringList files = printouts.entryList({"Charge Slip *.pdf"}, QDir::Files);
        QCOMPARE(files.size(), kWorkstations * kSlipsEach);
        for (const QString& file : files) QVERIFY2(QFileInfo(printouts.filePath(file)).size() > 0, qPrintable(file));
        QVERIFY(pdfText(printouts.filePath(files.last())).contains("CHARGE SLIP"));
    }

    // A slip names the patient and the charges: its file and the folder made for it are the user's alone.
    void aSlipKeptAsAFileIsTheUsersAlone() {
        Fixture f;
        SlipKeptAsFile kept;
        PrintOut(*kept.slip);
        setDocumentsFolder(QString());
        const QDir printouts(kept.home.filePath("Tablora printouts"));
        const QStringList files = printouts.entryList({"Charge Slip *.pdf"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(ownerOnly(printouts.path()));
        QVERIFY(ownerOnly(printouts.filePath(files.first())));
    }

    // A slip's print cancelled on its progress is told after the save with where to reprint it, never as
    // printed, and keeps no part of its file.
    void aCancelledSlipSaysWhereToReprintIt() {
        Fixture f;
        SlipKeptAsFile kept;
        ReportPtr& slip = kept.slip;
        slip->document();  // laid out already, as a slip the window showed: the progress cancelled is the print's
        queueProgress([](QDialog* d) { static_cast<QProgressDialog*>(d)->cancel(); });
        const bool printed = printAfterSave(
            {"The request was saved under charge slip CS0001", "the list of posted medicines"},
            [&] { PrintOut(*slip); });
        setDocumentsFolder(QString());
        QVERIFY(!printed);
        QCOMPARE(Prompt::shownTexts(),
                 QStringList({"Printing the report...",
                              "The request was saved under charge slip CS0001, but its slip could not be printed: The "
                              "printing was cancelled. Nothing was printed. Reprint it from the list of posted "
                              "medicines."}));
        QCOMPARE(QDir(kept.home.filePath("Tablora printouts")).entryList(QDir::Files), QStringList());
    }
};

TABLORA_TEST(SlipPrintingWorker)
TABLORA_TEST(SlipFiles)
#include "tst_SlipFiles.moc"
