// The connection: opening the embedded files or the server, its options, the lock waits,
// opening a lost link again, and the clock.
#include "database/Database.h"
#include "database/Schema.h"
#include "platform/AppError.h"
#include "platform/HeapReuse.h"
#include "platform/HeldFolder.h"
#include "platform/LockFile.h"
#include "platform/Logging.h"
#include "platform/StayingError.h"
#include "platform/VbDate.h"

#include <sqlite3.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>
#include <QUuid>
#include <array>
#include <atomic>
#include <utility>

namespace tablora {

namespace {
// SQLite counts every allocation under a global lock for statistics nothing
// here reads; without the count a large grouped read runs about 15 % faster.
// The setting holds only if given before the first connection.
void skipAllocationCounts() {
    static const bool done = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)done;
}

std::optional<QString>& defaultHostId() {
    static std::optional<QString> id = QSysInfo::machineHostName().toUpper();
    return id;
}
}  // namespace

void Database::setDefaultHostId(std::optional<QString> id) { defaultHostId() = std::move(id); }

namespace {
Database::ReopenNotice& reopenNotice() {
    static Database::ReopenNotice notice;
    return notice;
}
}  // namespace

Database::ReopenNotice Database::setReopenNotice(ReopenNotice notice) {
    return std::exchange(reopenNotice(), std::move(notice));
}

const QStringList& databaseNames() {
    static const QStringList names{QStringLiteral("INVENTORY"), QStringLiteral("PATIENT_DATA"),
                                   QStringLiteral("BILLING"),   QStringLiteral("BUILD_FILE"),
                                   QStringLiteral("PASSWORD"),  QStringLiteral("STATION"),
                                   QStringLiteral("RADIOLOGY")};
    return names;
}

namespace {
// 120 random bits, 30 hexadecimal digits: as wide as the work tables' HostID.
QString drawnWorkKey() {
    std::array<quint64, 2> bits{};
    QRandomGenerator::system()->fillRange(bits.data(), qsizetype(bits.size()));
    return (QString::number(bits[0], 16).rightJustified(16, u'0') +
            QString::number(bits[1], 16).rightJustified(16, u'0'))
        .left(30);
}
}  // namespace

Database::Database(SqlDialect dialect)
    : m_dialect(dialect), m_markKey(QUuid::createUuid().toString(QUuid::WithoutBraces)), m_workKey(drawnWorkKey()) {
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

namespace {
// Another process's first open of a folder (a new schema, an earlier version's files switched) takes seconds;
// one that holds the folder longer is not waited for.
int& openingWait() {
    static int milliseconds = 30000;
    return milliseconds;
}

[[noreturn]] void refuseOpening(const QString& folder, const QString& why) {
    throw AppError(kPassedOnErrorCode, QStringLiteral("prjTablora.Schema"),
                   QStringLiteral("The data folder %1 was not opened: %2 Nothing was made or changed in it.")
                       .arg(QDir::toNativeSeparators(folder), why));
}

// The folder's opening lock, held while this process opens it: waited for a bounded while, never through a link
// or on whatever else stands in its place. One that cannot be made (a folder that may only be read) guards
// nothing this open could change.
class OpeningTurn {
public:
    explicit OpeningTurn(const QString& folder) : m_lock(openingLock(folder)) {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            switch (m_lock.take()) {
            case LockFile::Outcome::Held:
            case LockFile::Outcome::Failed:
            case LockFile::Outcome::Free: return;
            case LockFile::Outcome::Refused: refuseOpening(folder, m_lock.why());
            case LockFile::Outcome::HeldElsewhere: break;
            }
            if (waited.elapsed() >= openingWait())
                refuseOpening(folder, QStringLiteral("another Tablora is opening it and still holds %1. Try again "
                                                     "once that Tablora has started.")
                                          .arg(QDir::toNativeSeparators(m_lock.path())));
            QThread::msleep(50);
        }
    }
    ~OpeningTurn() { m_lock.release(true); }
    OpeningTurn(const OpeningTurn&) = delete;
    OpeningTurn& operator=(const OpeningTurn&) = delete;

private:
    LockFile m_lock;
};
}  // namespace

int Database::setOpeningWait(int milliseconds) { return std::exchange(openingWait(), milliseconds); }

std::unique_ptr<Database> Database::openEmbedded(const QString& folder, bool withDemoData) {
    return openFiles(folder, withDemoData, false);
}

std::unique_ptr<Database> Database::openFiles(const QString& folder, bool withDemoData, bool readOnly) {
    reuseFreedHeapMemory();
    skipAllocationCounts();
    std::unique_ptr<Database> db(new Database(SqlDialect::Sqlite));
    db->m_hostId = defaultHostId();
    const bool inMemory = folder.isEmpty();
    // A folder is judged whole before anything in it is made the user's alone.
    if (!inMemory) refuseUnusableDataFolder(folder);
    // Leaving the WAL mode of earlier versions needs the files to ourselves:
    // processes opening the folder take turns.
    std::unique_ptr<OpeningTurn> opening;
    if (!inMemory) {
        opening = std::make_unique<OpeningTurn>(folder);
        refuseFolderWithoutInventory(folder);
    }
    auto fileOf = [&](const QString& name) {
        return inMemory ? QStringLiteral(":memory:") : QDir(folder).filePath(name + QStringLiteral(".db"));
    };
    db->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), db->m_name);
    db->m_db.setDatabaseName(fileOf(QStringLiteral("INVENTORY")));
    db->m_db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000;QSQLITE_OPEN_READONLY")
                                        : QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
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
    // An archive of an earlier version stays as it is.
    if (otherVersion && db->isReadOnly()) return db->openUpgradedCopy();
    // A folder this run may not write is only read: a journal left in it would otherwise take a write.
    if (!readOnly && !inMemory && !otherVersion && schemaExists(*db) && db->isReadOnly()) {
        opening.reset();
        return openFiles(folder, withDemoData, true);
    }
    // Before the first write: the journals take their database file's mode.
    if (!inMemory) makeDataFolderPrivate(folder);
    if (!inMemory) useRollbackJournals(*db);
    db->registerSqliteFunctions();
    if (!schemaExists(*db) && inMemory && !withDemoData)
        db->createSchemaInMemory();
    else if (!schemaExists(*db))
        createSchema(*db, withDemoData);
    else if (otherVersion)
        upgradeSchema(*db);
    return db;
}

namespace {
const QString kUpgradedCopy = QStringLiteral("tablora-archive");
}  // namespace

std::unique_ptr<Database> Database::openUpgradedCopy() {
    auto copy = std::make_unique<HeldFolder>(kUpgradedCopy);
    if (!copy->isValid())
        fail(QStringLiteral("No temporary folder could be made to read the earlier version's data folder in: ") +
                 copy->errorString(),
             QStringLiteral("open"));
    // Each file as one read of it sees it: the folder itself is only read.
    for (const QString& name : databaseNames()) {
        const QString schema = name == databaseNames().first() ? QStringLiteral("main") : name;
        execute(QStringLiteral("VACUUM %1 INTO ?").arg(schema), {copy->filePath(name + QStringLiteral(".db"))});
    }
    openEmbedded(copy->path(), false);
    // Nothing is saved where it would be lost with the copy: its files are opened read-only, and a report's
    // rebuild goes to the connection's own temporary tables.
    std::unique_ptr<Database> upgraded = openFiles(copy->path(), false, true);
    upgraded->m_upgradedCopy = std::move(copy);
    upgraded->m_folder = m_folder;
    upgraded->m_connectionString = m_connectionString;
    return upgraded;
}

QString Database::upgradedCopyFolder() const { return m_upgradedCopy ? m_upgradedCopy->path() : QString(); }

void Database::removeLeftUpgradedCopies() { sweepLeftHeldFolders(kUpgradedCopy); }

bool Database::isReadOnly() {
    if (m_upgradedCopy) return true;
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

void Database::reachServer() {
    refuseWhileWaitedOn();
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
// rows are none of the program's statements. Making or checking the files waits
// as a save: the start has no next turn to ask again at.
void Database::waitForLocks(bool save) {
    reachServer();
    const int wait = save || m_settingUp > 0 ? m_saveWait : lookUpWait();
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

void Database::setDefaultDatabase(const QString& name) {
    m_defaultDatabase = name;
    // The embedded default's main database is INVENTORY already.
    if (!isEmbedded()) execute(QStringLiteral("USE [%1]").arg(QString(name).remove(u']')));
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
    return readServerClock(sql, [&]() -> QVariant {
        // Asked of the server as a statement of its own, counted so on either side; an embedded procedure's
        // clock is the procedure's own.
        if (m_procedureDepth == 0) {
            reachServer();
            ++m_statementCount;
            forServer(sql, {});
        }
        if (m_clock) return m_clock();
        // The embedded files' server is this machine: its clock is theirs.
        if (isEmbedded()) return QDateTime::currentDateTime();
        QSqlQuery q(m_db);
        if (!q.exec(sql) || (!q.next() && q.lastError().isValid())) fail(q.lastError(), sql);
        return q.isValid() ? q.value(0) : QVariant();
    });
}

QDateTime Database::readServerClock(const QString& sql, const std::function<QVariant()>& read) {
    try {
        const QVariant answer = read();
        const QDateTime now = answer.isNull() ? QDateTime() : toDateTime(answer);
        if (!now.isValid()) fail(QStringLiteral("The server gave no date and time."), sql);
        return now;
    } catch (const StatementCancelled&) {
        throw;
    } catch (const AppError& e) {
        // What the time dates (a cash day, a patient's age, a posting) waits for the server's: the workstation's
        // clock never stands in, and the failure ends no action's handler, nor the program.
        throw StayingError(e.code(), e.source(),
                           QStringLiteral("The server's date and time could not be read (%1): this was not done. "
                                          "Try again once the server answers.")
                               .arg(e.description()));
    }
}

}  // namespace tablora
