#pragma once
#include "database/Database.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace tablora::test {

// Whether the statements failed: an error raised as the database raises one.
bool fails(const std::function<void()>& statements);

// An error of the hospital's server: its number, its words, and what it ends
// besides its own statement (SET XACT_ABORT stays OFF, the server's default).
struct ServerError {
    int number = 0;
    QString text;  // "%1": the table the statement inserts into
    bool endsTransaction = false;
    bool endsBatch = false;
    // The statement runs and the error comes in a later result of it (a
    // procedure's later statement, with NOCOUNT off): what it did stays,
    // unless the error ends the transaction.
    bool inLaterResult = false;
    // The link is lost: after the statement ran (its answer lost), or before
    // it reached the server; the server then ends the session and its open
    // transaction, and the connection is refused until opened again.
    bool linkLost = false;
    bool ranFirst = false;

    // The deadlock victim: the server rolls back its whole transaction, ends
    // its batch and returns 1205.
    static ServerError deadlock();
    // A lock waited for longer than SET LOCK_TIMEOUT: 1222 cancels the
    // statement; the transaction is neither rolled back nor ended.
    static ServerError lockTimeout();
    // A duplicate key ends its statement only: 2627 (a primary or unique key),
    // 2601 (a unique index).
    static ServerError duplicateKey();
    static ServerError duplicateIndexKey();
    // An error of a procedure's later statement, after a first result that
    // counted its rows: the same error, in a later result.
    static ServerError later(ServerError error);
    // A procedure that rolled back the caller's transaction: 266, after its
    // statements ran; the transaction is gone.
    static ServerError procedureRolledBack();
    // 3998: the transaction was found uncommittable and rolled back with the batch.
    static ServerError uncommittable();
    // A conversion that failed (245): the batch is aborted and its transaction rolled back.
    static ServerError conversionFailed();
    // The link drops as the statement's answer is on its way: the server ran it.
    static ServerError answerLost();
    // The link drops before the statement reaches the server: it never ran.
    static ServerError requestLost();
};

// One statement as the server received it: a batch's statements each apart.
struct Received {
    QString sql;
    QVariantList values;
    int lockTimeout = -1;        // the connection's SET LOCK_TIMEOUT as it ran; -1: never set (waits forever)
    bool inTransaction = false;  // @@TRANCOUNT > 0 as it ran
    bool inWork = false;         // the program sent it inside a unit of work
    int error = 0;               // the server's error number (the link's own when lost); 0: it ran
    QStringList changes;         // the rows it changed: "INSERT main.tbInvStockCard 3"
    bool ran() const { return error == 0; }
    bool controlsTransaction() const;  // SET LOCK_TIMEOUT, BEGIN, COMMIT or ROLLBACK
};

// The hospital's server stood in on a connection's embedded files, keeping
// SQL Server's documented rules on transactions: BEGIN TRANSACTION opens one
// (the files' write lock taken at once), COMMIT and ROLLBACK end it, and
// without one open they fail (3902, 3903) while the rest of their batch still
// runs; a write outside a transaction commits at once; an error ends its
// statement, and the whole transaction and batch only where it says so (a
// deadlock victim); SET LOCK_TIMEOUT stays on the connection whatever becomes
// of the transaction. It records what each statement was sent with and which
// rows were committed, and fails the statement a test chooses with the
// server's error. While one lives the connection's statements and batches go
// through it; it leaves with no transaction of its own open.
class TestServer : public ServerStandIn {
public:
    explicit TestServer(Database& db);
    ~TestServer() override;
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // The n-th statement received from now on (1: the next; a batch's
    // statements count each) fails with the error, and it alone. Meanwhile,
    // if given, is what another workstation committed as it ran (the row a
    // duplicate key names): it runs on the files as the error is given.
    void failStatement(int n, const ServerError& error, std::function<void()> meanwhile = {});
    // Every statement starting with `start` fails with the server's error (one
    // that keeps the link) until this is called again; an empty start fails none.
    void failEach(const QString& start, const ServerError& error);

    const QList<Received>& received() const { return m_received; }
    // Received so far, for a later statementsSince().
    qsizetype mark() const { return m_received.size(); }
    QList<Received> statementsSince(qsizetype mark) const { return m_received.mid(mark); }
    // The rows each commit stored, in the order committed: a transaction's,
    // or a write's outside any.
    const QList<QStringList>& commits() const { return m_commits; }
    QStringList committed() const;
    int transactionCount() const { return m_transactionCount; }
    int lockTimeout() const { return m_lockTimeout; }

    // While unreachable, opening the connection again fails.
    void setReachable(bool reachable) { m_reachable = reachable; }
    bool linkDown() const { return m_linkDown; }

    std::optional<QSqlError> receive(const QString& sql, const QVariantList& values) override;
    std::optional<QSqlError> answer() override;
    bool reconnect() override;

private:
    static void changed(void* server, int operation, const char* database, const char* table, long long rowid);
    std::optional<QSqlError> run(const QString& statement, const QVariantList& values);
    std::optional<QSqlError> failed(Received& statement, const ServerError& error);
    // The control statements (BEGIN, COMMIT, ROLLBACK, SET LOCK_TIMEOUT) as the server runs them.
    std::optional<QSqlError> control(const QString& statement, Received& now);
    // The link drops: the session and its open transaction end.
    QSqlError dropLink(Received& statement, const ServerError& error);
    void filesTransaction(const char* statement);
    void endTransaction(bool commit);

    Database& m_db;
    QList<Received> m_received;
    QStringList m_pending;  // changed inside the open transaction
    QList<QStringList> m_commits;
    int m_transactionCount = 0;
    int m_lockTimeout = -1;
    int m_failAt = 0;  // counted down; 0: none
    ServerError m_failWith;
    QString m_failEach;
    ServerError m_failEachWith;
    std::function<void()> m_meanwhile;
    bool m_othersWriting = false;
    bool m_batchEnded = false;
    // The error the last statement's answer carries, once it ran on the files.
    std::optional<ServerError> m_answer;
    bool m_linkDown = false;
    bool m_reachable = true;
};

// The server comes back: the next statement opens the connection again, and once it has run the
// program tells what it found. What it told (what was told before is not counted).
QStringList reachedAgain(TestServer& server, Database& db);

}  // namespace tablora::test

Q_DECLARE_METATYPE(tablora::test::ServerError)
