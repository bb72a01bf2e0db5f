#include "support/TestServer.h"

#include <sqlite3.h>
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

const QRegularExpression& transactionStatement() {
    static const QRegularExpression control(
        QStringLiteral("^(SET LOCK_TIMEOUT -?\\d+|(BEGIN|COMMIT|ROLLBACK) TRANSACTION)$"),
        QRegularExpression::CaseInsensitiveOption);
    return control;
}

// The statements of a batch that begins or ends a transaction or sets the
// lock wait; any other text is one statement, which the files run.
QStringList statementsOf(const QString& sql) {
    QStringList parts = sql.split(u';', Qt::SkipEmptyParts);
    for (QString& part : parts) {
        part = part.trimmed();
        if (!transactionStatement().match(part).hasMatch()) return {sql};
    }
    return parts;
}

QString insertedTable(const QString& sql) {
    static const QRegularExpression insert(QStringLiteral("\\bINSERT\\s+INTO\\s+(?:\\w+\\.\\.|\\w+\\.dbo\\.)?(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = insert.match(sql);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("tbPharmaTable");
}

sqlite3* handleOf(Database& db) {
    const QVariant handle = db.qt().driver()->handle();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3* const*>(handle.data())
               : nullptr;
}

// What the hospital's driver puts before the server's own words.
const QString kDriver = QStringLiteral("[FreeTDS][SQL Server]");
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
    return {2627, QStringLiteral("Violation of PRIMARY KEY constraint 'PK_%1'. Cannot insert duplicate key in object "
                                 "'dbo.%1'.")};
}

ServerError ServerError::duplicateIndexKey() {
    return {2601, QStringLiteral("Cannot insert duplicate key row in object 'dbo.%1' with unique index 'IX_%1'.")};
}

QStringList TestServer::committed() const {
    QStringList rows;
    for (const QStringList& commit : m_commits) rows << commit;
    return rows;
}

bool Received::controlsTransaction() const { return transactionStatement().match(sql).hasMatch(); }

TestServer::TestServer(Database& db) : m_db(db) {
    QVERIFY(db.isEmbedded() && db.transactionDepth() == 0);
    sqlite3_update_hook(handleOf(db), &TestServer::changed, this);
    db.setServerStandIn(this);
}

TestServer::~TestServer() {
    m_db.setServerStandIn(nullptr);
    if (m_transactionCount > 0) filesTransaction("ROLLBACK");
    sqlite3_update_hook(handleOf(m_db), nullptr, nullptr);
}

void TestServer::failStatement(int n, const ServerError& error, std::function<void()> meanwhile) {
    m_failAt = n;
    m_failWith = error;
    m_meanwhile = std::move(meanwhile);
}

void TestServer::changed(void* server, int operation, const char* database, const char* table, long long rowid) {
    auto* self = static_cast<TestServer*>(server);
    const char* what = operation == SQLITE_INSERT ? "INSERT" : operation == SQLITE_DELETE ? "DELETE" : "UPDATE";
    const QString change = QStringLiteral("%1 %2.%3 %4")
                               .arg(QLatin1String(what), QLatin1String(database), QLatin1String(table))
                               .arg(rowid);
    if (!self->m_received.isEmpty() && !self->m_othersWriting) self->m_received.last().changes << change;
    // Outside a transaction a write commits at once.
    if (self->m_transactionCount > 0)
        self->m_pending << change;
    else
        self->m_commits << QStringList{change};
}

std::optional<QSqlError> TestServer::receive(const QString& sql, const QVariantList& values) {
    std::optional<QSqlError> first;
    m_batchEnded = false;
    for (const QString& statement : statementsOf(sql)) {
        const std::optional<QSqlError> error = run(statement, values);
        if (error && !first) first = error;
        if (m_batchEnded) break;
    }
    return first;
}

std::optional<QSqlError> TestServer::run(const QString& statement, const QVariantList& values) {
    m_received.append({statement, values, m_lockTimeout, m_transactionCount > 0, m_db.transactionDepth() > 0, 0, {}});
    Received& now = m_received.last();
    if (m_failAt > 0 && --m_failAt == 0) {
        if (m_meanwhile) {
            m_othersWriting = true;
            std::exchange(m_meanwhile, {})();
            m_othersWriting = false;
        }
        return failed(m_received.last(), m_failWith);
    }
    if (const QRegularExpressionMatch set = lockTimeoutStatement().match(statement); set.hasMatch()) {
        m_lockTimeout = set.captured(1).toInt();
    } else if (statement.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive)) {
        if (m_transactionCount++ == 0) filesTransaction("BEGIN IMMEDIATE");
    } else if (statement.startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive)) {
        if (m_transactionCount == 0)
            return failed(now, {3902, QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN "
                                                     "TRANSACTION.")});
        if (--m_transactionCount == 0) endTransaction(true);
    } else if (statement.startsWith(QLatin1String("ROLLBACK"), Qt::CaseInsensitive)) {
        if (m_transactionCount == 0)
            return failed(now, {3903, QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN "
                                                     "TRANSACTION.")});
        m_transactionCount = 0;
        endTransaction(false);
    }
    return std::nullopt;
}

std::optional<QSqlError> TestServer::failed(Received& statement, const ServerError& error) {
    statement.error = error.number;
    m_batchEnded = error.endsBatch;
    if (error.endsTransaction && m_transactionCount > 0) {
        m_transactionCount = 0;
        endTransaction(false);
    }
    QString text = error.text;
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
    if (commit && !m_pending.isEmpty()) m_commits << m_pending;
    m_pending.clear();
}

}  // namespace tablora::test
