// A statement a person waits for can be stopped, on the embedded files and on
// the hospital's server (through the tests' ODBC driver) alike: Cancel
// interrupts the statement running, it keeps nothing and fails as cancelled,
// and the connection goes on.
#include "database/Database.h"
#include "platform/AppError.h"
#include "support/Fixture.h"
#include "support/ScriptedOdbc.h"
#include "support/TestRegistry.h"
#include "support/TestServer.h"

#include <QRegularExpression>
#include <QTest>
#include <memory>

using namespace tablora;
using test::fails;
using test::OdbcAnswer;
using test::OdbcResult;
using test::ScriptedOdbc;

namespace {

// A count the embedded files would take minutes over, unless interrupted.
const QString kEndlessCount = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000) SELECT count(*) FROM n");
const QString kServerRead = QStringLiteral("SELECT count(*) FROM tbInvStockCard");

// The connection a row of the tests runs on: the fixture's embedded files, or the server's stand-in driver.
struct Connection {
    std::unique_ptr<test::Fixture> files;
    std::unique_ptr<ScriptedOdbc> server;
    std::unique_ptr<Database> serverConnection;
    Database* db = nullptr;

    explicit Connection(bool onServer) {
        if (!onServer) {
            files = std::make_unique<test::Fixture>();
            db = &files->db();
            return;
        }
        server = std::make_unique<ScriptedOdbc>();
        serverConnection = Database::openOdbc(QStringLiteral("DSN=HOSPITAL;UID=pharmacy"),
                                              QString::fromLatin1(ScriptedOdbc::kDriver));
        db = serverConnection.get();
        server->answer(kServerRead, {{}, std::nullopt, /*runsUntilCancelled*/ true});
        server->answer(QStringLiteral("SELECT 1"), {{{{"one"}, {{1}}, -1, std::nullopt}}, std::nullopt});
    }
    // The long statement: on the files, written for them alone.
    Recordset readLong() {
        if (server) return db->open(kServerRead);
        const Database::EmbeddedOnly testSql(*db);
        return db->open(kEndlessCount);
    }
    // The statement handle the long statement ran on (the server's).
    const void* longStatementHandle() const {
        const qsizetype at = server->sent().indexOf(kServerRead);
        return at < 0 ? nullptr : server->handles().at(at);
    }
};

void connections() {
    QTest::addColumn<bool>("onServer");
    QTest::newRow("embedded files") << false;
    QTest::newRow("server") << true;
}

}  // namespace

class CancelledStatements : public QObject {
    Q_OBJECT
private slots:
    // The person waiting is asked while the statement runs; an event served meanwhile may not use the connection
    // (it is refused, and the statement runs on); once the answer is no, the statement ends interrupted (the
    // server's through SQLCancel on its own handle), and nothing more of the scope reaches the connection. After
    // the scope the connection answers again.
    void cancelInterruptsTheRunningStatement_data() { connections(); }
    void cancelInterruptsTheRunningStatement() {
        QFETCH(bool, onServer);
        Connection c(onServer);
        int asked = 0;
        bool eventRefused = false;
        QString told;
        bool refusedAfter = false;
        {
            const Database::Cancellable cancellable(*c.db, [&] {
                if (++asked == 1) eventRefused = fails([&] { c.db->scalar(QStringLiteral("SELECT 1")); });
                return asked < 3;
            });
            try {
                c.readLong();
            } catch (const StatementCancelled& cancelled) {
                told = cancelled.description();
            }
            try {
                c.db->scalar(QStringLiteral("SELECT 1"));
            } catch (const StatementCancelled&) {
                refusedAfter = true;
            }
        }
        QCOMPARE(asked, 3);
        QVERIFY(eventRefused);
        QVERIFY(refusedAfter);
        if (onServer) {
            QCOMPARE(told, QString("[FreeTDS][SQL Server]Operation canceled"));
            QVERIFY(c.longStatementHandle());
            QCOMPARE(c.server->cancelled(), QList<const void*>{c.longStatementHandle()});
            QCOMPARE(c.server->sent().count(QStringLiteral("SELECT 1")), 0);
        } else {
            QCOMPARE(told, QString("interrupted"));
        }
        QCOMPARE(c.db->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }

    // A unit of work whose statement is cancelled rolls back whole: what it wrote before is undone too, and the
    // next unit of work begins and commits as ever.
    void aCancelledUnitOfWorkKeepsNothing_data() { connections(); }
    void aCancelledUnitOfWorkKeepsNothing() {
        QFETCH(bool, onServer);
        Connection c(onServer);
        const QString mark = QStringLiteral("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName) VALUES (?, ?)");
        bool cancelled = false;
        {
            int asked = 0;
            const Database::Cancellable cancellable(*c.db, [&] { return ++asked < 2; });
            try {
                UnitOfWork work(*c.db);
                c.db->execute(mark, {91, QStringLiteral("WRITTEN FIRST")});
                c.readLong();
                work.commit();
            } catch (const StatementCancelled&) {
                cancelled = true;
            }
        }
        QVERIFY(cancelled);
        QCOMPARE(c.db->transactionDepth(), 0);
        {
            UnitOfWork work(*c.db);
            c.db->execute(mark, {92, QStringLiteral("WRITTEN AFTER")});
            work.commit();
        }
        if (onServer) {
            const QStringList& sent = c.server->sent();
            // indexOf matches a statement whole.
            const qsizetype rollback = sent.indexOf(QRegularExpression("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION.*"));
            QVERIFY(rollback > sent.indexOf(kServerRead));
            QCOMPARE(sent.filter(QRegularExpression("^COMMIT TRANSACTION")).size(), 1);
            QVERIFY(sent.indexOf(QRegularExpression("COMMIT TRANSACTION.*")) > rollback);
        } else {
            QCOMPARE(c.files->count("tbPharmaCardType"), 1);
            QCOMPARE(c.files->count("tbPharmaCardType", "CardTypeName = 'WRITTEN AFTER'"), 1);
        }
    }

    // A read whose rows stop coming on an error fails whole: no report is made of the rows before it.
    void aReadThatFailsBetweenItsRowsFailsWhole() {
        test::Fixture f;
        f.exec("CREATE TEMP TABLE numbers (position INTEGER, value INTEGER)");
        f.exec("INSERT INTO numbers VALUES (1, 1), (2, 2), (3, -9223372036854775807 - 1), (4, 4)");
        const Database::EmbeddedOnly testSql(f.db());
        QVERIFY(fails([&] { f.db().open(QStringLiteral("SELECT abs(value) FROM numbers ORDER BY position")); }));
        QCOMPARE(f.db().lastFailure()->text, QString("integer overflow"));
        QVERIFY(fails([&] { f.db().scalar(QStringLiteral("SELECT abs(value) FROM numbers ORDER BY position")); }));
    }
};

TABLORA_TEST(CancelledStatements)
#include "tst_CancelledStatements.moc"
