/*
 * Lets two worker processes post into one database folder at the same time and checks that no
 * number is used twice and no row or stock movement is lost. PostingConcurrency seeds the folder,
 * then starts the test program once per workstation, handing over the folder and host name in
 * environment variables. Each PostingWorker alternates postOneSlip and takeCashNumbers. Once both
 * have exited with code 0, the parent opens the files again and compares rows, balances and
 * counters with totals worked out from the two constants.
 */
#include "app/ChargeSlipNumbering.h"
#include "app/PrintBuffers.h"
#include "app/StockCardWriter.h"
#include "app/mdlMain.h"
#include "cash/assessment/AssessmentSave.h"
#include "cash/creditadvice/CreditAdvice.h"
#include "cash/surcharge/Surcharge.h"
#include "platform/AppError.h"
#include "shared/entry/PostingSequence.h"
#include "suite/DrugService.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

using namespace tablora;

namespace {

// The expected totals follow from these two constants: 2 x 40 = 80 slips and 80 x 3 = 240 lines,
// which leaves 1000 - 240 = 760 on hand and the slip counter at 580.
constexpr int kPostingsPerWorkstation = 40;
constexpr int kLinesPerPosting = 3;

// One save of a workstation: a charge slip number, its lines and its print rows.
void postOneSlip(const QString& host) {
    // Everything up to commit() belongs to one transaction, so the slip number, the stock
    // movement, the lines and the print rows reach the files together.
    UnitOfWork work(db());
    // The stock first, as every save holds it.
    holdStock({{"100001", "20"}});
    // The number is taken in the same transaction as the lines that carry it. The final check
    // expects the counter to have moved exactly once per slip.
    const QString slip = DocumentNumber(DocumentKind::ChargeSlip).take();
    ClearChargePrint(host, "2026000101", slip);
    for (int i = 0; i < kLinesPerPosting; ++i) {
        StockCardLine line;
        line.summaryCode = "PH";
        line.revenueId = "PH";
        line.idNum = "2026000101";
        line.itemId = "100001";
        line.locationId = "20";
        line.refNum = slip;
        line.quantity = 1;
        // Marks the line with its workstation, which lets the parent find a slip whose lines came
        // from both processes.
        line.sequence = host;
        Drug_AddStockCard(line);
        ChargeLine print;
        print.owner = host;
        print.refNum = slip;
        print.idNum = "2026000101";
        print.itemId = "100001";
        print.quantity = "1";
        AppendCharge(print);
    }
    work.commit();
}

// One cash save of each numbered kind: an assessment, a surcharge, a credit advice.
void takeCashNumbers(const QString& host) {
    // The line is completed in two steps, because receiptRow is known only after the assessment
    // row has been inserted.
    CreditAdviceLine line;
    line.orNumber = "OR-" + host;
    line.itemId = "100001";
    line.quantity = 1;
    {
        // This inner block commits and closes the unit of work before the two saves below, so the
        // receipt row is already stored when the credit advice refers to it.
        UnitOfWork work(db());
        const QString number = TakeAssessmentNumber(false);
        // Paid under the workstation's receipt: the credit advice below takes it back.
        db().execute(
            "INSERT INTO BILLING..tbCashAssessment (RefNum, ItemID, RevenueID, Name, Quantity, ORNumber) "
            "VALUES (?, '100001', 'PH', ?, 1, ?)",
            {number, host, line.orNumber});
        // A worker uses the same receipt number in every round, so the highest AssessmentID is
        // taken to reach the row of this round. The other worker's rows carry another receipt
        // number and cannot be picked.
        line.receiptRow = db().scalar(
                                  "SELECT MAX(AssessmentID) FROM BILLING..tbCashAssessment "
                                  "WHERE ORNumber = CAST(? AS VARCHAR(255))",
                                  {line.orNumber})
                              .toLongLong();
        work.commit();
    }
    SaveSurcharge(100, 10);
    SaveCreditAdvice(host, "1001", {line});
}

}  // namespace

// The second workstation's side: run by the test below in its own process.
class PostingWorker : public QObject {
    Q_OBJECT
private slots:
    void postSlips() {
        const QString folder = qEnvironmentVariable("TABLORA_POSTING_FOLDER");
        // An ordinary run of the suite leaves the variable unset, and the slot then posts nothing.
        if (folder.isEmpty()) QSKIP("run by PostingConcurrency in a process of its own");
        const QString host = qEnvironmentVariable("TABLORA_POSTING_HOST");
        resetRunState();
        // The user and its database come before DrugService, because InitConnection is given the
        // connection string of db().
        gCurrentUser = new SessionLogin;
        gCurrentUser->useDatabase(Database::openEmbedded(folder, false));
        gCurrentUser->SQLConnection()->setHostId(host);
        gUserCode = "1001";
        gDrug = new DrugService;
        QVERIFY(gDrug->InitConnection(db().connectionString()));
        for (int i = 0; i < kPostingsPerWorkstation; ++i) {
            postOneSlip(host);
            takeCashNumbers(host);
        }
        // A failing routine can ask for the program's end instead of throwing, so the loop
        // finishing is not enough to prove that the saves went through.
        QVERIFY(!programEndRequested());
        resetRunState();
    }
};

class PostingConcurrency : public QObject {
    Q_OBJECT
private slots:
    void twoWorkstationsNeverShareANumberNorLoseALine() {
        const QString folder = test::tempFolder();
        {
            // The block drops the setup connection before the workers open the same folder.
            auto setup = Database::openEmbedded(folder, false);
            const Database::SettingUp testRows(*setup);
            // There is a single stock row, so both workers compete for it with every line they
            // post.
            setup->execute("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('100001', '20', 1000)");
            setup->execute(
                "INSERT INTO tbPharmaChargeSlipCounter (Kind, PatientKey, LastNumber) VALUES ('CHARGESLIP', '', 500)");
        }
        QList<QProcess*> workers;
        for (const QString host : {"WS-A", "WS-B"}) {
            auto* p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("TABLORA_POSTING_FOLDER", folder);
            env.insert("TABLORA_POSTING_HOST", host);
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            p->start(QCoreApplication::applicationFilePath(), {"PostingWorker"});
            workers << p;
        }
        // Waiting begins only after both processes have been started, which lets their postings
        // overlap. A worker that hangs, crashes or reports a failed test stops the test here.
        for (QProcess* p : workers) {
            QVERIFY(p->waitForFinished(test::workerWaitMs()));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        auto check = Database::openEmbedded(folder, false);
        const int postings = 2 * kPostingsPerWorkstation;
        QCOMPARE(check->scalar("SELECT count(*) FROM tbInvStockCard").toInt(), postings * kLinesPerPosting);
        // The row count alone would still be right if two slips shared a number; counting distinct
        // numbers reveals that.
        QCOMPARE(check->scalar("SELECT count(DISTINCT RefNum) FROM tbInvStockCard").toInt(), postings);
        // No slip carries lines of both workstations.
        QCOMPARE(check
                     ->scalar("SELECT count(*) FROM (SELECT RefNum FROM tbInvStockCard GROUP BY RefNum "
                              "HAVING count(DISTINCT Sequence) > 1) AS mixed")
                     .toInt(),
                 0);
        QCOMPARE(check->scalar("SELECT LastNumber FROM tbPharmaChargeSlipCounter WHERE Kind = 'CHARGESLIP'").toInt(),
                 500 + postings);
        // If one process overwrote the other's stock update, more than 760 would remain.
        QCOMPARE(check->scalar("SELECT OnHand FROM tbInvent").toDouble(), 1000.0 - postings * kLinesPerPosting);
        // Each line takes one unit, so the lowest balance recorded on a stock card must equal the
        // final stock of 760.
        QCOMPARE(check->scalar("SELECT min(Balance) FROM tbInvStockCard").toDouble(),
                 1000.0 - postings * kLinesPerPosting);
        QCOMPARE(check->scalar("SELECT count(*) FROM tbPharmaChargePrint").toInt(), postings * kLinesPerPosting);
        // Assessments, surcharges and credit advices: every save its own number.
        for (const char* prefix : {"PH%", "SU%"}) {
            QCOMPARE(
                check
                    ->scalar("SELECT count(*) FROM BILLING..tbCashAssessment WHERE RefNum LIKE CAST(? AS VARCHAR(255))",
                             {prefix})
                    .toInt(),
                postings);
            QCOMPARE(check
                         ->scalar("SELECT count(DISTINCT RefNum) FROM BILLING..tbCashAssessment WHERE RefNum LIKE "
                                  "CAST(? AS VARCHAR(255))",
                                  {prefix})
                         .toInt(),
                     postings);
        }
        QCOMPARE(check->scalar("SELECT count(*) FROM BILLING..tbCashCreditAdvise").toInt(), postings);
        QCOMPARE(check->scalar("SELECT count(DISTINCT AdviseNo) FROM BILLING..tbCashCreditAdvise").toInt(), postings);
        // The expected value allows for two numbers per posting plus one: 2 x 80 + 1 = 161.
        QCOMPARE(check->scalar("SELECT assessmentnum FROM BILLING..tbAssessmentNum").toInt(), 2 * postings + 1);
    }
};

// The parent passes this class name as the argument of the processes it starts, so a renaming has
// to be made in both places.
TABLORA_TEST(PostingWorker)
TABLORA_TEST(PostingConcurrency)
#include "tst_PostingConcurrency.moc"
