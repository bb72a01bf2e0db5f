#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/Schema.h"
#include "platform/AppError.h"
#include "platform/HeapReuse.h"
#include "platform/Logging.h"
#include "platform/SearchText.h"
#include "platform/VbDate.h"

#include <sqlite3.h>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>
#include <vector>

namespace tablora {

namespace {
constexpr int kKeptStatements = 500;

// SQLite counts every allocation under a global lock for statistics nothing
// here reads; without the count a large grouped read runs about 15 % faster.
// The setting holds only if given before the first connection.
void skipAllocationCounts() {
    static const bool done = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)done;
}

Database::StatementWatcher& statementWatcher() {
    static Database::StatementWatcher watcher;
    return watcher;
}

}  // namespace

bool isLockWait(SqlDialect dialect, const QString& nativeCodes, const QString& text) {
    for (const QString& part : nativeCodes.split(u';', Qt::SkipEmptyParts)) {
        bool numeric = false;
        const int code = part.trimmed().toInt(&numeric);
        if (!numeric) continue;
        // SQLite's extended codes keep the primary one in their low byte.
        if (dialect == SqlDialect::Sqlite ? (code & 0xff) == 5 || (code & 0xff) == 6 : code == 1222 || code == 1205)
            return true;
    }
    return dialect == SqlDialect::Sqlite && text.contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
}

namespace {
bool hasCode(const QString& nativeCodes, std::initializer_list<int> codes) {
    for (const QString& part : nativeCodes.split(u';', Qt::SkipEmptyParts)) {
        bool numeric = false;
        const int code = part.trimmed().toInt(&numeric);
        if (numeric && std::find(codes.begin(), codes.end(), code) != codes.end()) return true;
    }
    return false;
}
}  // namespace

bool isDuplicateKey(SqlDialect dialect, const QString& nativeCodes) {
    return dialect == SqlDialect::Sqlite ? hasCode(nativeCodes, {1555, 2067}) : hasCode(nativeCodes, {2627, 2601});
}

bool endsServerTransaction(const QString& nativeCodes) { return hasCode(nativeCodes, {1205, 266, 3998, 245}); }

namespace {
bool mentionsAny(const QString& codes, const QString& text, std::initializer_list<const char*> marks) {
    return std::any_of(marks.begin(), marks.end(), [&](const char* mark) {
        const QLatin1String m(mark);
        return codes.contains(m, Qt::CaseInsensitive) || text.contains(m, Qt::CaseInsensitive);
    });
}

// The link itself is gone: ODBC's SQLSTATEs of a lost connection, FreeTDS's
// own numbers (20004 read failed, 20006 write failed, 20017 end of file,
// 20047 dead process) and words.
bool isLinkDown(const QString& codes, const QString& text) {
    return hasCode(codes, {20004, 20006, 20017, 20047}) ||
           mentionsAny(codes, text,
                       {"08S01", "08S02", "08003", "Communication link failure", "Read from the server failed",
                        "Write to the server failed", "General network error", "Unexpected EOF from the server",
                        "is dead or not enabled"});
}
}  // namespace

bool isAnswerLost(const QString& nativeCodes, const QString& text) {
    return isLinkDown(nativeCodes, text) || hasCode(nativeCodes, {20003}) ||
           mentionsAny(nativeCodes, text, {"HYT00", "HYT01", "timeout expired", "connection timed out"});
}

namespace {
std::optional<QString>& defaultHostId() {
    static std::optional<QString> id = QSysInfo::machineHostName().toUpper();
    return id;
}
}  // namespace

void Database::setDefaultHostId(std::optional<QString> id) { defaultHostId() = std::move(id); }

namespace {
Database::WriteGuard& writeGuard() {
    static Database::WriteGuard guard = [](const QString& what) {
        qCWarning(lcDatabase).noquote() << "Written outside a unit of work:" << what;
    };
    return guard;
}

// INSERT, UPDATE, DELETE, MERGE or REPLACE first, on a table of the files
// (a temporary table's rows are the connection's own).
bool writesToFiles(const QString& sql) {
    static const QRegularExpression write(
        QStringLiteral(R"(^\s*(INSERT|UPDATE|DELETE|MERGE|REPLACE)\b(?!\s+(INTO\s+)?(temp\.|#)))"),
        QRegularExpression::CaseInsensitiveOption);
    return write.match(sql).hasMatch();
}
}  // namespace

Database::WriteGuard Database::setWriteGuard(WriteGuard guard) { return std::exchange(writeGuard(), std::move(guard)); }

namespace {
Database::ReopenNotice& reopenNotice() {
    static Database::ReopenNotice notice;
    return notice;
}
}  // namespace

Database::ReopenNotice Database::setReopenNotice(ReopenNotice notice) {
    return std::exchange(reopenNotice(), std::move(notice));
}

namespace {
Database::HoldGuard& holdGuard() {
    static Database::HoldGuard guard;
    return guard;
}

QString withoutLiterals(const QString& sql) {
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    return QString(sql).replace(literal, QStringLiteral("''"));
}

// One name for a table however a statement names it ("BILLING..tbX",
// "billing.dbo.tbX", an embedded body's "BILLING.tbX"); empty for the
// connection's own temporary tables.
QString tableKey(QString name) {
    name = name.toLower().remove(u'[').remove(u']');
    if (name.startsWith(u'#') || name.startsWith(QLatin1String("temp."))) return {};
    const QStringList parts = name.split(u'.');
    QString database = parts.size() > 1 ? parts.first() : QString();
    if (database.isEmpty() || database == QLatin1String("main") || database == QLatin1String("dbo"))
        database = QStringLiteral("inventory");
    return database + u'.' + parts.last();
}

// A table's name, with its database's if given.
QString tableName() { return QStringLiteral("([#\\w\\[\\]]+(?:\\.{1,2}[\\w\\[\\]]+)*)"); }

QString writtenTable(const QString& sql) {
    static const QRegularExpression write(
        QStringLiteral(
            "^\\s*(?:INSERT\\s+(?:OR\\s+\\w+\\s+)?INTO|UPDATE|DELETE\\s+(?:FROM\\s+)?|MERGE\\s+(?:INTO\\s+)?|"
            "REPLACE\\s+INTO)\\s*") +
            tableName(),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = write.match(sql);
    return m.hasMatch() ? tableKey(m.captured(1)) : QString();
}

bool insertsRows(const QString& sql) {
    static const QRegularExpression insert(QStringLiteral("^\\s*(INSERT|REPLACE)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return insert.match(sql).hasMatch();
}

QStringList readTables(const QString& sql) {
    static const QRegularExpression select(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression from(QStringLiteral("\\b(?:FROM|JOIN)\\s+") + tableName(),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    if (!select.match(sql).hasMatch()) return tables;
    for (auto it = from.globalMatch(withoutLiterals(sql)); it.hasNext();)
        if (const QString table = tableKey(it.next().captured(1)); !table.isEmpty()) tables << table;
    return tables;
}
}  // namespace

Database::HoldGuard Database::setHoldGuard(HoldGuard guard) { return std::exchange(holdGuard(), std::move(guard)); }

namespace {
Database::LockOrderWatcher& lockOrderWatcher() {
    static Database::LockOrderWatcher watcher;
    return watcher;
}

// The tables a held read locks: those named with the hold's hint (a table
// joined to them is read and let go).
QStringList hintedTables(const QString& sql) {
    static const QRegularExpression hinted(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+") + tableName() +
            QStringLiteral("(?:\\s+(?:AS\\s+)?(?!WITH\\b)\\w+)?\\s+WITH \\(UPDLOCK\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (auto it = hinted.globalMatch(withoutLiterals(sql)); it.hasNext();)
        if (const QString table = tableKey(it.next().captured(1)); !table.isEmpty()) tables << table;
    return tables;
}
}  // namespace

Database::LockOrderWatcher Database::watchLockOrder(LockOrderWatcher watcher) {
    return std::exchange(lockOrderWatcher(), std::move(watcher));
}

void Database::take(const QString& table) {
    m_heldOrWritten.insert(table);
    if (m_takenInOrder.contains(table)) return;
    if (m_takenInOrder.isEmpty()) m_takenWhere = openScopes();
    m_takenInOrder << table;
}

void Database::tellLockOrder() {
    if (lockOrderWatcher() && m_takenInOrder.size() > 1) lockOrderWatcher()(m_takenInOrder, m_takenWhere);
    m_takenInOrder.clear();
    m_takenWhere.clear();
}

void Database::followForHolds(const QString& sql) {
    if ((!holdGuard() && !lockOrderWatcher()) || m_depth == 0 || m_settingUp > 0) return;
    const QString written = writtenTable(sql);
    if (!written.isEmpty()) {
        const auto unheld = m_readUnheld.constFind(written);
        if (holdGuard() && unheld != m_readUnheld.constEnd() && m_access != Access::Guarded) {
            QString what = sql.simplified();
            if (m_runningProcedure) what = m_runningProcedure->name + QStringLiteral(": ") + what;
            const QString where = openScopes();
            holdGuard()(QStringLiteral("read without holding its rows: ") + *unheld +
                        QStringLiteral(" | then written: ") + what +
                        (where.isEmpty() ? QString() : QStringLiteral(" in ") + where));
        }
        // A new row is no other save's to wait for: only rows that exist are taken in order.
        if (insertsRows(sql))
            m_heldOrWritten.insert(written);
        else
            take(written);
        return;
    }
    // A procedure's own reads stand for the suite's, which hold what they need.
    if (m_procedureDepth > 0 || m_embeddedOnly > 0) return;
    if (m_access == Access::Held) {
        const QStringList hinted = hintedTables(sql);
        for (const QString& table : hinted) take(table);
        // A table joined to the held ones is read and let go; a read without the hint holds all it reads.
        for (const QString& table : readTables(sql))
            if (hinted.isEmpty())
                take(table);
            else
                m_heldOrWritten.insert(table);
        return;
    }
    for (const QString& table : readTables(sql)) {
        if (!m_heldOrWritten.contains(table) && !m_readUnheld.contains(table))
            m_readUnheld.insert(table, sql.simplified());
    }
}

void Database::guardWrite(const QString& sql) const {
    if (m_depth > 0 || m_settingUp > 0 || !writeGuard() || !writesToFiles(sql)) return;
    QString what = sql.simplified();
    if (m_runningProcedure) what = m_runningProcedure->name + QStringLiteral(": ") + what;
    const QString where = openScopes();
    writeGuard()(where.isEmpty() ? what : what + QStringLiteral(" in ") + where);
}

void Database::watchStatements(StatementWatcher watcher) { statementWatcher() = std::move(watcher); }

const QStringList& databaseNames() {
    static const QStringList names{QStringLiteral("INVENTORY"), QStringLiteral("PATIENT_DATA"),
                                   QStringLiteral("BILLING"),   QStringLiteral("BUILD_FILE"),
                                   QStringLiteral("PASSWORD"),  QStringLiteral("STATION"),
                                   QStringLiteral("RADIOLOGY")};
    return names;
}

Database::Database(SqlDialect dialect)
    : m_dialect(dialect), m_markKey(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("tablora_%1").arg(++counter);
}

// A run that asked less teaches the planner little: its close stays quick (no
// write, no sync).
constexpr qint64 kStatementsWorthStatistics = 1000;

Database::~Database() {
    m_parameterLists.reset();
    m_statements.clear();
    m_serverQuery = QSqlQuery();
    if (m_depth > 0 && m_db.isOpen())
        QSqlQuery(m_db).exec(isEmbedded() ? QStringLiteral("ROLLBACK") : QStringLiteral("ROLLBACK TRANSACTION"));
    else if (isEmbedded() && m_db.isOpen() && m_db.databaseName() != QLatin1String(":memory:") &&
             m_statementCount >= kStatementsWorthStatistics)
        keepStatistics();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

// SQLite's advice on closing: statistics of the tables this run's statements
// used, sampled, so the planner picks indexes knowing the data. Never waits for
// another process's lock: the next close does it then.
void Database::keepStatistics() {
    QSqlQuery q(m_db);
    for (const char* pragma : {"PRAGMA busy_timeout = 0", "PRAGMA analysis_limit = 1000", "PRAGMA optimize"})
        q.exec(QString::fromLatin1(pragma));
}

std::unique_ptr<Database> Database::openEmbedded(const QString& folder, bool withDemoData) {
    reuseFreedHeapMemory();
    skipAllocationCounts();
    std::unique_ptr<Database> db(new Database(SqlDialect::Sqlite));
    db->m_hostId = defaultHostId();
    const bool inMemory = folder.isEmpty();
    // A folder is judged whole before anything in it is made the user's alone.
    if (!inMemory) refuseUnusableDataFolder(folder);
    // Leaving the WAL mode of earlier versions needs the files to ourselves:
    // processes opening the folder take turns.
    std::unique_ptr<QLockFile> opening;
    if (!inMemory) {
        opening = std::make_unique<QLockFile>(openingLock(folder));
        opening->lock();
        refuseFolderWithoutInventory(folder);
    }
    auto fileOf = [&](const QString& name) {
        return inMemory ? QStringLiteral(":memory:") : QDir(folder).filePath(name + QStringLiteral(".db"));
    };
    db->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), db->m_name);
    db->m_db.setDatabaseName(fileOf(QStringLiteral("INVENTORY")));
    db->m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    db->m_saveWait = 15000;
    if (!db->m_db.open()) db->fail(db->m_db.lastError(), QStringLiteral("open"));
    EmbeddedOnly schema(*db);
    SettingUp tables(*db);
    // A file that is no database is refused before the attach creates the other files beside it.
    db->scalar(QStringLiteral("SELECT count(*) FROM main.sqlite_master"));
    if (!inMemory) refuseForeignInventory(*db, folder);
    db->m_connectionString = QStringLiteral("Provider=Tablora.Embedded;Data Source=%1")
                                 .arg(inMemory ? QStringLiteral(":memory:") : QDir(folder).absolutePath());
    if (!inMemory) db->m_folder = QDir(folder).absolutePath();
    for (const QString& name : databaseNames().mid(1))
        db->execute(QStringLiteral("ATTACH DATABASE ? AS ") + name, {fileOf(name)});
    const bool otherVersion = !inMemory && schemaExists(*db) && !schemaIsCurrent(*db);
    if (otherVersion) refuseNewerSchema(*db, folder);
    // Before the first write: the journals take their database file's mode.
    if (!inMemory) makeDataFolderPrivate(folder);
    if (!inMemory) useRollbackJournals(*db);
    db->registerSqliteFunctions();
    if (!schemaExists(*db))
        createSchema(*db, withDemoData);
    else if (otherVersion)
        upgradeSchema(*db);
    return db;
}

bool Database::isReadOnly() {
    if (m_folder.isEmpty()) return false;
    if (!QFileInfo(m_folder).isWritable()) return true;
    // A write transaction on every file, begun and given up at once: a file opened read-only refuses
    // it; another workstation's lock is no answer and is not waited for.
    QSqlQuery probe(m_db);
    probe.exec(QStringLiteral("PRAGMA busy_timeout"));
    const int wait = probe.next() ? probe.value(0).toInt() : 0;
    probe.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    const bool begun = probe.exec(QStringLiteral("BEGIN IMMEDIATE"));
    const bool readOnly = !begun &&
                          probe.lastError().databaseText().contains(QLatin1String("readonly"), Qt::CaseInsensitive);
    if (begun) probe.exec(QStringLiteral("ROLLBACK"));
    probe.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(wait));
    return readOnly;
}

std::unique_ptr<Database> Database::openOdbc(const QString& connectionString, const QString& driver) {
    std::unique_ptr<Database> db(new Database(SqlDialect::SqlServer));
    db->m_db = QSqlDatabase::addDatabase(driver, db->m_name);
    db->m_db.setDatabaseName(connectionString);
    if (!db->m_db.open()) db->fail(db->m_db.lastError(), QStringLiteral("open"));
    db->m_connectionString = connectionString;
    db->setOptionsOnServer();
    return db;
}

// A DSN or a driver may set any of these otherwise: a text too wide for its
// column would be cut instead of refused (ANSI_WARNINGS), an error would roll
// back the whole save (XACT_ABORT), a statement would open a transaction of
// its own (IMPLICIT_TRANSACTIONS), a guarded update would count no rows
// (NOCOUNT). The driver stays in autocommit: the transactions are the
// program's own BEGIN, COMMIT and ROLLBACK batches, never the driver's.
QString Database::connectionOptions() {
    return QStringLiteral(
        "SET XACT_ABORT OFF; SET IMPLICIT_TRANSACTIONS OFF; SET ANSI_WARNINGS ON; SET ANSI_NULLS ON; "
        "SET ANSI_PADDING ON; SET CONCAT_NULL_YIELDS_NULL ON; SET QUOTED_IDENTIFIER ON; SET NOCOUNT OFF");
}

void Database::setOptionsOnServer() {
    ++m_statementCount;
    const QString sql = connectionOptions();
    if (m_observer) m_observer(sql, {});
    QSqlQuery q(m_db);
    if (!q.exec(sql)) fail(q.lastError(), sql);
    readLaterResults(q, sql);
}

QString Database::forServer(const QString& sql, const QVariantList& values) const {
    if (isEmbedded() && m_embeddedOnly == 0) {
        sendToServer(sql, values);
        answerFromServer(sql);
    }
    return sql;
}

void Database::sendToServer(const QString& sql, const QVariantList& values) const {
    refuseAfterEndedWork(sql);
    if (statementWatcher()) statementWatcher()(sql, values);
    if (m_standIn)
        if (const std::optional<QSqlError> error = m_standIn->receive(sql, values))
            fail(*error, sql, SqlDialect::SqlServer);
}

void Database::answerFromServer(const QString& sql) const {
    if (m_standIn)
        if (const std::optional<QSqlError> error = m_standIn->answer()) fail(*error, sql, SqlDialect::SqlServer);
}

bool Database::serverListens() const { return statementWatcher() || m_standIn; }

void Database::reachServer() {
    if (!m_linkLost || m_depth > 0 || reopenLostLink()) return;
    fail(StatementFailure{QStringLiteral("Communication link failure: the server cannot be reached."), false, false,
                          false, true},
         QStringLiteral("(the connection opened again)"));
}

bool Database::reopenLostLink() {
    m_linkLost = false;
    // A new session: its lock wait and options are the server's defaults again.
    m_lockWait = m_serverWait = -1;
    try {
        if (m_standIn) {
            m_linkLost = !m_standIn->reconnect();
        } else if (!isEmbedded()) {
            m_serverQuery = QSqlQuery();
            m_db.close();
            m_linkLost = !m_db.open();
            if (!m_linkLost) {
                setOptionsOnServer();
                setDefaultDatabase(m_defaultDatabase);
            }
        }
    } catch (const AppError&) {
        m_linkLost = true;
    }
    if (m_linkLost) {
        qCWarning(lcDatabase).noquote() << "The connection to the server could not be opened again";
        return false;
    }
    if (reopenNotice()) reopenNotice()();
    return true;
}

void Database::refuseAfterEndedWork(const QString& sql) const {
    if (!m_workEnded || m_depth == 0) return;
    qCWarning(lcDatabase).noquote() << "Statement not sent: the transaction of its unit of work has ended | SQL:"
                                    << sql;
    throw AppError(kDatabaseErrorCode, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                   m_lastFailure ? m_lastFailure->text : QString());
}

void Database::setCommandTimeout(int seconds) {
    m_commandTimeout = seconds;
    if (isEmbedded()) return;
    m_saveWait = qMax(0, seconds) * 1000;
    m_lockWait = m_serverWait = -1;
}

void Database::setBusyTimeout(int milliseconds) {
    if (!isEmbedded()) return;
    m_saveWait = qMax(0, milliseconds);
    m_lockWait = m_serverWait = -1;
}

QString Database::lockTimeoutStatement(int milliseconds) {
    return QStringLiteral("SET LOCK_TIMEOUT %1").arg(milliseconds);
}

int Database::lookUpWait() const { return qMin(kLookUpLockWait, m_saveWait); }

// Sets the wait before the statement when it differs from the one in force:
// once per connection, and around a write outside a unit of work (a unit of
// work's begin and end carry theirs). The embedded files count and show what
// the server would be sent, by the same rule; the schema's and a test's own
// rows are none of the program's statements.
void Database::waitForLocks(bool save) {
    reachServer();
    const int wait = save ? m_saveWait : lookUpWait();
    if (isEmbedded()) {
        if (wait != m_serverWait && m_settingUp == 0 && m_embeddedOnly == 0) {
            ++m_statementCount;
            m_serverWait = wait;
            forServer(lockTimeoutStatement(wait), {});
        }
        setBusyWait(wait);
        return;
    }
    if (wait == m_lockWait) return;
    ++m_statementCount;
    const QString sql = lockTimeoutStatement(wait);
    QSqlQuery q(m_db);
    if (!q.exec(sql)) fail(q.lastError(), sql);
    m_lockWait = m_serverWait = wait;
}

void Database::setBusyWait(int milliseconds) {
    if (milliseconds == m_lockWait) return;
    QSqlQuery q(m_db);
    const QString sql = QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds);
    if (!q.exec(sql)) fail(q.lastError(), sql);
    m_lockWait = milliseconds;
}

// A unit of work's begin, commit or rollback as the server is sent it: one
// batch, run as it stands (a transaction begun or ended in a prepared call
// would end with it), that also sets the lock wait of what follows. Counted as
// one statement on either side.
QString Database::transactionBatch(const QString& statement, int wait) const {
    const QString set = wait == m_serverWait ? QString() : lockTimeoutStatement(wait);
    if (set.isEmpty()) return statement;
    return statement.startsWith(QLatin1String("BEGIN")) ? set + QStringLiteral("; ") + statement
                                                        : statement + QStringLiteral("; ") + set;
}

void Database::sendTransactionBatch(const QString& statement, int wait) {
    ++m_statementCount;
    const QString sql = transactionBatch(statement, wait);
    // A batch that fails may or may not have set its lock wait (a ROLLBACK refused goes on to
    // its SET): the next statement sets it again.
    m_serverWait = -1;
    if (isEmbedded()) {
        if (m_embeddedOnly == 0) sendToServer(sql, {});
        // The busy wait stands in for the batch's lock wait.
        setBusyWait(wait);
    } else {
        m_lockWait = -1;
        if (m_embeddedOnly == 0 && statementWatcher()) statementWatcher()(sql, {});
        if (m_observer) m_observer(sql, {});
        QSqlQuery q(m_db);
        if (!q.exec(sql)) fail(q.lastError(), sql);
        readLaterResults(q, sql);
        m_lockWait = wait;
    }
    m_serverWait = wait;
}

void Database::setDefaultDatabase(const QString& name) {
    m_defaultDatabase = name;
    // The embedded default's main database is INVENTORY already.
    if (!isEmbedded()) execute(QStringLiteral("USE [%1]").arg(QString(name).remove(u']')));
}

namespace {
// Whether SQLite ended the open transaction itself (it may on a full disk, an
// I/O error or a lack of memory): the connection is back in autocommit mode.
bool sqliteEndedTransaction(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    sqlite3* h = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                     ? *static_cast<sqlite3* const*>(handle.data())
                     : nullptr;
    return h && sqlite3_get_autocommit(h) != 0;
}
}  // namespace

void Database::fail(const QSqlError& error, const QString& sql, SqlDialect from) const {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) text = error.text().trimmed();
    if (text.isEmpty()) text = QStringLiteral("Database error");
    // The only LIKE pattern long enough for SQLite to refuse is a typed search text.
    if (text.contains(QLatin1String("LIKE or GLOB pattern too complex"))) text = searchTooLongText();
    const QString codes = error.nativeErrorCode();
    const QString words = text + u' ' + error.text();
    const bool answerLost = from == SqlDialect::SqlServer && isAnswerLost(codes, words);
    // The server ends a lost session's transaction: nothing more of the unit of work reaches it.
    if (from == SqlDialect::SqlServer && isLinkDown(codes, words)) m_linkLost = true;
    const bool ended = m_depth > 0 &&
                       (from == SqlDialect::SqlServer ? endsServerTransaction(codes) || m_linkLost
                                                      : runsFilesTransaction() && sqliteEndedTransaction(m_db));
    fail(StatementFailure{text, isLockWait(from, codes, text), isDuplicateKey(from, codes), ended, answerLost}, sql);
}

void Database::fail(const StatementFailure& failure, const QString& sql) const {
    qCWarning(lcDatabase).noquote() << "Statement failed:" << failure.text << "| SQL:" << sql
                                    << "| in:" << openScopes();
    ++m_failedStatements;
    if (!m_workEnded) m_lastFailure = failure;
    if (failure.endedWork) m_workEnded = true;
    throw AppError(kDatabaseErrorCode, QStringLiteral("Microsoft OLE DB Provider for SQL Server"), failure.text);
}

// An embedded statement is prepared once and kept: preparing costs a short statement more than running it.
// The query returned lives until the next statement is asked for.
QSqlQuery& Database::statement(const QString& sql) {
    if (isEmbedded())
        if (const auto kept = m_statements.find(sql); kept != m_statements.end()) return *kept;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    QString text = sql;
    try {
        if (isEmbedded()) text = toSqlite(sql);
    } catch (const AppError& e) {
        fail(e.description(), sql);
    }
    if (!query.prepare(text)) fail(query.lastError(), text);
    if (!isEmbedded()) {
        m_serverQuery = std::move(query);
        return m_serverQuery;
    }
    if (m_statements.size() >= kKeptStatements) m_statements.clear();
    return *m_statements.emplace(sql, std::move(query));
}

namespace {
// The values a prepared statement runs with, as its driver reads them: the
// drivers' own list (protected for them), reached through a member pointer.
struct BoundValues : QSqlResult {
    static QVariantList& of(const QSqlQuery& query) {
        constexpr auto values = &BoundValues::boundValues;
        return (query.result()->*values)();
    }
};
}  // namespace

QSqlQuery& Database::prepare(const QString& sql, const QVariantList& params) {
    refuseAfterEndedWork(sql);
    if (m_procedureDepth == 0) ++m_statementCount;
    if (m_observer) m_observer(sql, params);
    if (m_depth == 0) guardWrite(sql);
    if (m_depth > 0 && writesToFiles(sql)) m_wroteInWork = true;
    followForHolds(sql);
    if (m_embeddedOnly == 0) sendToServer(sql, params);
    QSqlQuery& query = statement(sql);
    bind(query, params);
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        const QString text = query.lastQuery();
        m_statements.remove(sql);
        fail(error, text);
    }
    if (m_embeddedOnly == 0) answerFromServer(sql);
    return query;
}

// A date goes to the server as a date value; the embedded files keep it as
// their text, which SQLite's driver would write in another form. A kept
// embedded statement (only "?" placeholders) takes its values as one list:
// QSqlQuery::bindValue names each position anew, a text formatted and hashed
// per value, which cost a stock-card line more than its insert.
void Database::bind(QSqlQuery& query, const QVariantList& params) const {
    if (!isEmbedded()) {
        for (int i = 0; i < params.size(); ++i) query.bindValue(i, params[i]);
        return;
    }
    QVariantList& values = BoundValues::of(query);
    values = params;
    for (qsizetype i = 0; i < params.size(); ++i) {
        if (params[i].typeId() != QMetaType::QDateTime) continue;
        const QDateTime when = params[i].toDateTime();
        values[i] = when.isValid() ? QVariant(dbDateText(when)) : QVariant();
    }
}

namespace {

// Texts repeat down a column (a clerk, a location, the item's name on each of 50,000 movements): a column keeps
// one copy of each, until it has shown more distinct texts than such a column has (a reference, a date).
class ColumnTexts {
public:
    QVariant shared(QVariant value) {
        // A NULL stays one: it matches an empty text in the set.
        if (m_full || value.isNull() || value.typeId() != QMetaType::QString) return value;
        const QString text = value.toString();
        if (const auto known = m_texts.constFind(text); known != m_texts.constEnd()) return *known;
        m_full = m_texts.size() >= kMostShared;
        if (m_full)
            m_texts.clear();
        else
            m_texts.insert(text);
        return value;
    }

private:
    static constexpr int kMostShared = 4096;
    QSet<QString> m_texts;
    bool m_full = false;
};

}  // namespace

Recordset Database::readAll(QSqlQuery& query) {
    QStringList fields;
    QVector<QVariantList> rows;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i) fields << rec.fieldName(i);
    std::vector<ColumnTexts> texts(size_t(fields.size()));
    while (query.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i) row << texts[size_t(i)].shared(query.value(i));
        rows << row;
    }
    return Recordset(fields, rows);
}

QSqlQuery& Database::read(const QString& sql, const QVariantList& params) {
    waitForLocks(m_depth > 0);
    QSqlQuery& query = prepare(sql, params);
    // A procedure on the server may answer with row counts before its rows;
    // the error of a later statement of it comes as the next result's.
    while (!isEmbedded() && !query.isSelect()) {
        if (query.nextResult()) continue;
        if (query.lastError().isValid()) fail(query.lastError(), sql);
        break;
    }
    return query;
}

void Database::readLaterResults(QSqlQuery& query, const QString& sql) {
    if (isEmbedded()) return;
    while (query.nextResult()) {
    }
    if (query.lastError().isValid()) fail(query.lastError(), sql);
}

Recordset Database::open(const QString& sql, const QVariantList& params) {
    QSqlQuery& query = read(sql, params);
    Recordset rows = readAll(query);
    readLaterResults(query, sql);
    // A kept statement must not hold its read open until its next use.
    query.finish();
    return rows;
}

int Database::execute(const QString& sql, const QVariantList& params) {
    waitForLocks(true);
    QSqlQuery& query = prepare(sql, params);
    const int affected = query.numRowsAffected();
    readLaterResults(query, sql);
    query.finish();
    return affected;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    // One value: no recordset is built for it.
    QSqlQuery& query = read(sql, params);
    QVariant value = query.next() ? query.value(0) : QVariant();
    while (query.next()) {
    }
    readLaterResults(query, sql);
    query.finish();
    return value;
}

Recordset Database::openHeld(const QString& sql, const QVariantList& params) {
    // A window's load runs the same check: no save is running, nothing to hold.
    if (m_depth == 0) return open(withoutHold(sql), params);
    const Access before = std::exchange(m_access, Access::Held);
    try {
        Recordset rows = open(sql, params);
        m_access = before;
        return rows;
    } catch (...) {
        m_access = before;
        throw;
    }
}

namespace {
bool keyBefore(const QVariantList& a, const QVariantList& b) {
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i) {
        const int order = QString::compare(a[i].toString(), b[i].toString());
        if (order != 0) return order < 0;
    }
    return a.size() < b.size();
}

// The statement that reads and holds the rows of these keys (the first of
// them tells which columns take text).
QString heldRowsStatement(const HeldRows& rows, const QVariantList& firstKey, qsizetype keyCount) {
    QString match;
    if (rows.keyColumns.size() == 1) {
        match = rows.keyColumns.first() + QStringLiteral(" IN (") +
                QStringList(keyCount, valueMark(firstKey.value(0))).join(QStringLiteral(", ")) + u')';
    } else {
        QStringList each;
        for (qsizetype i = 0; i < rows.keyColumns.size(); ++i)
            each << rows.keyColumns.at(i) + QStringLiteral(" = ") + valueMark(firstKey.value(i));
        const QString one = u'(' + each.join(QStringLiteral(" AND ")) + u')';
        match = QStringList(keyCount, one).join(QStringLiteral(" OR "));
        if (keyCount > 1) match = u'(' + match + u')';
    }
    if (!rows.condition.isEmpty()) match = rows.condition + QStringLiteral(" AND ") + match;
    const QString order = rows.orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + rows.orderBy;
    return QStringLiteral("SELECT ") + rows.columns + QStringLiteral(" FROM ") + heldTable(rows.table) +
           QStringLiteral(" WHERE ") + match + order;
}
}  // namespace

Recordset Database::holdRows(const HeldRows& rows) {
    QList<QVariantList> keys = rows.keys;
    std::sort(keys.begin(), keys.end(), keyBefore);
    keys.erase(
        std::unique(keys.begin(), keys.end(),
                    [](const QVariantList& a, const QVariantList& b) { return !keyBefore(a, b) && !keyBefore(b, a); }),
        keys.end());
    // The parts keep the keys' order.
    QStringList fields;
    QVector<QVariantList> held;
    inKeyParts(keys, [&](const QList<QVariantList>& part) {
        QVariantList values;
        for (const QVariantList& key : part) values << key;
        const Recordset read = openHeld(heldRowsStatement(rows, part.first(), part.size()), values);
        fields = read.fieldNames();
        held << read.rows();
    });
    return Recordset(fields, held);
}

int Database::executeGuarded(const QString& sql, const QVariantList& params) {
    const Access before = std::exchange(m_access, Access::Guarded);
    try {
        const int affected = execute(sql, params);
        m_access = before;
        return affected;
    } catch (...) {
        m_access = before;
        throw;
    }
}

// One call sent to the server; what the procedure runs stays on the server.
Recordset Database::runProcedure(const ProcedureDef& def, const ProcArgs& args) {
    refuseAfterEndedWork(def.name);
    const bool called = m_procedureDepth == 0;
    if (called) ++m_statementCount;
    ++m_procedureDepth;
    const ProcedureDef* caller = std::exchange(m_runningProcedure, &def);
    Recordset rows;
    try {
        EmbeddedOnly body(*this);
        rows = def.body(*this, args);
        --m_procedureDepth;
        m_runningProcedure = caller;
    } catch (...) {
        --m_procedureDepth;
        m_runningProcedure = caller;
        throw;
    }
    if (called && m_embeddedOnly == 0 && serverListens()) answerFromServer(def.name);
    return rows;
}

// Both calls bind through the procedure's declared list on the server, so a
// value is sent one way whether it is given by position or by name.
Recordset Database::call(const QString& procedure, const QVariantList& args) {
    reachServer();
    // The server cannot tell which procedure writes: inside a unit of work any call may.
    if (m_depth > 0 && m_procedureDepth == 0) m_wroteInWork = true;
    const ProcedureDef& def = this->procedure(procedure);
    if (!isEmbedded()) return callOdbc(procedure, serverPositionalValues(def, args), {});
    // The tests see a text longer than its parameter as given, which the server would cut.
    if (serverListens()) showServerCall(procedure, {}, serverPositionalValues(def, args, LongTexts::AsGiven));
    return runProcedure(def, bindPositional(def, args));
}

Recordset Database::callNamed(const QString& procedure, const NamedValues& args) {
    reachServer();
    if (m_depth > 0 && m_procedureDepth == 0) m_wroteInWork = true;
    const ProcedureDef& def = this->procedure(procedure);
    if (!isEmbedded()) {
        const NamedValues call = serverNamedValues(def, args);
        return callOdbc(procedure, call.values, call.names);
    }
    if (serverListens()) {
        const NamedValues call = serverNamedValues(def, args, LongTexts::AsGiven);
        showServerCall(procedure, call.names, call.values);
    }
    return runProcedure(def, bindNamed(def, args));
}

// Its answer comes once the embedded body ran (runProcedure).
void Database::showServerCall(const QString& procedure, const QStringList& names, const QVariantList& values) const {
    if (m_embeddedOnly == 0) sendToServer(execStatement(procedure, names, int(values.size())), values);
}

const ProcedureDef& Database::procedure(const QString& name) {
    if (!isEmbedded()) {
        if (!m_parameterLists)
            m_parameterLists = std::make_unique<ParameterLists>(
                [this](const ServerStatement& lookUp) { return open(lookUp.sql, lookUp.values); });
        return m_parameterLists->of(name);
    }
    const ProcedureDef* def = ProcedureRegistry::instance().find(name);
    if (!def) fail(QStringLiteral("Could not find stored procedure '%1'.").arg(name), name);
    if (m_procedureDepth == 0) askCatalogue(procedureDatabase(def->name));
    return *def;
}

// The server's catalogue of a database would be asked once per connection for the program's procedures there.
void Database::askCatalogue(const QString& database) {
    if (m_cataloguesAsked.contains(database.toUpper())) return;
    m_cataloguesAsked.insert(database.toUpper());
    for (const ServerStatement& lookUp : catalogueLookUps(database, ProcedureRegistry::instance().namesIn(database))) {
        ++m_statementCount;
        forServer(lookUp.sql, lookUp.values);
    }
}

namespace {
// The statement and its values as one text: two look-ups are the same when their keys are.
QString readOnceKey(const QString& sql, const QVariantList& params) {
    QString key = sql;
    for (const QVariant& v : params)
        key += QStringLiteral("\x1f%1:%2").arg(v.isNull() ? -1 : v.typeId()).arg(v.toString());
    return key;
}
}  // namespace

Recordset Database::openOnce(const QString& sql, const QVariantList& params) {
    if (m_readOnceDepth == 0) return open(sql, params);
    const QString key = readOnceKey(sql, params);
    if (const auto kept = m_readOnce.constFind(key); kept != m_readOnce.constEnd()) return *kept;
    Recordset rows = open(sql, params);
    m_readOnce.insert(key, rows);
    return rows;
}

ReadOnce::ReadOnce(Database& db) : m_db(db) {
    // Numbered across connections: a look-up kept for one scope is never taken for another's.
    static std::atomic<quint64> scopes{0};
    if (m_db.m_readOnceDepth++ == 0) m_db.m_readOnceScope = ++scopes;
}

ReadOnce::~ReadOnce() {
    if (--m_db.m_readOnceDepth == 0) m_db.m_readOnce.clear();
}

Recordset Database::callOdbc(const QString& procedure, const QVariantList& args, const QStringList& names) {
    return open(execStatement(procedure, names, int(args.size())), args);
}

void Database::beginTransaction() {
    if (m_depth == 0) reachServer();
    if (m_depth++ > 0) return;
    m_rollbackOnly = false;
    m_workEnded = false;
    m_wroteInWork = false;
    m_lastFailure.reset();
    m_readUnheld.clear();
    m_heldOrWritten.clear();
    m_takenInOrder.clear();
    try {
        sendTransactionBatch(QStringLiteral("BEGIN TRANSACTION"), m_saveWait);
        if (runsFilesTransaction()) {
            // Take the write lock now, so a second workstation waits instead of failing later.
            setBusyWait(m_saveWait);
            const QString begin = QStringLiteral("BEGIN IMMEDIATE");
            if (m_observer) m_observer(begin, {});
            QSqlQuery q(m_db);
            if (!q.exec(begin)) fail(q.lastError(), begin);
        }
    } catch (...) {
        m_depth = 0;
        m_workEnded = false;
        throw;
    }
}

// The row is the connection's own: no other save waits on it, and it is taken last.
void Database::writeSaveMark() {
    ++m_saveNumber;
    const QString update = QStringLiteral(
                               "UPDATE tbPharmaSaveMark SET SaveNumber = ?, MarkedOn = GETDATE() WHERE MarkID = %1")
                               .arg(textKey());
    if (m_markStored && execute(update, {m_saveNumber, m_markKey}) > 0) return;
    execute(QStringLiteral("INSERT INTO tbPharmaSaveMark (MarkID, SaveNumber, MarkedOn) VALUES (?, ?, GETDATE())"),
            {m_markKey, m_saveNumber});
}

void Database::commitTransaction() {
    if (m_depth <= 0) return;
    if (m_depth > 1) {
        --m_depth;
        return;
    }
    // The server ended the transaction: no COMMIT is sent, and the failure that ended it is the cause.
    if (m_workEnded) {
        const QString cause = m_lastFailure ? m_lastFailure->text : QString();
        rollbackTransaction();
        throw AppError(kDatabaseErrorCode, QStringLiteral("Microsoft OLE DB Provider for SQL Server"), cause);
    }
    if (m_rollbackOnly) {
        rollbackTransaction();
        throw AppError(kDatabaseErrorCode, QStringLiteral("Tablora"),
                       QStringLiteral("The posting was undone because part of it failed."));
    }
    // A COMMIT that fails (a reader holding the files past the busy wait, the
    // server refusing it) leaves the transaction open: it is rolled back here.
    // One whose answer never came may have landed.
    bool committing = false;
    try {
        if (m_wroteInWork) writeSaveMark();
        committing = true;
        sendTransactionBatch(QStringLiteral("COMMIT TRANSACTION"), lookUpWait());
        if (runsFilesTransaction()) {
            const QString commit = QStringLiteral("COMMIT");
            if (m_observer) m_observer(commit, {});
            QSqlQuery q(m_db);
            if (!q.exec(commit)) fail(q.lastError(), commit);
            setBusyWait(lookUpWait());
        }
    } catch (...) {
        if (committing && m_lastFailure && m_lastFailure->answerLost) loseCommit();
        rollbackTransaction();
        throw;
    }
    m_depth = 0;
    if (m_wroteInWork) m_markStored = true;
    tellLockOrder();
}

void Database::loseCommit() {
    m_depth = 0;
    m_rollbackOnly = false;
    m_workEnded = false;
    m_lostCommit = m_saveNumber;
    m_lockWait = m_serverWait = -1;
    tellLockOrder();
    throw CommitAnswerLost(kDatabaseErrorCode, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                           m_lastFailure ? m_lastFailure->text : QString());
}

LostCommit Database::settleLostCommit() {
    if (m_lostCommit == 0) return LostCommit::Stored;
    if (m_linkLost && !reopenLostLink()) return LostCommit::Unknown;
    const LostCommit outcome = lookForMark();
    if (outcome == LostCommit::Unknown) return outcome;
    if (outcome == LostCommit::Stored) m_markStored = true;
    m_lostCommit = 0;
    return outcome;
}

// A COMMIT whose answer timed out may have left the transaction open on this
// session, where the mark reads as written: it is ended first. The mark read
// waits as a look-up does: the lost session may still hold its row.
LostCommit Database::lookForMark() {
    try {
        if (!m_linkLost) sendTransactionBatch(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"), lookUpWait());
        const QVariant number = scalar(
            QStringLiteral("SELECT SaveNumber FROM tbPharmaSaveMark WHERE MarkID = %1").arg(textKey()), {m_markKey});
        return !number.isNull() && number.toInt() == m_lostCommit ? LostCommit::Stored : LostCommit::NotStored;
    } catch (const AppError&) {
        return LostCommit::Unknown;
    }
}

void Database::rollbackTransaction() {
    if (m_depth <= 0) return;
    if (m_depth > 1) {
        --m_depth;
        m_rollbackOnly = true;
        return;
    }
    m_depth = 0;
    m_rollbackOnly = false;
    // The server's rollback is asked only while a transaction stands, so it is sent after any failure,
    // also one that ended the transaction (whatever the server made of it, none stays open); a lost
    // link leaves nothing to send. A rollback that fails leaves nothing to undo; its error is not what
    // failed the save.
    const bool ended = std::exchange(m_workEnded, false);
    const std::optional<StatementFailure> cause = m_lastFailure;
    try {
        if (!m_linkLost) sendTransactionBatch(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"), lookUpWait());
        if (runsFilesTransaction()) {
            if (!ended) QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
            setBusyWait(lookUpWait());
        }
    } catch (const AppError&) {
    }
    m_lastFailure = cause;
    tellLockOrder();
}

bool Database::recoversFromDuplicateKey() {
    if (m_workEnded || !m_lastFailure || !m_lastFailure->duplicateKey) return false;
    m_lastFailure.reset();
    return true;
}

QString Database::embeddedNowText() const {
    if (m_clock) return dbDateText(m_clock());
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (ms / 1000 != m_nowSecond) {
        m_nowText = dbDateText(QDateTime::fromMSecsSinceEpoch(ms));
        m_nowSecond = ms / 1000;
    }
    return m_nowText;
}

QDateTime Database::serverNow() {
    const QString sql = QStringLiteral("SELECT GETDATE()");
    // Asked of the server as a statement of its own, counted so on either side; an embedded procedure's
    // clock is the procedure's own.
    if (m_procedureDepth == 0) {
        reachServer();
        ++m_statementCount;
        forServer(sql, {});
    }
    if (m_clock) return m_clock();
    if (isEmbedded()) return QDateTime::currentDateTime();
    QSqlQuery q(m_db);
    if (q.exec(sql) && q.next()) return q.value(0).toDateTime();
    return QDateTime::currentDateTime();
}

void Database::runScript(const QString& script, const QString& databaseName) {
    for (const QString& statement : splitScript(script, databaseName)) execute(statement);
}

namespace {
thread_local int g_failedUnits = 0;
thread_local int g_committedUnits = 0;
thread_local int g_unknownUnits = 0;
thread_local RolledBackWork g_lastFailed;
}  // namespace

UnitOfWork::UnitOfWork(Database& db) : m_db(db), m_uncaught(std::uncaught_exceptions()) {
    m_outermost = m_db.transactionDepth() == 0;
    try {
        m_db.beginTransaction();
    } catch (...) {
        if (m_outermost) noteFailure();
        throw;
    }
}

UnitOfWork::~UnitOfWork() {
    if (m_done) return;
    m_db.rollbackTransaction();
    if (m_outermost && std::uncaught_exceptions() > m_uncaught) noteFailure();
}

namespace {
UnitOfWork::CommitCheck& commitCheck() {
    static UnitOfWork::CommitCheck check;
    return check;
}
}  // namespace

UnitOfWork::CommitCheck UnitOfWork::setCommitCheck(CommitCheck check) {
    return std::exchange(commitCheck(), std::move(check));
}

namespace {
UnitOfWork::LostCommitResolver& lostCommitResolver() {
    static UnitOfWork::LostCommitResolver resolver;
    return resolver;
}
}  // namespace

UnitOfWork::LostCommitResolver UnitOfWork::setLostCommitResolver(LostCommitResolver resolver) {
    return std::exchange(lostCommitResolver(), std::move(resolver));
}

void UnitOfWork::commit() {
    if (m_outermost && commitCheck()) commitCheck()();
    try {
        m_db.commitTransaction();
    } catch (const CommitAnswerLost&) {
        // The transaction is the server's now: nothing is held, and the save waits for its outcome.
        m_done = true;
        m_open.reset();
        settleLostCommit();
    }
    m_done = true;
    m_open.reset();
    if (m_outermost) ++g_committedUnits;
}

void UnitOfWork::settleLostCommit() {
    const LostCommit outcome = lostCommitResolver() ? lostCommitResolver()(m_db) : m_db.settleLostCommit();
    if (outcome == LostCommit::Stored) return;
    const QString cause = m_db.lastFailure() ? m_db.lastFailure()->text : QString();
    if (outcome == LostCommit::NotStored) {
        ++g_failedUnits;
        g_lastFailed = RolledBackWork{cause, false, true};
        throw AppError(kDatabaseErrorCode, QStringLiteral("Microsoft OLE DB Provider for SQL Server"), cause);
    }
    ++g_unknownUnits;
    throw CommitAnswerLost(kDatabaseErrorCode, QStringLiteral("Microsoft OLE DB Provider for SQL Server"), cause);
}

void UnitOfWork::noteFailure() const {
    ++g_failedUnits;
    const std::optional<StatementFailure>& failure = m_db.lastFailure();
    g_lastFailed = failure ? RolledBackWork{failure->text, failure->busy, failure->answerLost} : RolledBackWork{};
}

int UnitOfWork::failedCount() { return g_failedUnits; }

int UnitOfWork::committedCount() { return g_committedUnits; }

int UnitOfWork::unknownCount() { return g_unknownUnits; }

const RolledBackWork& UnitOfWork::lastFailed() { return g_lastFailed; }

}  // namespace tablora
