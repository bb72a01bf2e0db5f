// The stand-in for the hospital's server keeps SQL Server's documented rules
// on transactions, each tried here on its own; and the seam, on it, sends
// nothing of a unit of work whose transaction the server ended.
#include "database/Database.h"
#include "platform/AppError.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"
#include "support/TestServer.h"

#include <QTest>

using namespace tablora;
using test::fails;
using test::Received;
using test::ServerError;

namespace {

const QString kInsert = QStringLiteral("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName) VALUES (?, ?)");

void insertCard(Database& db, int id) { db.execute(kInsert, {id, QStringLiteral("CARD %1").arg(id)}); }

// The card types the files hold, by code.
QList<int> cardTypes(test::Fixture& f) {
    QList<int> ids;
    Database::EmbeddedOnly testSql(f.db());
    for (Recordset rs = f.db().open("SELECT CardTypeID FROM tbPharmaCardType ORDER BY CardTypeID"); !rs.eof();
         rs.MoveNext())
        ids << rs.value("CardTypeID").toInt();
    return ids;
}

QStringList statementsOf(const QList<Received>& received) {
    QStringList sql;
    for (const Received& r : received) sql << r.sql;
    return sql;
}

}  // namespace

class TestServer : public QObject {
    Q_OBJECT
private slots:
    // A deadlock victim's whole transaction is rolled back: the rows it had
    // written are gone and no transaction stays open.
    void aDeadlockVictimLosesItsWholeTransaction() {
        test::Fixture f;
        test::TestServer server(f.db());
        {
            UnitOfWork work(f.db());
            insertCard(f.db(), 1);
            server.failStatement(1, ServerError::deadlock());
            QVERIFY(fails([&] { insertCard(f.db(), 2); }));
            QCOMPARE(server.transactionCount(), 0);
        }
        QCOMPARE(cardTypes(f), QList<int>());
        QCOMPARE(server.committed(), QStringList());
        const QList<Received> sent = server.received();
        const auto failed = std::find_if(sent.cbegin(), sent.cend(), [](const Received& r) { return !r.ran(); });
        QCOMPARE(failed->sql, kInsert);
        QCOMPARE(failed->error, 1205);
    }

    // The deadlock ends its batch; a lock time-out (like any statement's own
    // error) lets the rest of the batch run.
    void aDeadlockEndsItsBatchALockTimeOutDoesNot_data() {
        QTest::addColumn<ServerError>("error");
        QTest::addColumn<int>("lockTimeoutAfter");
        QTest::newRow("deadlock") << ServerError::deadlock() << 15000;
        QTest::newRow("lock time-out") << ServerError::lockTimeout() << 2000;
    }
    void aDeadlockEndsItsBatchALockTimeOutDoesNot() {
        QFETCH(ServerError, error);
        QFETCH(int, lockTimeoutAfter);
        test::Fixture f;
        test::TestServer server(f.db());
        QVERIFY(!server.receive("SET LOCK_TIMEOUT 15000; BEGIN TRANSACTION", {}));
        server.failStatement(1, error);
        const std::optional<QSqlError> failed = server.receive("COMMIT TRANSACTION; SET LOCK_TIMEOUT 2000", {});
        QVERIFY(failed);
        QCOMPARE(failed->nativeErrorCode(), QString::number(error.number));
        QCOMPARE(server.lockTimeout(), lockTimeoutAfter);
        QCOMPARE(server.transactionCount(), error.endsTransaction ? 0 : 1);
        if (server.transactionCount() > 0) QVERIFY(!server.receive("ROLLBACK TRANSACTION", {}));
    }

    // A lock time-out and a duplicate key end their statement only: the
    // transaction stays open, and what was written before and after commits.
    void aStatementsOwnErrorLeavesTheTransactionOpen_data() {
        QTest::addColumn<ServerError>("error");
        QTest::newRow("lock time-out, 1222") << ServerError::lockTimeout();
        QTest::newRow("duplicate key, 2627") << ServerError::duplicateKey();
        QTest::newRow("duplicate key in a unique index, 2601") << ServerError::duplicateIndexKey();
    }
    void aStatementsOwnErrorLeavesTheTransactionOpen() {
        QFETCH(ServerError, error);
        test::Fixture f;
        test::TestServer server(f.db());
        {
            UnitOfWork work(f.db());
            insertCard(f.db(), 1);
            server.failStatement(1, error);
            QVERIFY(fails([&] { insertCard(f.db(), 2); }));
            QCOMPARE(server.transactionCount(), 1);
            insertCard(f.db(), 3);
            QVERIFY(server.received().last().inTransaction);
            work.commit();
        }
        QCOMPARE(cardTypes(f), (QList<int>{1, 3}));
        QCOMPARE(server.committed(), (QStringList{"INSERT main.tbPharmaCardType 1", "INSERT main.tbPharmaCardType 3",
                                                  "INSERT main.tbPharmaSaveMark 1"}));
        const QList<Received> sent = server.received();
        const auto failed = std::find_if(sent.cbegin(), sent.cend(), [](const Received& r) { return !r.ran(); });
        QCOMPARE(failed->error, error.number);
        QCOMPARE(failed->values.first().toInt(), 2);
    }

    // A write outside any transaction commits at once: no ROLLBACK takes it back.
    void aWriteOutsideATransactionCommitsAtOnce() {
        test::Fixture f;
        test::TestServer server(f.db());
        {
            const Database::SettingUp ownRow(f.db());
            insertCard(f.db(), 7);
        }
        QCOMPARE(server.committed(), QStringList{"INSERT main.tbPharmaCardType 7"});
        QVERIFY(!server.received().last().inTransaction);
        QVERIFY(server.receive("ROLLBACK TRANSACTION", {}));
        QCOMPARE(cardTypes(f), QList<int>{7});
    }

    // COMMIT or ROLLBACK with no transaction open fails (3902, 3903), and the
    // rest of its batch still runs.
    void endingNoTransactionFailsAndTheBatchGoesOn_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("error");
        QTest::newRow("COMMIT") << "COMMIT TRANSACTION" << 3902;
        QTest::newRow("ROLLBACK") << "ROLLBACK TRANSACTION" << 3903;
    }
    void endingNoTransactionFailsAndTheBatchGoesOn() {
        QFETCH(QString, statement);
        QFETCH(int, error);
        test::Fixture f;
        test::TestServer server(f.db());
        const std::optional<QSqlError> failed = server.receive(statement + "; SET LOCK_TIMEOUT 2000", {});
        QVERIFY(failed);
        QCOMPARE(failed->nativeErrorCode(), QString::number(error));
        QVERIFY(failed->databaseText().contains("request has no corresponding BEGIN TRANSACTION."));
        QCOMPARE(server.lockTimeout(), 2000);
        QCOMPARE(server.received().size(), 2);
    }

    // SET LOCK_TIMEOUT stays on the connection for the rest of it, whatever
    // becomes of the transactions: each statement is sent with it.
    void theLockTimeoutStaysOnTheConnection() {
        test::Fixture f;
        test::TestServer server(f.db());
        QVERIFY(!server.receive("SET LOCK_TIMEOUT 5000; BEGIN TRANSACTION", {}));
        server.failStatement(1, ServerError::deadlock());
        QVERIFY(server.receive("SELECT CardTypeID FROM tbPharmaCardType", {}));
        QCOMPARE(server.transactionCount(), 0);
        QVERIFY(!server.receive("SELECT CardTypeName FROM tbPharmaCardType", {}));
        QCOMPARE(server.received().last().lockTimeout, 5000);
        QVERIFY(!server.receive("SET LOCK_TIMEOUT 800; BEGIN TRANSACTION", {}));
        QVERIFY(!server.receive("ROLLBACK TRANSACTION", {}));
        QVERIFY(!server.receive("SELECT CardTypeName FROM tbPharmaCardType", {}));
        QCOMPARE(server.received().last().lockTimeout, 800);
    }

    // The statement chosen fails, and it alone; each is recorded with its values.
    void theChosenStatementFails() {
        test::Fixture f;
        test::TestServer server(f.db());
        const qsizetype mark = server.mark();
        server.failStatement(2, ServerError::lockTimeout());
        {
            const Database::SettingUp ownRows(f.db());
            for (int id : {1, 2, 3}) fails([&] { insertCard(f.db(), id); });
        }
        QCOMPARE(cardTypes(f), (QList<int>{1, 3}));
        const QList<Received> sent = server.statementsSince(mark);
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[1].error, 1222);
        QCOMPARE(sent[2].values, (QVariantList{3, "CARD 3"}));
        QCOMPARE(sent[2].changes, QStringList{"INSERT main.tbPharmaCardType 3"});
    }

    // On the seam: once the server ended the unit of work's transaction (a
    // deadlock victim, a procedure that rolled back, an uncommittable
    // transaction, a conversion that aborted the batch), a statement the unit
    // of work would still send (code that caught the failure and went on) is
    // refused and never reaches the server, the commit sends no COMMIT, the
    // rollback only one that rolls back what may still stand, and the failure
    // stays the cause: a deadlock told as another workstation's lock.
    void nothingOfAUnitOfWorkIsSentAfterTheServerEndedIt_data() {
        QTest::addColumn<ServerError>("error");
        QTest::newRow("deadlock, 1205") << ServerError::deadlock();
        QTest::newRow("procedure rolled back, 266") << ServerError::procedureRolledBack();
        QTest::newRow("uncommittable, 3998") << ServerError::uncommittable();
        QTest::newRow("conversion, 245") << ServerError::conversionFailed();
    }
    void nothingOfAUnitOfWorkIsSentAfterTheServerEndedIt() {
        QFETCH(ServerError, error);
        test::Fixture f;
        test::TestServer server(f.db());
        const int failedBefore = UnitOfWork::failedCount();
        const qsizetype mark = server.mark();
        QVERIFY(fails([&] {
            UnitOfWork work(f.db());
            insertCard(f.db(), 1);
            server.failStatement(1, error);
            fails([&] { insertCard(f.db(), 2); });
            QVERIFY(fails([&] { insertCard(f.db(), 3); }));
            work.commit();
        }));
        QCOMPARE(statementsOf(server.statementsSince(mark)),
                 (QStringList{"SET LOCK_TIMEOUT 15000", "BEGIN TRANSACTION", kInsert, kInsert,
                              "IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION", "SET LOCK_TIMEOUT 2000"}));
        QCOMPARE(server.committed(), QStringList());
        QCOMPARE(cardTypes(f), QList<int>());
        QCOMPARE(UnitOfWork::failedCount(), failedBefore + 1);
        QCOMPARE(UnitOfWork::lastFailed().busy, error.number == 1205);
        QVERIFY(UnitOfWork::lastFailed().cause.contains(error.text.left(20)));
        QCOMPARE(f.db().transactionDepth(), 0);

        // The next unit of work runs whole, with the save's lock wait.
        {
            UnitOfWork work(f.db());
            insertCard(f.db(), 4);
            QCOMPARE(server.received().last().lockTimeout, 15000);
            work.commit();
        }
        QCOMPARE(cardTypes(f), QList<int>{4});
    }

    // The server ended the transaction on an error the program cannot know
    // does so (a hospital's trigger): the rollback, asked only while a
    // transaction stands, is not refused, and the rest of its batch sets the
    // look-ups' lock wait. The cause stays the first failure, and the next
    // unit of work sets its own lock wait again.
    void anErrorThatEndedTheTransactionUnknownLeavesNoneOpen() {
        test::Fixture f;
        test::TestServer server(f.db());
        const ServerError trigger{50000, QStringLiteral("The stock may not go below zero."), true, true};
        fails([&] {
            UnitOfWork work(f.db());
            server.failStatement(1, trigger);
            insertCard(f.db(), 1);
        });
        const QList<Received> sent = server.received();
        QCOMPARE(statementsOf(sent.mid(sent.size() - 2)),
                 (QStringList{"IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION", "SET LOCK_TIMEOUT 2000"}));
        QVERIFY(sent[sent.size() - 2].ran());
        QCOMPARE(server.lockTimeout(), 2000);
        QVERIFY(UnitOfWork::lastFailed().cause.endsWith("The stock may not go below zero."));
        {
            UnitOfWork work(f.db());
            insertCard(f.db(), 2);
            QCOMPARE(server.received().last().lockTimeout, 15000);
            work.commit();
        }
        QCOMPARE(cardTypes(f), QList<int>{2});
    }

    // An error in a later result of a statement (a procedure's later write
    // answered after its first row count) comes once the statement ran: what
    // it did stands in the open transaction, unless the error ended it, and
    // the seam fails the statement all the same, so the save rolls back.
    void anErrorInALaterResultComesAfterTheStatementRan_data() {
        QTest::addColumn<ServerError>("error");
        QTest::newRow("lock time-out, 1222") << ServerError::later(ServerError::lockTimeout());
        QTest::newRow("deadlock, 1205") << ServerError::later(ServerError::deadlock());
        QTest::newRow("procedure rolled back, 266") << ServerError::procedureRolledBack();
    }
    void anErrorInALaterResultComesAfterTheStatementRan() {
        QFETCH(ServerError, error);
        test::Fixture f;
        test::TestServer server(f.db());
        QVERIFY(fails([&] {
            UnitOfWork work(f.db());
            insertCard(f.db(), 1);
            server.failStatement(1, error);
            insertCard(f.db(), 2);
            work.commit();
        }));
        const QList<Received> sent = server.received();
        const auto failed = std::find_if(sent.cbegin(), sent.cend(), [](const Received& r) { return !r.ran(); });
        QCOMPARE(failed->error, error.number);
        QCOMPARE(failed->changes, QStringList{"INSERT main.tbPharmaCardType 2"});
        QCOMPARE(server.committed(), QStringList());
        QCOMPARE(cardTypes(f), QList<int>());
        QCOMPARE(server.transactionCount(), 0);
    }

    // The link drops as the COMMIT's answer is on its way: the server committed,
    // ended the session, and refuses the connection until it is opened again,
    // as a new session with the server's default lock wait. A request lost on
    // its way never ran, and the open transaction went with the session.
    void aLostLinkEndsTheSession_data() {
        QTest::addColumn<ServerError>("error");
        QTest::addColumn<QList<int>>("stored");
        QTest::newRow("answer lost") << ServerError::answerLost() << QList<int>{1};
        QTest::newRow("request lost") << ServerError::requestLost() << QList<int>{};
    }
    void aLostLinkEndsTheSession() {
        QFETCH(ServerError, error);
        QFETCH(QList<int>, stored);
        test::Fixture f;
        test::TestServer server(f.db());
        QVERIFY(!server.receive("SET LOCK_TIMEOUT 15000; BEGIN TRANSACTION", {}));
        {
            const Database::SettingUp rows(f.db());
            insertCard(f.db(), 1);
        }
        server.failStatement(1, error);
        const std::optional<QSqlError> lost = server.receive("COMMIT TRANSACTION; SET LOCK_TIMEOUT 2000", {});
        QVERIFY(lost && lost->databaseText().contains(error.text));
        QCOMPARE(server.transactionCount(), 0);
        QCOMPARE(cardTypes(f), stored);
        QVERIFY(server.linkDown());
        QVERIFY(server.receive("SELECT CardTypeID FROM tbPharmaCardType", {}));
        server.setReachable(false);
        QVERIFY(!server.reconnect());
        server.setReachable(true);
        QVERIFY(server.reconnect());
        QVERIFY(!server.receive("SELECT CardTypeID FROM tbPharmaCardType", {}));
        QCOMPARE(server.received().last().lockTimeout, -1);
    }
};

TABLORA_TEST(TestServer)
#include "tst_TestServer.moc"
