#include "app/ChargeSlipNumbering.h"
#include "app/Messages.h"
#include "app/PrintBuffers.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "shared/entry/PostingSequence.h"
#include "suite/DrugService.h"
#include "suite/SessionLogin.h"
#include "suite/StockCardLine.h"
#include "support/DyingFiles.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace tablora;

namespace {

constexpr int kLines = 5;
constexpr int kDiedAtTheSeam = 86;
const QString kRequest = QStringLiteral("RQ-7001");
const QString kPatient = QStringLiteral("2026000101");

int pendingRequestRows() {
    return db()
        .scalar(
            "SELECT count(*) FROM STATION..tbNurseCommunicationFile WHERE RequestNumber = CAST(? AS VARCHAR(255)) "
            "AND ISNULL(LTRIM(RTRIM(RecordStatus)), '') = ''",
            {kRequest})
        .toInt();
}

// The save of a ward request as a posting window does it, in one unit of work:
// the stock held, a slip number, one stock-card line per requested item (each
// closing its request row), the slip's print rows and the audit line.
void postPendingRequest() {
    if (pendingRequestRows() == 0) return;
    UnitOfWork work(db());
    QList<QVariantList> itemsAt;
    for (int i = 0; i < kLines; ++i) itemsAt.append({QStringLiteral("10000%1").arg(i), "20"});
    holdStock(itemsAt);
    const QString slip = DocumentNumber(DocumentKind::ChargeSlip).take();
    for (int i = 0; i < kLines; ++i) {
        const QString item = QStringLiteral("10000%1").arg(i);
        StockCardLine line;
        line.idNum = kPatient;
        line.itemId = item;
        line.refNum = slip;
        line.quantity = 2.0;
        line.amount = 20.0;
        line.userId = gUserCode;
        line.locationId = "20";
        line.revenueId = "PH";
        line.summaryCode = "PH";
        line.requestNumber = kRequest;
        line.inOut = "I";
        line.communication = 1;
        gDrug->Drug.AppendStockCard(line);
    }
    ClearChargePrint("WS-A", kPatient, slip);
    for (int i = 0; i < kLines; ++i) {
        const QString item = QStringLiteral("10000%1").arg(i);
        ChargeLine print;
        print.owner = "WS-A";
        print.refNum = slip;
        print.idNum = kPatient;
        print.itemId = item;
        print.quantity = "2";
        print.amount = 20.0;
        AppendCharge(print);
    }
    SaveUserLog("Posted request " + kRequest + " on charge slip " + slip);
    work.commit();
}

// What the posting leaves in every file it writes, in one line.
QString postingState(Database& files) {
    const auto count = [&](const char* sql) { return files.scalar(QString::fromLatin1(sql)).toString(); };
    return QStringList{"lines " + count("SELECT count(*) FROM tbInvStockCard"),
                       "on hand " + count("SELECT sum(OnHand) FROM tbInvent"),
                       "counter " + count("SELECT LastNumber FROM tbPharmaChargeSlipCounter WHERE Kind = 'CHARGESLIP'"),
                       "print rows " + count("SELECT count(*) FROM tbPharmaChargePrint"),
                       "log " + count("SELECT count(*) FROM tbInvUserLog"),
                       "pending " + count("SELECT count(*) FROM STATION..tbNurseCommunicationFile "
                                          "WHERE ISNULL(LTRIM(RTRIM(RecordStatus)), '') = ''"),
                       "closed on the slip " + count("SELECT count(*) FROM STATION..tbNurseCommunicationFile r "
                                                     "WHERE r.RecordStatus = 'P' AND r.RefNum IN "
                                                     "(SELECT RefNum FROM tbInvStockCard)")}
        .join(", ");
}

const QString kNothingPosted =
    "lines 0, on hand 500, counter 500, print rows 0, log 0, pending 5, closed on the slip 0";
const QString kPostedOnce = "lines 5, on hand 490, counter 501, print rows 5, log 1, pending 0, closed on the slip 5";

void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) QFile::copy(from + '/' + name, to + '/' + name);
}

// Posts the request in each folder given, each in a process of its own, side by
// side, that ends at its dieAt-th change of a database file (a posting that
// changes fewer ends whole). Returns their exit codes in the same order (-1:
// crashed or hung).
QList<int> runPostingProcesses(QObject* parent, const QList<std::pair<QString, int>>& runs) {
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const auto& [folder, dieAt] : runs) {
        auto& p = processes.emplace_back(std::make_unique<QProcess>(parent));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TABLORA_POSTING_FOLDER", folder);
        env.insert("TABLORA_DIE_AT", QString::number(dieAt));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {"KilledPostingWorker"});
    }
    QList<int> exitCodes;
    for (auto& p : processes)
        exitCodes << (p->waitForFinished(test::workerWaitMs()) && p->exitStatus() == QProcess::NormalExit
                          ? p->exitCode()
                          : -1);
    return exitCodes;
}

// The posting workstation started on the folder: it posts what is still pending. Whatever it
// must do first (its death at a change of a file) is done once its connections are open.
void postAsTheWorkstation(const QString& folder, const std::function<void()>& beforePosting) {
    resetRunState();
    gCurrentUser = new SessionLogin;
    gCurrentUser->useDatabase(Database::openEmbedded(folder, false));
    gCurrentUser->SQLConnection()->setHostId(QString("WS-A"));
    gUserCode = "1001";
    gDrug = new DrugService;
    QVERIFY(gDrug->InitConnection(db().connectionString()));
    beforePosting();
    postPendingRequest();
    QVERIFY(!programEndRequested());
    resetRunState();
}

}  // namespace

// The posting workstation's side that dies, run by the test below in its own process.
class KilledPostingWorker : public QObject {
    Q_OBJECT
private slots:
    void postTheRequest() {
        const QString folder = qEnvironmentVariable("TABLORA_POSTING_FOLDER");
        if (folder.isEmpty()) QSKIP("run by PostingAtomicity in a process of its own");
        test::installDyingFiles();
        postAsTheWorkstation(
            folder, [] { test::dieAtFileOperation(qEnvironmentVariableIntValue("TABLORA_DIE_AT"), kDiedAtTheSeam); });
    }
};

class PostingAtomicity : public QObject {
    Q_OBJECT
private slots:
    // The process dies before each change of a file in turn: while the save's
    // statements run, and inside the commit between one file's change and the
    // next. Each time the files hold all of the posting or none of it, and
    // posting again what is still pending posts the request once.
    void aPostingKilledAnywhereIsAllOrNothingAndPostedOnce() {
        const QString start = test::tempFolder();
        {
            auto setup = Database::openEmbedded(start, false);
            const Database::SettingUp testRows(*setup);
            for (int i = 0; i < kLines; ++i) {
                const QString item = QStringLiteral("10000%1").arg(i);
                setup->execute("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES (?, '20', 100)", {item});
                setup->execute(
                    "INSERT INTO STATION..tbNurseCommunicationFile (RequestNumber, IDNum, InOut, RevenueID, "
                    "ItemID, Quantity, StationID) VALUES (?, ?, 'I', 'PH', ?, 2, 'NS2')",
                    {kRequest, kPatient, item});
            }
            setup->execute(
                "INSERT INTO tbPharmaChargeSlipCounter (Kind, PatientKey, LastNumber) VALUES ('CHARGESLIP', '', 500)");
            QCOMPARE(postingState(*setup), kNothingPosted);
        }
        // The deaths are tried a batch at a time, each in a copy of the start.
        const int batch = qMax(2, QThread::idealThreadCount());
        int killedBeforeTheEnd = 0, killedAfterThePosting = 0;
        bool postedWhole = false;
        for (int first = 1; !postedWhole; first += batch) {
            QList<std::pair<QString, int>> deaths;
            for (int dieAt = first; dieAt < first + batch; ++dieAt) {
                deaths.append({test::tempFolder(), dieAt});
                copyFolder(start, deaths.last().first);
            }
            const QList<int> exitCodes = runPostingProcesses(this, deaths);
            QStringList resumes;
            for (int i = 0; i < deaths.size(); ++i) {
                const auto& [folder, dieAt] = deaths[i];
                postedWhole = exitCodes[i] == 0;
                if (postedWhole) break;
                QCOMPARE(exitCodes[i], kDiedAtTheSeam);
                QVERIFY2(dieAt < 1000, "the posting never ends");
                auto after = Database::openEmbedded(folder, false);
                const QString state = postingState(*after);
                QVERIFY2(state == kNothingPosted || state == kPostedOnce,
                         qPrintable(QString("died at change %1: %2").arg(dieAt).arg(state)));
                (state == kPostedOnce ? killedAfterThePosting : killedBeforeTheEnd) += 1;
                resumes << folder;
            }
            // Started again after its death, here: the dead process's locks are gone with it.
            for (const QString& folder : resumes) {
                postAsTheWorkstation(folder, [] {});
                if (QTest::currentTestFailed()) return;
                auto again = Database::openEmbedded(folder, false);
                QCOMPARE(postingState(*again), kPostedOnce);
            }
        }
        // The seam was reached both before the commit point and after it.
        QVERIFY(killedBeforeTheEnd > 0);
        QVERIFY(killedAfterThePosting > 0);
    }
};

TABLORA_TEST(KilledPostingWorker)
TABLORA_TEST(PostingAtomicity)
#include "tst_PostingAtomicity.moc"
