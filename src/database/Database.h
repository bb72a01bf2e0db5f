#pragma once
#include "database/Dialect.h"
#include "database/Recordset.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace tablora {

// Code of a failed statement, as the server's provider reports it (0x80040E14).
constexpr qint64 kDatabaseErrorCode = -2147217900;

// The names of the hospital's databases; INVENTORY is the default one.
const QStringList& databaseNames();

// The run's one connection. Every statement goes through it, with its values
// bound, never pasted into the text.
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Embedded default: INVENTORY.db in the folder, the others attached under
    // their names. An empty folder means in memory (tests). A new database
    // gets the schema, and the demo data when asked.
    static std::unique_ptr<Database> openEmbedded(const QString& folder, bool withDemoData);
    // A hospital's SQL Server through ODBC ("DRIVER={FreeTDS};SERVER=...;DATABASE=INVENTORY;UID=...;PWD=...").
    static std::unique_ptr<Database> openOdbc(const QString& connectionString);

    SqlDialect dialect() const { return m_dialect; }
    bool isEmbedded() const { return m_dialect == SqlDialect::Sqlite; }
    QString connectionString() const { return m_connectionString; }
    int commandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds);
    QString defaultDatabase() const { return m_defaultDatabase; }
    void setDefaultDatabase(const QString& name);

    Recordset open(const QString& sql, const QVariantList& params = {});
    // Returns the number of rows affected.
    int execute(const QString& sql, const QVariantList& params = {});
    // Stored procedures: positional values, or values by name (unknown names skipped).
    Recordset call(const QString& procedure, const QVariantList& args = {});
    Recordset callNamed(const QString& procedure, const QVariantMap& args);
    // The value of the first column of the first row; null when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // Transactions nest: only the outermost begins and ends one.
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    int transactionDepth() const { return m_depth; }

    // The server's clock; tests may set it.
    QDateTime serverNow() const;
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // The workstation id Host_ID() gives; nullopt makes it null.
    std::optional<QString> hostId() const { return m_hostId; }
    void setHostId(std::optional<QString> id) { m_hostId = std::move(id); }
    // The id new embedded connections give (the machine's name unless a test sets it).
    static void setDefaultHostId(std::optional<QString> id);

    // Statements written for the embedded files alone (procedure bodies, the
    // schema, SQLite's own commands) run inside this scope; every other
    // statement is in the server's form.
    class EmbeddedOnly {
    public:
        explicit EmbeddedOnly(Database& db) : m_db(db) { ++m_db.m_embeddedOnly; }
        ~EmbeddedOnly() { --m_db.m_embeddedOnly; }
        EmbeddedOnly(const EmbeddedOnly&) = delete;
        EmbeddedOnly& operator=(const EmbeddedOnly&) = delete;

    private:
        Database& m_db;
    };
    // Sees the text of every statement in the server's form, before rewriting (the tests' check).
    static void watchStatements(std::function<void(const QString&)> watcher);

    // Runs a script of statements separated by ";" at line ends.
    void runScript(const QString& script, const QString& databaseName = {});
    QSqlDatabase& qt() { return m_db; }

private:
    explicit Database(SqlDialect dialect);
    void registerSqliteFunctions();
    QSqlQuery& statement(const QString& sql);
    QSqlQuery& prepare(const QString& sql, const QVariantList& params);
    Recordset readAll(QSqlQuery& query);
    Recordset callOdbc(const QString& procedure, const QVariantList& args, const QStringList& names);
    // Logs the statement and where it ran, then raises the server's error.
    [[noreturn]] void fail(const QSqlError& error, const QString& sql) const;
    [[noreturn]] void fail(const QString& text, const QString& sql) const;

    SqlDialect m_dialect;
    QSqlDatabase m_db;
    QString m_name;
    QString m_connectionString;
    QString m_defaultDatabase = QStringLiteral("INVENTORY");
    int m_commandTimeout = 30;
    int m_depth = 0;
    int m_embeddedOnly = 0;
    bool m_rollbackOnly = false;
    std::function<QDateTime()> m_clock;
    std::optional<QString> m_hostId;
    // Prepared embedded statements by their text.
    QHash<QString, QSqlQuery> m_statements;
    // The server's statements are not kept: the one being run.
    QSqlQuery m_serverQuery;
};

// A unit of work: rolls back unless commit() is reached. Nested scopes join
// the outer one; an inner scope left without commit dooms the whole.
class UnitOfWork {
public:
    explicit UnitOfWork(Database& db);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_done = false;
};

}  // namespace tablora
