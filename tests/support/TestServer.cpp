/*
 * Plays SQL Server in front of an embedded SQLite database, so tests can make chosen statements
 * fail as the server would. receive splits a transaction batch into statements, and run records
 * each one and then fails it, carries it out as a control statement, or reports no error so that
 * the files can run it. An error that belongs after the statement has run waits in m_answer until
 * answer is called. m_transactionCount holds the server's nesting depth over a single SQLite
 * transaction, and SQLite's update hook files each reported row change under the statement and
 * under its commit.
 */
#include "support/TestServer.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "support/Guards.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTest>

namespace tablora::test {

namespace {
const QRegularExpression& lockTimeoutStatement() {
    static const QRegularExpression set(QStringLiteral("^SET LOCK_TIMEOUT (-?\\d+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    return set;
}

// The anchors make the whole statement match, so a longer text that merely holds a COMMIT is not
// taken for a control statement.
const QRegularExpression& transactionStatement() {
    static const QRegularExpression control(
        QStringLiteral("^(SET LOCK_TIMEOUT -?\\d+|(BEGIN|COMMIT|ROLLBACK) TRANSACTION|IF @@TRANCOUNT > 0 ROLLBACK "
                       "TRANSACTION)$"),
        QRegularExpression::CaseInsensitiveOption);
    return control;
}

// The statements of a batch that begins or ends a transaction or sets the
// lock wait; any other text is one statement, which the files run.
QStringList statementsOf(const QString& sql) {
    // "SET LOCK_TIMEOUT 5000; BEGIN TRANSACTION" gives two statements. One part of another kind
    // returns the original text whole, so a semicolon inside a literal does not cut a statement in
    // two.
    QStringList parts = sql.split(u';', Qt::SkipEmptyParts);
    for (QString& part : parts) {
        part = part.trimmed();
        if (!transactionStatement().match(part).hasMatch()) return {sql};
    }
    return parts;
}

QString insertedTable(const QString& sql) {
    // A database prefix is skipped: "INSERT INTO Inventory..tbItem" gives tbItem.
    static const QRegularExpression insert(QStringLiteral("\\bINSERT\\s+INTO\\s+(?:\\w+\\.\\.|\\w+\\.dbo\\.)?(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = insert.match(sql);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("tbPharmaTable");
}

sqlite3* handleOf(Database& db) {
    // The driver's variant holds a pointer to sqlite3, so its data is the address of that pointer.
    // A handle of another type gives null.
    const QVariant handle = db.qt().driver()->handle();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3* const*>(handle.data())
               : nullptr;
}

// What the hospital's driver puts before the server's own words.
const QString kDriver = QStringLiteral("[FreeTDS][SQL Server]");

// FreeTDS's own words and number for a link that dropped, with ODBC's SQLSTATE.
QSqlError linkError(const QString& words) {
    return QSqlError(QStringLiteral("[FreeTDS]"), QStringLiteral("[FreeTDS][SQL Server]") + words + ", 08S01",
                     QSqlError::ConnectionError, QStringLiteral("20004"));
}
}  // namespace

// The errors' words as SQL Server gives them.
ServerError ServerError::deadlock() {
    return {1205,
            QStringLiteral("Transaction (Process ID 57) was deadlocked on lock resources with another process and has "
                           "been chosen as the deadlock victim. Rerun the transaction."),
            true, true};
}

ServerError ServerError::lockTimeout() { return {1222, QStringLiteral("Lock request time out period exceeded.")}; }

ServerError ServerError::duplicateKey() {
    // The %1 marks are filled in by failed with the table the statement inserts into.
    return {2627, QStringLiteral("Violation of PRIMARY KEY constraint 'PK_%1'. Cannot insert duplicate key in object "
                                 "'dbo.%1'.")};
}

ServerError ServerError::duplicateIndexKey() {
    return {2601, QStringLiteral("Cannot insert duplicate key row in object 'dbo.%1' with unique index 'IX_%1'.")};
}

ServerError ServerError::later(ServerError error) {
    // The error is a copy, so the caller's own stays as it was. With this flag run lets the
    // statement take effect first and reports the error afterwards.
    error.inLaterResult = true;
    return error;
}

ServerError ServerError::procedureRolledBack() {
    ServerError error{266,
                      QStringLiteral("Transaction count after EXECUTE indicates a mismatching number of BEGIN and "
                                     "COMMIT statements. Previous count = 1, current count = 0."),
                      true, false};
    error.inLaterResult = true;
    return error;
}

ServerError ServerError::uncommittable() {
    return {3998,
            QStringLiteral("Uncommittable transaction is detected at the end of the batch. The transaction is rolled "
                           "back."),
            true, true};
}

ServerError ServerError::conversionFailed() {
    return {245, QStringLiteral("Conversion failed when converting the varchar value 'N/A' to data type int."), true,
            true};
}

ServerError ServerError::answerLost() {
    ServerError error{0, QStringLiteral("Read from the server failed")};
    error.linkLost = true;
    // ranFirst sets this apart from requestLost. On the outermost COMMIT the data is committed
    // although the caller sees an error, while with requestLost the same COMMIT never runs and the
    // transaction is rolled back.
    error.ranFirst = true;
    return error;
}

ServerError ServerError::requestLost() {
    ServerError error{0, QStringLiteral("Write to the server failed")};
    error.linkLost = true;
    return error;
}

bool fails(const std::function<void()>& statements) {
    // Only an AppError counts as a failure; another exception passes on to the test.
    try {
        statements();
        return false;
    } catch (const AppError&) {
        return true;
    }
}

QStringList TestServer::committed() const {
    QStringList rows;
    // Changes still waiting in an open transaction are not included.
    for (const QStringList& commit : m_commits) rows << commit;
    return rows;
}

// True for SET LOCK_TIMEOUT as well, which the same pattern covers.
bool Received::controlsTransaction() const { return transactionStatement().match(sql).hasMatch(); }

TestServer::TestServer(Database& db) : m_db(db) {
    QVERIFY(db.isEmbedded() && db.transactionDepth() == 0);
    sqlite3_update_hook(handleOf(db), &TestServer::changed, this);
    db.setServerStandIn(this);
}

TestServer::~TestServer() {
    m_db.setServerStandIn(nullptr);
    // A transaction the test left open is undone, so the files do not stay locked.
    if (m_transactionCount > 0) filesTransaction("ROLLBACK");
    sqlite3_update_hook(handleOf(m_db), nullptr, nullptr);
}

void TestServer::failStatement(int n, const ServerError& error, std::function<void()> meanwhile) {
    // Counts from the next statement, control statements and each statement of a batch included.
    // With n = 3 two statements pass while the count falls to 1, the third fails, and the count
    // then rests at 0, where nothing more fails.
    m_failAt = n;
    m_failWith = error;
    m_meanwhile = std::move(meanwhile);
}

void TestServer::failEach(const QString& start, const ServerError& error) {
    // Applies to every statement with this beginning, in any letter case, until it is set again;
    // an empty beginning turns it off. An error due from failStatement goes first.
    m_failEach = start;
    m_failEachWith = error;
}

void TestServer::changed(void* server, int operation, const char* database, const char* table, long long rowid) {
    // SQLite calls this in the middle of a write and forbids use of the connection here, so the
    // change is only noted down.
    auto* self = static_cast<TestServer*>(server);
    const char* what = operation == SQLITE_INSERT ? "INSERT" : operation == SQLITE_DELETE ? "DELETE" : "UPDATE";
    const QString change = QStringLiteral("%1 %2.%3 %4")
                               .arg(QLatin1String(what), QLatin1String(database), QLatin1String(table))
                               .arg(rowid);
    // Writes made by the meanwhile callback belong to somebody else and are not put down to the
    // statement being received.
    if (!self->m_received.isEmpty() && !self->m_othersWriting) self->m_received.last().changes << change;
    // Outside a transaction a write commits at once.
    if (self->m_transactionCount > 0)
        self->m_pending << change;
    else
        self->m_commits << QStringList{change};
}

std::optional<QSqlError> TestServer::receive(const QString& sql, const QVariantList& values) {
    // The statement before was shown only, its answer never asked for: its link is lost all the same.
    if (const std::optional<ServerError> pending = std::exchange(m_answer, std::nullopt); pending && pending->linkLost)
        dropLink(m_received.last(), *pending);
    std::optional<QSqlError> first;
    m_batchEnded = false;
    for (const QString& statement : statementsOf(sql)) {
        const std::optional<QSqlError> error = run(statement, values);
        // The first error is the one reported, but the batch goes on after an error that does not
        // end it, as on the server.
        if (error && !first) first = error;
        if (m_batchEnded) break;
    }
    return first;
}

std::optional<QSqlError> TestServer::run(const QString& statement, const QVariantList& values) {
    // Records both the server's view of the transaction and the program's, so a test can see where
    // the two differ.
    m_received.append({statement, values, m_lockTimeout, m_transactionCount > 0, m_db.transactionDepth() > 0, 0, {}});
    Received& now = m_received.last();
    if (m_linkDown) {
        // -1 marks a lost link, where the server gave no error number. Such a statement does not
        // use up failStatement's count.
        now.error = -1;
        m_batchEnded = true;
        return linkError(QStringLiteral("Communication link failure"));
    }
    const bool failsNow = m_failAt == 1;
    if (m_failAt > 0) --m_failAt;
    if (failsNow) {
        if (m_meanwhile) {
            m_othersWriting = true;
            // The callback is taken out before it is called, so it runs once, and its work is done
            // before the error is returned.
            std::exchange(m_meanwhile, {})();
            m_othersWriting = false;
        }
        const ServerError error = m_failWith;
        // The request never arrived, so the statement must not run.
        if (error.linkLost && !error.ranFirst) return dropLink(now, error);
        if (!error.linkLost && !error.inLaterResult) return failed(now, error);
        // It runs first: a control statement here, any other on the files, and its answer carries the error.
        if (now.controlsTransaction()) {
            control(statement, now);
            return error.linkLost ? std::optional<QSqlError>(dropLink(now, error)) : failed(now, error);
        }
        // No error is returned yet, so the files can run the statement; answer or the next receive
        // picks this one up.
        m_answer = error;
        return std::nullopt;
    }
    if (!m_failEach.isEmpty() && statement.startsWith(m_failEach, Qt::CaseInsensitive))
        return failed(now, m_failEachWith);
    // A statement that is no control statement matches no branch there and comes back without an
    // error.
    return control(statement, now);
}

std::optional<QSqlError> TestServer::control(const QString& statement, Received& now) {
    if (const QRegularExpressionMatch set = lockTimeoutStatement().match(statement); set.hasMatch()) {
        m_lockTimeout = set.captured(1).toInt();
    } else if (statement.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive)) {
        // BEGIN, BEGIN, COMMIT, COMMIT takes the count through 1, 2, 1, 0, and only the first and
        // last of them reach the files. IMMEDIATE takes SQLite's write lock at once instead of at
        // the first write.
        if (m_transactionCount++ == 0) filesTransaction("BEGIN IMMEDIATE");
    } else if (statement.startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive)) {
        if (m_transactionCount == 0)
            return failed(now, {3902, QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN "
                                                     "TRANSACTION.")});
        if (--m_transactionCount == 0) endTransaction(true);
    } else if (statement.startsWith(QLatin1String("IF @@TRANCOUNT"), Qt::CaseInsensitive)) {
        // Unlike a bare ROLLBACK, this form is no error when no transaction is open.
        if (m_transactionCount > 0) {
            m_transactionCount = 0;
            endTransaction(false);
        }
    } else if (statement.startsWith(QLatin1String("ROLLBACK"), Qt::CaseInsensitive)) {
        if (m_transactionCount == 0)
            return failed(now, {3903, QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN "
                                                     "TRANSACTION.")});
        // A rollback undoes all levels at once, however deep the count is.
        m_transactionCount = 0;
        endTransaction(false);
    }
    return std::nullopt;
}

std::optional<QSqlError> TestServer::answer() {
    if (!m_answer) return std::nullopt;
    // The held error is cleared as it is taken, so a second call gives nothing.
    const ServerError error = *std::exchange(m_answer, std::nullopt);
    Received& last = m_received.last();
    if (error.linkLost) return dropLink(last, error);
    return failed(last, error);
}

QSqlError TestServer::dropLink(Received& statement, const ServerError& error) {
    statement.error = -1;
    m_linkDown = true;
    m_batchEnded = true;
    // The server rolls back a session's open transaction when its link goes, so the files must
    // too. Later statements fail until reconnect succeeds.
    if (m_transactionCount > 0) {
        m_transactionCount = 0;
        endTransaction(false);
    }
    return linkError(error.text);
}

bool TestServer::reconnect() {
    // While the server is unreachable the link stays down and nothing is reset.
    if (!m_reachable) return false;
    m_linkDown = false;
    m_answer.reset();
    // A new session: the server's default lock wait, no transaction.
    m_lockTimeout = -1;
    return true;
}

std::optional<QSqlError> TestServer::failed(Received& statement, const ServerError& error) {
    statement.error = error.number;
    m_batchEnded = error.endsBatch;
    // An error without this flag leaves the transaction open, and the program has to end it
    // itself.
    if (error.endsTransaction && m_transactionCount > 0) {
        m_transactionCount = 0;
        endTransaction(false);
    }
    QString text = error.text;
    // Both marks of a text get the same name: an insert into tbItem gives 'PK_tbItem' and
    // 'dbo.tbItem'. Texts without a mark are left alone, as arg would warn about them.
    if (text.contains(QLatin1String("%1"))) text = text.arg(insertedTable(statement.sql));
    return QSqlError(kDriver, kDriver + text, QSqlError::StatementError, QString::number(error.number));
}

void TestServer::filesTransaction(const char* statement) {
    QSqlQuery q(m_db.qt());
    if (!q.exec(QString::fromLatin1(statement)))
        QTest::qFail(qPrintable(QStringLiteral("The stand-in server's %1 failed on the files: %2")
                                    .arg(QLatin1String(statement), q.lastError().text())),
                     __FILE__, __LINE__);
}

void TestServer::endTransaction(bool commit) {
    filesTransaction(commit ? "COMMIT" : "ROLLBACK");
    // The changes of one transaction stay together as one commit. A transaction without changes
    // adds none, and a rollback drops what was waiting.
    if (commit && !m_pending.isEmpty()) m_commits << m_pending;
    m_pending.clear();
}

QStringList reachedAgain(TestServer& server, Database& db) {
    server.setReachable(true);
    QCoreApplication::processEvents();
    // The prompts are reset once the waiting events have run, so the texts returned come from the
    // query and the events after it.
    Prompt::reset();
    {
        const Database::EmbeddedOnly testSql(db);
        db.scalar(QStringLiteral("SELECT 1"));
    }
    QCoreApplication::processEvents();
    return shownTexts();
}

}  // namespace tablora::test
