#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/TaskProgress.h"
#include "reports/PrintedSlip.h"
#include "reports/ReportTestSupport.h"
#include "reports/engine/LeftPrintJobs.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/PrinterQueue.h"
#include "reports/engine/ReportPainter.h"
#include "support/FailingPrintouts.h"
#include "support/PrintServer.h"
#include "support/TestRegistry.h"

#include <cups/cups.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <memory>

#include <sys/stat.h>

using namespace tablora;
using namespace tablora::test;

namespace {

// Each job's name without the print's mark, and the mark: "Charge Slip [<copy>-<print>]".
QString titleOf(const PrintServer::Job& job) { return job.title.section(" [", 0, 0); }
QString copyOf(const PrintServer::Job& job) {
    return QRegularExpression(R"(\[([0-9a-f]{16})-\d+\]$)").match(job.title).captured(1);
}

// The plan of a proxy that holds the n-th answer (from 0) to the operation past the short limit.
AnswerProxy::Plan holdingAnswer(int operation, int nth) {
    auto seen = std::make_shared<int>(0);
    return [=](int asked, int) {
        const bool held = asked == operation && (*seen)++ == nth;
        return AnswerProxy::Fate{held ? 4000 : 0, 0, false};
    };
}

QJsonArray listKept() {
    QFile file(leftPrintJobsFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

void writeList(const QByteArray& bytes) {
    QFile file(leftPrintJobsFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(bytes) == bytes.size());
}

// The files set aside beside the list.
QStringList setAside() {
    return QDir(QFileInfo(leftPrintJobsFile()).absolutePath())
        .entryList({"LeftPrintJobs.unreadable-*.json"}, QDir::Files);
}

void removeSetAside() {
    const QDir folder(QFileInfo(leftPrintJobsFile()).absolutePath());
    for (const QString& name : setAside()) QFile::remove(folder.filePath(name));
}

// What the server itself says of the job (around any proxy): its state, 0 when it knows none.
int stateOnServer(const QByteArray& socket, int id) {
    http_t* http = httpConnect2(socket.constData(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    ipp_t* asked = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddInteger(asked, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* answer = cupsDoRequest(http, asked, "/jobs/");
    ipp_attribute_t* state = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
    const int found = state ? ippGetInteger(state, 0) : 0;
    ippDelete(answer);
    httpClose(http);
    return found;
}

// The job cancelled or let go on the server itself, as another copy sharing these settings, or IT, does; a
// job let go is waited for until its printer is done with it.
void settleOnServer(const QByteArray& socket, int id, bool letGo) {
    http_t* http = httpConnect2(socket.constData(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    ipp_t* asked = ippNewRequest(letGo ? IPP_OP_RELEASE_JOB : IPP_OP_CANCEL_JOB);
    ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddInteger(asked, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoRequest(http, asked, "/jobs/"));
    httpClose(http);
    for (int waited = 0; letGo && waited < 5000 && stateOnServer(socket, id) != IPP_JSTATE_COMPLETED; waited += 20)
        QThread::msleep(20);
}

// The next print after a job given up on prints; the job is cancelled, or told where it was let go and printed.
void checkNextPrintSettles(PrintServer& server, Report& next, bool letGo) {
    const Told printed = printSlip(next);
    QVERIFY(printed.printed);
    QCOMPARE(printed.message,
             letGo ? QString("The printout \"Charge Slip\" that Tablora told as not printed was let go on the print "
                             "server after Tablora gave it up, and has printed on the printer ") +
                         kWard + ": check whether it was also printed again."
                   : QString());
    const QList<PrintServer::Job> jobs = server.jobs();
    QCOMPARE(jobs.size(), 2);
    QCOMPARE(jobs[0].state, QString(letGo ? "completed" : "canceled"));
    QCOMPARE(jobs[1].state, QString("completed"));
    QCOMPARE(listKept(), QJsonArray());
}
}  // namespace

// A job given up on is cancelled only once the print server's record proves it this print's: the name it
// was made under, which carries a mark no other print of any copy shares, its user, and no more documents
// than it was sent. Nothing is cancelled by its title alone. The list of jobs to cancel outlives the program.
class LeftPrintJobs : public QObject {
    Q_OBJECT
private slots:
    void init() { useSourceReports(); }
    void cleanup() { removeSetAside(); }

    // Two workstations print the same kind of slip under one user name. Workstation A's job is made but its
    // answer comes past the limit; while B's job is made and its printout not yet whole, A prints again: A
    // cancels its own job, never B's, and B's slip prints, nothing told.
    void twoWorkstationsUnderOneUserNameCancelOnlyTheirOwn() {
        Fixture f;
        PrintoutsFolder folder(false);
        const ShortPrintServerWaits waits;
        PrintServer server({{kWard, true}});
        // Jobs are made by B, then by A twice: A's first making is answered late.
        const AnswerProxy proxy(server, holdingAnswer(IPP_OP_CREATE_JOB, 1));
        const std::unique_ptr<PrinterQueue> stationB = anotherCopysPrinterQueue();
        Slip slipA(f, "Charge Slip");
        Slip slipB(f, "Charge Slip");
        // Laid out before: the script below is the hand-over's.
        QVERIFY(!slipA.report->document().pages.isEmpty() && !slipB.report->document().pages.isEmpty());
        Told firstOfA, secondOfA;
        bool metB = false;
        // B's hand-over at its printout, its job made.
        queueProgress(
            [&](QDialog*) {
                metB = true;
                setPrinterQueue(nullptr);
                firstOfA = printSlip(*slipA.report);
                secondOfA = printSlip(*slipA.report);
                setPrinterQueue(stationB.get());
            },
            2);
        setPrinterQueue(stationB.get());
        const Told ofB = printSlip(*slipB.report);
        setPrinterQueue(nullptr);
        QVERIFY(metB);
        QVERIFY(ofB.printed);
        // Of all three prints only A's first was told anything.
        QCOMPARE(shownMessages(), QStringList{firstOfA.message});
        QVERIFY(!firstOfA.printed);
        QVERIFY2(firstOfA.message.startsWith(kSaved + ", but its slip could not be printed: The print server does "
                                                      "not answer; the printout was kept as the PDF file "),
                 qPrintable(firstOfA.message));
        QVERIFY2(secondOfA.printed && secondOfA.message.isEmpty(), qPrintable(secondOfA.message));
        const QList<PrintServer::Job> jobs = server.jobs();
        QCOMPARE(jobs.size(), 3);
        // B's, made first, printed; A's given up on was cancelled before it printed anything; A's next printed.
        QCOMPARE(jobs[0].state, QString("completed"));
        QVERIFY(jobs[0].pages > 0);
        QCOMPARE(jobs[1].state, QString("canceled"));
        QVERIFY(jobs[1].pdf.isEmpty());
        QCOMPARE(jobs[2].state, QString("completed"));
        QVERIFY(jobs[2].pages > 0);
        // The queue shows each slip's title, and each copy's own mark.
        for (const PrintServer::Job& job : jobs) QCOMPARE(titleOf(job), QString("Charge Slip"));
        QVERIFY(!copyOf(jobs[0]).isEmpty());
        QCOMPARE(copyOf(jobs[1]), copyOf(jobs[2]));
        QVERIFY(copyOf(jobs[0]) != copyOf(jobs[1]));
        QVERIFY(jobs[1].title != jobs[2].title);
        QCOMPARE(listKept(), QJsonArray());
    }

    // A slip's printout is sent and its answer comes past the limit: the job stays held, left to cancel. The
    // print server restarts on an emptied spool and numbers from 1 again; the user's own held report is now
    // job 1. The next print leaves it held with its printout, and tells nothing of it.
    void aJobIdTheServerGivesAgainIsLeftAlone() {
        Fixture f;
        PrintoutsFolder folder(false);
        const ShortPrintServerWaits waits;
        PrintServer server({{kWard, true}});
        const AnswerProxy proxy(server, holdingAnswer(IPP_OP_SEND_DOCUMENT, 0));
        Slip slip(f, "Charge Slip");
        const Told given = printSlip(*slip.report);
        QVERIFY(!given.printed);
        QVERIFY2(given.message.contains("The print server does not answer"), qPrintable(given.message));
        QCOMPARE(listKept().size(), 1);
        QCOMPARE(listKept().first().toObject().value("id").toInt(), 1);
        server.restartEmptied();
        const int night = server.holdJob(kWard, "Night Stock Report", "%PDF-1.4 the night's stock");
        QCOMPARE(night, 1);
        Slip next(f, "Ward Slip");
        const Told printed = printSlip(*next.report);
        QVERIFY2(printed.printed && printed.message.isEmpty(), qPrintable(printed.message));
        const QList<PrintServer::Job> jobs = server.jobs();
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs[0].title, QString("Night Stock Report"));
        QCOMPARE(jobs[0].state, QString("pending-held"));
        QCOMPARE(titleOf(jobs[1]), QString("Ward Slip"));
        QCOMPARE(jobs[1].state, QString("completed"));
        // The job given up on went with the spool: nothing is left to cancel.
        QCOMPARE(listKept(), QJsonArray());
    }

    // A job given up on whole (its printout's answer past the limit) is cancelled at the next print while
    // held; let go on the print server by someone else and printed meanwhile, it is told, once.
    void aJobLeftToCancelIsCancelledOrToldAtTheNextPrint_data() {
        QTest::addColumn<bool>("letGo");
        QTest::newRow("still held") << false;
        QTest::newRow("let go on the server and printed") << true;
    }
    void aJobLeftToCancelIsCancelledOrToldAtTheNextPrint() {
        QFETCH(bool, letGo);
        Fixture f;
        PrintoutsFolder folder(false);
        const ShortPrintServerWaits waits;
        PrintServer server({{kWard, true}});
        const AnswerProxy proxy(server, holdingAnswer(IPP_OP_SEND_DOCUMENT, 0));
        Slip slip(f, "Charge Slip");
        QVERIFY(!printSlip(*slip.report).printed);
        QCOMPARE(server.jobs().first().state, QString("pending-held"));
        if (letGo) {
            server.releaseJob(1);
            QCOMPARE(server.jobs().first().state, QString("completed"));
        }
        Slip next(f, "Ward Slip");
        checkNextPrintSettles(server, *next.report, letGo);
        if (QTest::currentTestFailed()) return;
        // Told once: the next print says nothing more.
        QVERIFY(printSlip(*next.report).printed);
        QCOMPARE(shownMessages().size(), letGo ? 2 : 1);
    }

    // Another copy sharing these settings, or IT, settles the job left to cancel between this copy's reading
    // it held and its cancel, which the server then refuses: it is told as it now stands, never as still held
    // and to be cancelled.
    void aJobSettledMeanwhileIsToldAsItStands_data() {
        QTest::addColumn<bool>("letGo");
        QTest::newRow("cancelled meanwhile") << false;
        QTest::newRow("let go and printed meanwhile") << true;
    }
    void aJobSettledMeanwhileIsToldAsItStands() {
        QFETCH(bool, letGo);
        Fixture f;
        PrintoutsFolder folder(false);
        const ShortPrintServerWaits waits;
        PrintServer server({{kWard, true}});
        const QByteArray socket = server.socket();
        bool given = false, settled = false;
        const AnswerProxy proxy(server, [&](int asked, int) {
            AnswerProxy::Fate fate;
            if (asked == IPP_OP_SEND_DOCUMENT && !given) {
                given = true;
                fate.delayMs = 4000;
            } else if (asked == IPP_OP_GET_JOB_ATTRIBUTES && given && !settled) {
                // The server has just said the job is held.
                settled = true;
                settleOnServer(socket, 1, letGo);
            }
            return fate;
        });
        Slip slip(f, "Charge Slip");
        QVERIFY(!printSlip(*slip.report).printed);
        QCOMPARE(server.jobs().first().state, QString("pending-held"));
        Slip next(f, "Ward Slip");
        checkNextPrintSettles(server, *next.report, letGo);
        QVERIFY(settled);
    }

    // What the list cannot keep (its folder's file cannot be written) is still cancelled in this run, and the
    // question at close says it could not be noted for the next start.
    void aJobTheListCannotKeepIsNamedAtClose() {
        Fixture f;
        PrintoutsFolder folder(false);
        const ShortPrintServerWaits waits;
        PrintServer server({{kWard, true}});
        const AnswerProxy proxy(server, holdingAnswer(IPP_OP_SEND_DOCUMENT, 0));
        // A folder in the list's place: no file can be written there.
        QVERIFY(QDir().mkpath(leftPrintJobsFile()));
        Slip slip(f, "Charge Slip");
        QVERIFY(!printSlip(*slip.report).printed);
        const QString atClose = leftPrintJobsAtClose();
        QVERIFY2(atClose.startsWith("Tablora gave up on printouts that may still be held on a print server: \"Charge "
                                    "Slip\" on " +
                                    kWard + ", and could not note them for the next start ("),
                 qPrintable(atClose));
        QVERIFY2(atClose.endsWith("): cancel them on the print server, or ask IT to.\r\n"), qPrintable(atClose));
        Slip next(f, "Ward Slip");
        QVERIFY(printSlip(*next.report).printed);
        QCOMPARE(server.jobs().first().state, QString("canceled"));
        QCOMPARE(leftPrintJobsAtClose(), QString());
        QVERIFY(QDir().rmdir(leftPrintJobsFile()));
    }

    // The list is the program's own data, read whole: one it cannot read, or an entry of it, is set aside
    // beside it and told, never settled; what can be read of it is settled. A link in its place is refused
    // and left as it is.
    void theListIsReadWholeOrSetAside_data() {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("why");
        QTest::newRow("not a list") << QByteArray("rm -rf ~")
                                    << ": it is not a list Tablora writes. It was set aside as ";
        QTest::newRow("an entry of another kind")
            << QByteArray(R"([{"what": "command", "run": "rm -rf ~"}, @GOOD@])")
            << " (an entry is not a held print job). What it could not read was set aside as ";
        QTest::newRow("an id not whole")
            << QByteArray(R"([@GOOD@, {"what": "held print job", "server": "s", "port": 631, "queue": "q",
                 "id": 1.5, "name": "n", "user": "u", "documents": 0, "printer": "", "title": "", "mayPrint": false}])")
            << " (its id is not a whole number from 0 to 2147483647). What it could not read was set aside as ";
        QTest::newRow("larger than Tablora writes it") << QByteArray(qsizetype{2} * 1024 * 1024, ' ')
                                                       << ": it is larger than Tablora writes it. It was set aside as ";
        QTest::newRow("a link in its place") << QByteArray() << "";
    }
    void theListIsReadWholeOrSetAside() {
        QFETCH(QByteArray, written);
        QFETCH(QString, why);
        Fixture f;
        PrintServer server({{kWard, true}});
        // An entry the list may well hold: a job the server no longer knows.
        QJsonObject good{{"what", "held print job"},
                         {"server", QString::fromUtf8(server.socket())},
                         {"port", ippPort()},
                         {"queue", kWard},
                         {"id", 7},
                         {"name", "Charge Slip [0123456789abcdef-1]"},
                         {"user", QString::fromLocal8Bit(cupsUser())},
                         {"documents", 0},
                         {"printer", kWard},
                         {"title", "Charge Slip"},
                         {"mayPrint", false}};
        const QString path = leftPrintJobsFile();
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("target.json");
        if (why.isEmpty()) {
            writeFile(target, "[]");
            QVERIFY(QFile::link(target, path));
        } else {
            written.replace("@GOOD@", QJsonDocument(good).toJson(QJsonDocument::Compact));
            writeList(written);
        }
        settleLeftPrintJobs();
        const QStringList told = shownMessages();
        QCOMPARE(told.size(), 1);
        if (why.isEmpty()) {
            QCOMPARE(told.first(),
                     "Tablora could not read its list of printouts to cancel: " + QDir::toNativeSeparators(path) +
                         " is a symbolic link, not a file of Tablora's: it was left as it is. Remove "
                         "the link. A printout Tablora gave up on may still be held on a print server: "
                         "do not let held jobs go there; cancel them, or ask IT to.");
            QVERIFY(QFileInfo(path).isSymLink());
            QFile kept(target);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("[]"));
            QVERIFY(QFile::remove(path));
            return;
        }
        QCOMPARE(setAside().size(), 1);
        const QString aside = QDir(QFileInfo(path).absolutePath()).filePath(setAside().first());
        QVERIFY2(told.first().contains(why + QDir::toNativeSeparators(aside) +
                                       ". A printout Tablora gave up on may "
                                       "still be held on a print server"),
                 qPrintable(told.first()));
        QVERIFY2(told.first().startsWith("Tablora could not read "), qPrintable(told.first()));
        // What could be read was settled (its job is gone) and taken off; what was set aside stays as written.
        QVERIFY(!QFileInfo::exists(path));
        QFile asideFile(aside);
        QVERIFY(asideFile.open(QIODevice::ReadOnly));
        QVERIFY(!asideFile.readAll().contains("Charge Slip [0123456789abcdef-1]"));
    }

    // A FIFO in the place of the list's lock is named at once, nothing waits on it, and the list stays as it
    // was; it is never told as another Tablora writing the list.
    void aFifoInTheListsLockIsNamedAtOnce() {
        Fixture f;
        const QByteArray list = R"([{"what": "held print job", "server": "s", "port": 631, "queue": "q", "id": 7,
            "name": "Charge Slip [0123456789abcdef-1]", "user": "u", "documents": 0, "printer": "q",
            "title": "Charge Slip", "mayPrint": false}])";
        writeList(list);
        const QString lock = leftPrintJobsFile() + ".lock";
        QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        settleLeftPrintJobs();
        QCOMPARE(
            shownMessages(),
            QStringList{"Tablora could not read its list of printouts to cancel: " + QDir::toNativeSeparators(lock) +
                        " is a named pipe, not a lock file of Tablora's: it was left as it is. Remove it. A "
                        "printout Tablora gave up on may still be held on a print server: do not let held jobs "
                        "go there; cancel them, or ask IT to."});
        QVERIFY(QFileInfo(lock).exists() && !QFileInfo(lock).isFile());
        QFile kept(leftPrintJobsFile());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), list);
        QVERIFY(QFile::remove(lock));
        QVERIFY(QFile::remove(leftPrintJobsFile()));
    }
};

TABLORA_TEST(LeftPrintJobs)
#include "tst_LeftPrintJobs.moc"
