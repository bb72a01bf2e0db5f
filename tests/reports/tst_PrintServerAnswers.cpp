#include "platform/Prompt.h"
#include "platform/TaskProgress.h"
#include "reports/PrintedSlip.h"
#include "reports/ReportTestSupport.h"
#include "reports/engine/LeftPrintJobs.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/PrinterQueue.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "support/FailingPrintouts.h"
#include "support/PrintServer.h"
#include "support/RecordingPrinter.h"
#include "support/TestRegistry.h"

#include <cups/cups.h>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>

using namespace tablora;
using namespace tablora::test;

namespace {

// The file a message says a printout was kept as.
QString keptFile(const QString& told) {
    return QRegularExpression(QStringLiteral("was kept as the PDF file (.+\\.pdf)")).match(told).captured(1);
}

QList<PrintServer::Job> jobsTitled(const QList<PrintServer::Job>& jobs, const QString& title) {
    QList<PrintServer::Job> titled;
    for (const PrintServer::Job& job : jobs)
        if (job.title.startsWith(title + " [")) titled << job;
    return titled;
}

int printedOf(const QList<PrintServer::Job>& jobs) {
    return int(std::count_if(jobs.cbegin(), jobs.cend(), [](const PrintServer::Job& job) {
        return job.state == QLatin1String("completed") && !job.pdf.isEmpty();
    }));
}

// What the server did with every job: printed whole, or never begun (a job cancelled once its printing
// began was cut off); none is left held.
void checkNoneCutOffOrLeft(const QList<PrintServer::Job>& jobs) {
    for (const PrintServer::Job& job : jobs) {
        const QString seen = job.title + ": " + job.state;
        QVERIFY2(job.state == QLatin1String("completed") || job.state == QLatin1String("canceled"), qPrintable(seen));
        if (job.state == QLatin1String("canceled")) QVERIFY2(!job.processed, qPrintable(seen));
        if (job.state == QLatin1String("completed")) QVERIFY2(job.pages > 0, qPrintable(seen));
    }
}

}  // namespace

class PrintServerAnswers : public QObject {
    Q_OBJECT
private slots:
    void init() { useSourceReports(); }

    // An answer lost at a step of the hand-over is told as what the server did: a job never let go is
    // cancelled and told not printed, its PDF kept; one let go is asked after, and prints once, told as
    // printed, never cancelled.
    void aLostAnswerIsToldAsWhatTheServerDid_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("printed");
        QTest::newRow("the job's making") << int(IPP_OP_CREATE_JOB) << false;
        QTest::newRow("the printout") << int(IPP_OP_SEND_DOCUMENT) << false;
        QTest::newRow("the job's release") << int(IPP_OP_RELEASE_JOB) << true;
    }
    void aLostAnswerIsToldAsWhatTheServerDid() {
        QFETCH(int, operation);
        QFETCH(bool, printed);
        Fixture f;
        Slip slip(f, "Lost Answer");
        PrintoutsFolder folder(false);
        PrintServer server({{kWard, true}});
        Told told;
        {
            bool dropped = false;
            const AnswerProxy proxy(server, [&](int asked, int) {
                const bool drop = asked == operation && !dropped;
                dropped = dropped || drop;
                return AnswerProxy::Fate{0, 0, drop};
            });
            told = printSlip(*slip.report);
            QVERIFY(dropped);
        }
        QCOMPARE(told.printed, printed);
        const QList<PrintServer::Job> jobs = server.jobs();
        QCOMPARE(jobs.size(), 1);
        checkNoneCutOffOrLeft(jobs);
        QCOMPARE(printedOf(jobs), printed ? 1 : 0);
        if (printed) {
            QCOMPARE(told.message, QString());
            QCOMPARE(folder.pdfFiles(), QStringList());
            return;
        }
        QCOMPARE(folder.pdfFiles().size(), 1);
        QCOMPARE(told.message, kSaved +
                                   ", but its slip could not be printed: The print server broke off the connection; "
                                   "the printout was kept as the PDF file " +
                                   QDir::toNativeSeparators(folder.pdfFiles().first()) + ". Reprint it from " +
                                   kReprint + ".");
    }

    // A release whose answer was lost is asked after and told as the server says it: a job whose printer
    // stopped part way may still print; a server that keeps no record of a job once done cannot say, and
    // the words promise no later answer. The PDF is kept, and the pharmacist looks at the printer first.
    void aReleaseNotHeardIsToldAsTheServerSaysIt_data() {
        QTest::addColumn<bool>("keepsHistory");
        QTest::addColumn<int>("stateSaid");
        QTest::addColumn<QString>("why");
        QTest::newRow("its printer stopped part way")
            << true << int(IPP_JSTATE_STOPPED)
            << "The printer " + kWard +
                   " stopped part way through the printout, and may print it when it is started again";
        QTest::newRow("a server that keeps no job history")
            << false << 0
            << QString(
                   "The print server's answer was lost once it held the whole printout, and it keeps no record "
                   "of a printout once it is done: whether it printed cannot be known");
    }
    void aReleaseNotHeardIsToldAsTheServerSaysIt() {
        QFETCH(bool, keepsHistory);
        QFETCH(int, stateSaid);
        QFETCH(QString, why);
        Fixture f;
        Slip slip(f, "Unconfirmed Slip");
        PrintoutsFolder folder(false);
        PrintServer server({{kWard, true}}, keepsHistory);
        Told told;
        {
            bool dropped = false;
            const AnswerProxy proxy(server, [&](int asked, int) {
                AnswerProxy::Fate fate;
                if (asked == IPP_OP_RELEASE_JOB && !dropped) {
                    dropped = true;
                    fate.drop = true;
                    // Lost once the job is done: a server without its history has forgotten it by then.
                    fate.delayMs = keepsHistory ? 0 : 3000;
                }
                if (asked == IPP_OP_GET_JOB_ATTRIBUTES) fate.jobState = stateSaid;
                return fate;
            });
            told = printSlip(*slip.report);
            QVERIFY(dropped);
        }
        QVERIFY(!told.printed);
        QCOMPARE(folder.pdfFiles().size(), 1);
        QCOMPARE(told.message, kSaved + ", but its slip may not have been printed: " + why +
                                   "; the printout was kept as the PDF file " +
                                   QDir::toNativeSeparators(folder.pdfFiles().first()) +
                                   ". Look at the printer before reprinting it from " + kReprint + ".");
        if (keepsHistory) QCOMPARE(printedOf(server.jobs()), 1);
    }

    // A release the server never had, silent until the program gave up waiting, and the job said still held
    // when asked on a new link: the job is cancelled on that link, as this print's own, and told not printed,
    // its PDF kept; nothing is left held to print after the pharmacist reprinted it.
    void aReleaseTheServerNeverHadIsCancelledOnTheLinkThatAnswered() {
        Fixture f;
        Slip slip(f, "Unheard Release");
        PrintoutsFolder folder(false);
        const ShortPrintServerWaits waits;
        PrintServer server({{kWard, true}});
        Told told;
        {
            bool withheld = false;
            const AnswerProxy proxy(
                server, [](int, int) { return AnswerProxy::Fate{}; },
                [&](int asked) {
                    const bool now = asked == IPP_OP_RELEASE_JOB && !withheld;
                    withheld = withheld || now;
                    return now;
                });
            told = printSlip(*slip.report);
            QVERIFY(withheld);
        }
        QVERIFY(!told.printed);
        QCOMPARE(folder.pdfFiles().size(), 1);
        QCOMPARE(told.message, kSaved + ", but its slip could not be printed: " + printServerSilent() +
                                   "; the printout was kept as the PDF file " +
                                   QDir::toNativeSeparators(folder.pdfFiles().first()) + ". Reprint it from " +
                                   kReprint + ".");
        const QList<PrintServer::Job> jobs = server.jobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().state, QString("canceled"));
        QVERIFY(!jobs.first().processed);
        QCOMPARE(leftPrintJobsAtClose(), QString());
    }

    // A print that may have printed (its release sent, the server silent after) is told so, and to look at
    // the printer before printing it again, when its PDF cannot be kept either: the PDF's own failure is
    // told beside it, never "could not be printed", and it did print.
    void aPrintThatMayHavePrintedIsToldSoWhenItsPdfCannotBeKept_data() {
        QTest::addColumn<bool>("viewer");
        QTest::newRow("a save's slip") << false;
        QTest::newRow("the report viewer's Print") << true;
    }
    void aPrintThatMayHavePrintedIsToldSoWhenItsPdfCannotBeKept() {
        QFETCH(bool, viewer);
        Fixture f;
        Slip slip(f, "Unconfirmed Slip");
        PrintoutsFolder folder(true);
        const ShortPrintServerWaits waits;
        PrintServer server({{kWard, true}});
        bool dropped = false;
        const AnswerProxy proxy(server, [&](int asked, int) {
            AnswerProxy::Fate fate;
            if (asked == IPP_OP_RELEASE_JOB && !dropped) fate.drop = dropped = true;
            if (asked == IPP_OP_GET_JOB_ATTRIBUTES) fate.delayMs = 4000;
            return fate;
        });
        const QString why =
            "The print server was lost once it held the whole printout, and may still print it when it answers "
            "again, and the printout could not be saved in " +
            QDir::toNativeSeparators(printoutsFolder());
        if (viewer) {
            frmView& view = frmView::instance();
            view.LoadReport(slip.report);
            Prompt::queueDialog([&](QDialog* d) {
                auto* shown = static_cast<frmView*>(d);
                QTest::mouseClick(shown->cmdPrint, Qt::LeftButton);
                shown->reject();
            });
            Prompt::exec(&view);
            QCOMPARE(shownMessages(), QStringList{"The report may not have been printed: " + why +
                                                  ". Look at the printer before printing again."});
        } else {
            const Told told = printSlip(*slip.report);
            QVERIFY(!told.printed);
            QCOMPARE(told.message, kSaved + ", but its slip may not have been printed: " + why +
                                       ". Look at the printer before reprinting it from " + kReprint + ".");
        }
        QVERIFY(dropped);
        QCOMPARE(folder.pdfFiles(), QStringList());
        QCOMPARE(printedOf(server.jobs()), 1);
    }

    // A shift of prints, the print server left alone or flapping (answers late, late past the limit, cut in
    // two or lost, the server stopped and started, frozen and thawed): each slip is printed once and told
    // nothing, or told not printed (or perhaps not) with its PDF kept, never both; no job is cut off
    // mid-print, and none is left held once the server answers again.
    void aShiftOfPrintsIsEachPrintedOnceOrKept_data() {
        QTest::addColumn<bool>("flapping");
        QTest::newRow("the server left alone") << false;
        QTest::newRow("the server flapping") << true;
    }
    void aShiftOfPrintsIsEachPrintedOnceOrKept() {
        QFETCH(bool, flapping);
        constexpr int kPrints = 12;
        Fixture f;
        PrintoutsFolder folder(false);
        std::optional<ShortPrintServerWaits> waits;
        if (flapping) waits.emplace();
        PrintServer server({{kWard, true}});
        QRandomGenerator random(20261217);
        // Left alone at the end: the print after the shift finds what was left on the server.
        std::atomic<bool> leftAlone{!flapping};
        const auto flap = [&](int, int) {
            if (leftAlone) return AnswerProxy::Fate{};
            const int roll = int(random.bounded(100));
            if (roll < 8) return AnswerProxy::Fate{0, 0, true};
            if (roll < 16) return AnswerProxy::Fate{4000, 0, false};
            if (roll < 30) return AnswerProxy::Fate{0, 200, false};
            if (roll < 45) return AnswerProxy::Fate{1000, 0, false};
            return AnswerProxy::Fate{};
        };
        QList<Told> told;
        QObject timers;
        {
            const AnswerProxy proxy(server, flap);
            for (int print = 1; print <= kPrints; ++print) {
                Slip slip(f, QString("Shift %1").arg(print));
                if (flapping && print == 5) {
                    server.jobs();  // what prints is done before the server goes away
                    server.stop();
                }
                if (flapping && (print == 8 || print == 10)) {
                    server.freeze();
                    QTimer::singleShot(print == 8 ? 1500 : 4500, &timers, [&server] { server.thaw(); });
                }
                told << printSlip(*slip.report);
                if (flapping && print == 5) server.start();
            }
            server.thaw();
            leftAlone = true;
            Slip after(f, "After the shift");
            QVERIFY(printSlip(*after.report).printed);
        }
        const QList<PrintServer::Job> jobs = server.jobs();
        checkNoneCutOffOrLeft(jobs);
        QStringList kept;
        for (int print = 1; print <= kPrints; ++print) {
            const Told& outcome = told[print - 1];
            const int printed = printedOf(jobsTitled(jobs, QString("Shift %1").arg(print)));
            const QString seen = QString("print %1: %2").arg(print).arg(outcome.message);
            if (outcome.printed) {
                QVERIFY2(outcome.message.isEmpty() && printed == 1, qPrintable(seen));
                continue;
            }
            QVERIFY2(flapping, qPrintable(seen));
            const bool perhaps = outcome.message.contains("may not have been printed");
            QVERIFY2(outcome.message.startsWith(kSaved + ", but its slip ") &&
                         !outcome.message.contains(QRegularExpression("Success|errno|Application Error")),
                     qPrintable(seen));
            QVERIFY2(printed == 0 || (perhaps && printed == 1), qPrintable(seen));
            kept << keptFile(outcome.message);
            QVERIFY2(QFile::exists(kept.last()), qPrintable(seen));
        }
        QStringList files = folder.pdfFiles();
        for (QString& file : files) file = QDir::toNativeSeparators(file);
        files.sort();
        kept.sort();
        QCOMPARE(files, kept);
        QCOMPARE(printedOf(jobsTitled(jobs, "After the shift")), 1);
        // The server stopped for the fifth print: the flapping was met.
        QCOMPARE(kept.isEmpty(), !flapping);
    }
};

TABLORA_TEST(PrintServerAnswers)
#include "tst_PrintServerAnswers.moc"
