#include "platform/Prompt.h"
#include "reports/PrintedSlip.h"
#include "reports/ReportTestSupport.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/ReportPainter.h"
#include "support/FailingPrintouts.h"
#include "support/PrintServer.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;
using namespace tablora::test;

// A print server that answers late, each answer within the limit: each row waits as long as its answers take.
class PrintServerWaits : public QObject {
    Q_OBJECT
private slots:
    void init() { useSourceReports(); }

    // A print server whose every answer comes late, yet within the limit on each, is waited for with the
    // progress window and its Cancel: the slip prints once, nothing is told and nothing kept. A body that
    // comes a while after its head is read whole.
    void aServerThatAnswersWithinTheLimitIsWaitedFor_data() {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("splitMs");
        QTest::newRow("each answer after 2 s") << 2000 << 0;
        QTest::newRow("each answer after 6 s") << 6000 << 0;
        QTest::newRow("each answer after 8 s") << 8000 << 0;
        QTest::newRow("each answer's body 0.3 s after its head") << 0 << 300;
    }
    void aServerThatAnswersWithinTheLimitIsWaitedFor() {
        QFETCH(int, delayMs);
        QFETCH(int, splitMs);
        Fixture f;
        const Slip slip(f, "Slow Slip");
        PrintoutsFolder folder(false);
        PrintServer server({{kWard, true}});
        QVERIFY(printServerLimits().answerMs > delayMs);
        const AnswerProxy proxy(server, [&](int, int) { return AnswerProxy::Fate{delayMs, splitMs, false}; });
        const WindowTimer timer;
        QVERIFY(printSlip(*slip.report).printed);
        QCOMPARE(shownMessages(), QStringList());
        QVERIFY(timer.fired);
        if (delayMs > 0)
            QVERIFY2(Prompt::shownTexts().contains("Waiting for the print server..."),
                     qPrintable(Prompt::shownTexts().join(" | ")));
        const QList<PrintServer::Job> jobs = server.jobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().state, QString("completed"));
        QVERIFY(jobs.first().pages > 0);
        QCOMPARE(folder.pdfFiles(), QStringList());
    }
};

TABLORA_TEST(PrintServerWaits)
#include "tst_PrintServerWaits.moc"
