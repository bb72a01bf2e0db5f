#pragma once
#include "database/Dialect.h"
#include "database/ProcedureRegistry.h"
#include "database/Recordset.h"
#include "database/ServerStandIn.h"
#include "database/StatementFailure.h"
#include "platform/AppError.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

namespace tablora {

class HeldFolder;

// Rows a save holds (Database::holdRows): those of `table` whose key columns
// take one of the keys, and of which `condition` (if any) is true.
struct HeldRows {
    QString columns;         // what is read: "ItemID, ISNULL(OnHand, 0) AS OnHand"
    QString table;           // as heldTable() takes it
    QStringList keyColumns;  // the keys sort by these, in this order
    QList<QVariantList> keys;
    QString condition;
    QString orderBy = {};  // each part's rows in this order: "transdate DESC"
};

// The server takes at most 2,100 values in one statement: every list of
// keys a statement takes is sent in parts of this many (the few other values
// of the statement beside them), one statement a part.
constexpr qsizetype kKeysPerStatement = 500;
// Runs `statement` on each part of `keys`, in their order; none when empty.
template <class Keys, class Statement>
void inKeyParts(const Keys& keys, Statement&& statement) {
    for (qsizetype from = 0; from < keys.size(); from += kKeysPerStatement)
        statement(keys.mid(from, kKeysPerStatement));
}

// A save's mark: the key of the connection that wrote it (its row of
// tbPharmaSaveMark), the number of that save, and whether that save found the
// row standing (it updated it): a row missing then is no answer.
struct SaveMark {
    QString key;
    int number = 0;
    bool rowStood = false;
};

// The document a save's mark stands for, written beside its number in the
// save's own transaction: what it is, its number, for whom, and its total.
// Empty for work that is nobody's document (the program's own).
struct MarkedDocument {
    QString kind;
    QString number;
    QString party;
    QString total;
    // As its row keeps it: each text trimmed and cut to its column.
    MarkedDocument fitted() const;
    bool operator==(const MarkedDocument& other) const {
        return kind == other.kind && number == other.number && party == other.party && total == other.total;
    }
};

// A connection's mark as the server holds it: the number of its last save,
// the document that save named, and when the server wrote it.
struct MarkRow {
    int number = 0;
    MarkedDocument document;
    QDateTime markedOn;
};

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
    // gets the schema, and the demo data when asked. A folder this run may only
    // read has its files opened read-only. A folder of an earlier version is
    // brought up to date where this run may write it; one it may only read (an
    // archive) is never written: a copy of its files, brought up to date in a
    // temporary folder of the user's own, is opened read-only in its place
    // (isEarlierRelease).
    static std::unique_ptr<Database> openEmbedded(const QString& folder, bool withDemoData);
    // How long an open waits for another process opening the same folder
    // (`opening.lock`) before it is refused and told; the last wait is given back.
    static int setOpeningWait(int milliseconds);
    // A hospital's SQL Server through ODBC ("DRIVER={FreeTDS};SERVER=...;DATABASE=INVENTORY;UID=...;PWD=...").
    // The tests name a driver of their own that answers as the server would.
    static std::unique_ptr<Database> openOdbc(const QString& connectionString,
                                              const QString& driver = QStringLiteral("QODBC"));
    // What every connection to the server is set to as it opens, whatever its
    // DSN or driver says: the transaction rules the saves are written for.
    static QString connectionOptions();

    SqlDialect dialect() const { return m_dialect; }
    bool isEmbedded() const { return m_dialect == SqlDialect::Sqlite; }
    QString connectionString() const { return m_connectionString; }
    // The embedded files' folder; empty in memory and on the server.
    QString folder() const { return m_folder; }
    // Whether the embedded files cannot be written (a read-only file, or a folder
    // that cannot take the journal); false on the server. Writes nothing.
    bool isReadOnly();
    // The folder was made by an earlier version and this run may not write
    // it: what is open is an up-to-date copy of it, read-only as the folder.
    bool isEarlierRelease() const { return m_upgradedCopy != nullptr; }
    // The folder that copy is in; empty for any other connection.
    QString upgradedCopyFolder() const;
    // Removes the copies of archives that runs which ended without closing left behind (a crash).
    static void removeLeftUpgradedCopies();
    int commandTimeout() const { return m_commandTimeout; }
    // How long a save waits for another workstation's locks on the server.
    void setCommandTimeout(int seconds);
    // How long a save on the embedded files waits for another process's
    // write lock before it fails as busy (15 s unless set).
    void setBusyTimeout(int milliseconds);
    // A save (a unit of work, or a write outside one) waits as long as set
    // above; a look-up (a poll's too) waits at most this long, fails as busy,
    // and is asked again at its next turn, so no window freezes behind another
    // workstation's posting.
    static constexpr int kLookUpLockWait = 2000;
    // The wait now in force, in milliseconds.
    int lockWait() const { return m_lockWait; }
    static QString lockTimeoutStatement(int milliseconds);
    QString defaultDatabase() const { return m_defaultDatabase; }
    void setDefaultDatabase(const QString& name);

    Recordset open(const QString& sql, const QVariantList& params = {});
    // Returns the number of rows affected.
    int execute(const QString& sql, const QVariantList& params = {});
    // Stored procedures: positional values, or values by name (unknown names skipped).
    Recordset call(const QString& procedure, const QVariantList& args = {});
    Recordset callNamed(const QString& procedure, const NamedValues& args);
    // A procedure's declared parameters: the embedded one's, or the server's
    // list, its database's catalogue asked once per connection.
    const ProcedureDef& procedure(const QString& name);
    // Every unit of work takes (holds or changes) its tables in one order, so
    // that on the server no two saves each hold what the other waits for:
    //  1. the stock of its lines (tbInvent), held first by runPosting;
    //  2. the patient's or account's row (tbPatient, tbOutPatient, tbCoCompany);
    //  3. the home-medicine rows a take-home serves (tbNurseHomeMeds): taking
    //     back a line holds them before the lines issued against them;
    //  4. the document's number: its counter row raised (or held), then its
    //     used-check held on the document's table (tbInvStockCard for slips,
    //     memos and invoices, tbCashCreditAdvise for credit advices);
    //  5. the earlier documents' rows it takes from or serves: issued
    //     stock-card lines, billing's discount rows, unit-dose orders, ward
    //     requests, station returns (tbPharmaCommunication), a receipt's credit
    //     advices then its own rows, sales invoices;
    //  6. the rest it changes: print buffers, a cashier's invoice series,
    //     and last of all the save's mark (tbPharmaSaveMark), before its COMMIT.
    // A table taken once stays where it was first taken. A row inserted is new,
    // no other save waits for it, and takes no place. The test build checks
    // each unit of work against this order.
    // Reads what a save re-checks and then relies on (the stock it issues,
    // the account it charges, the lines it takes back, the request it fills)
    // and holds those rows until the unit of work ends: on the server a second
    // save of them waits here and then reads them afresh. `sql` names each
    // held table by heldTable(). Outside a unit of work (the same check run
    // as a window loads) it is a plain read, which holds nothing.
    Recordset openHeld(const QString& sql, const QVariantList& params = {});
    // The rows, read and held by one openHeld: the keys sorted and each once,
    // so two saves holding some of the same rows take them in one order
    // whatever order their lines are in. No keys, no statement.
    Recordset holdRows(const HeldRows& rows);
    // A write whose WHERE states what the save found (a request still pending
    // as loaded): its count of rows changed decides whether the save goes on,
    // so what it checks needed no holding.
    int executeGuarded(const QString& sql, const QVariantList& params = {});
    // The value of the first column of the first row; null when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // Look-ups that repeat while a window loads or saves (switches, the
    // server's date, an item's master row): inside a ReadOnce scope the same
    // statement with the same values is asked once, then answered from memory.
    // Outside one it is an open().
    Recordset openOnce(const QString& sql, const QVariantList& params = {});
    // The outermost ReadOnce scope open, each with its own number; 0 outside
    // one. A component keeping look-ups of its own keeps them as long.
    quint64 readOnceScope() const { return m_readOnceDepth > 0 ? m_readOnceScope : 0; }

    // Statements sent to the server so far, counted by the same rule on the
    // embedded files: each open, execute and scalar, each procedure call (an
    // embedded procedure's own statements run on the server and are not
    // counted), each parameter list asked for (once per procedure and
    // connection), the connection's first lock wait, and each unit of work's
    // begin and its commit or rollback (which carry the lock waits of a save).
    qint64 statementCount() const { return m_statementCount; }
    // Sees every statement run, an embedded procedure's own ones too (the
    // benchmarks print their query plans); none when empty.
    using StatementObserver = std::function<void(const QString& sql, const QVariantList& params)>;
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }

    // Transactions nest: only the outermost begins and ends one. The
    // outermost commit writes the save's mark first; a COMMIT whose answer
    // never came throws CommitAnswerLost, the transaction no longer the
    // program's, and the save's outcome stays to be settled. The outermost
    // begin settles it first: a later save's mark would hide whether it
    // landed, so nothing commits while it stays unknown (the begin fails).
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    // The save whose COMMIT lost its answer, waiting to be settled; none.
    std::optional<SaveMark> lostCommit() const;
    bool hasLostCommit() const { return m_lostCommit > 0; }
    // Looks once, by the save's mark, whether the server stored that save:
    // the link opened again first if it was lost. Settled either way, it is
    // forgotten, and the connection's next mark is written as the row was
    // found; Unknown while the server cannot be reached or the save's session
    // still holds its rows.
    LostCommit settleLostCommit();
    // What became of the save of this mark: this connection's own (settled as
    // above, or as it was settled before), or one an earlier run of the
    // program left unsettled, read as its mark stands now.
    LostCommit settleSave(const SaveMark& mark);
    // The last look for a mark could not read it because the session that
    // lost its link still holds the row: the server is still finishing that
    // session's work. False when the server could not be reached.
    bool markStillHeld() const { return m_markHeld; }
    // The rows of these marks (of earlier runs) as the server holds them now,
    // by key; a key without a row has none. Nullopt while they cannot be read
    // (markStillHeld says whether the server is still finishing that work).
    std::optional<QHash<QString, MarkRow>> readMarks(const QStringList& keys);
    // The document the next mark stands for, asked as the outermost commit
    // writes it; none set: nobody's.
    using MarkNaming = std::function<MarkedDocument()>;
    static MarkNaming setMarkNaming(MarkNaming naming);
    // Makes this connection's mark row stand before any of its saves, in a
    // unit of work of its own: a save whose answer is lost then always finds
    // its row, and a row that is missing later was never written by a save.
    // Nothing on a read-only data folder, or once the row stands.
    void standMark();
    // Once the link to the server was lost, the next statement outside a unit
    // of work opens the connection again, once; then this hears of it.
    using ReopenNotice = std::function<void()>;
    static ReopenNotice setReopenNotice(ReopenNotice notice);
    int transactionDepth() const { return m_depth; }
    // The last statement that failed since the outermost transaction began;
    // once a failure ended the transaction, that one: what is refused after it,
    // or a ROLLBACK the server no longer has, never takes its place.
    const std::optional<StatementFailure>& lastFailure() const { return m_lastFailure; }
    // In a catch block around a statement inside a unit of work: whether the
    // failure caught was a duplicate key and the transaction lives (on the
    // server a duplicate key ends only its statement), the one failure a
    // statement may go on after, as when another workstation inserted the
    // same key first. It then no longer counts as the unit of work's failure.
    // Any other failure is to be passed on.
    bool recoversFromDuplicateKey();
    // Statements that failed on this connection so far, inside a unit of work or not.
    qint64 failedStatements() const { return m_failedStatements; }

    // The tests' stand-in for the hospital's server on the embedded files;
    // null for none.
    void setServerStandIn(ServerStandIn* standIn) { m_standIn = standIn; }
    // Whether the link to the server was lost and is not yet opened again.
    bool linkLost() const { return m_linkLost; }

    // The server's clock; tests may set it.
    QDateTime serverNow();
    // The server's date and time as `read` gives it, a statement `sql` asked of the server's clock: an answer
    // without a row, a null or no date fails as the statement's failure, and every failure of the read is raised
    // as a StayingError that says so (the handlers tell it and the program runs on); the workstation's clock
    // never stands in. A cancelled read stays cancelled.
    QDateTime readServerClock(const QString& sql, const std::function<QVariant()>& read);
    // The embedded clock as stored text, for GETDATE(): read and written once
    // per second, however many rows a statement stamps.
    QString embeddedNowText() const;
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    const std::function<QDateTime()>& clock() const { return m_clock; }
    // The key this connection's rows of a work table every workstation shares (the income summary's) are kept
    // under: drawn at random as the connection is made, as wide as those tables' HostID, no other connection's.
    const QString& workKey() const { return m_workKey; }
    // A work table a report rebuilds and then reads (the income summary's, the cash day's). Where this
    // connection's files take no write (a read-only folder, an archive's copy), a temporary table of the
    // connection's own, made as the table is, stands in its place while the connection lives: the rebuild
    // fills it and every statement naming the table reads it, so the report is made and the files stay as
    // they are. Nothing elsewhere.
    void shadowWorkTable(const QString& table);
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
    // Statements that make the files or bring their tables up to date, and a
    // test's own rows, write outside a unit of work; every other write runs in one.
    class SettingUp {
    public:
        explicit SettingUp(Database& db) : m_db(db) { ++m_db.m_settingUp; }
        ~SettingUp() { --m_db.m_settingUp; }
        SettingUp(const SettingUp&) = delete;
        SettingUp& operator=(const SettingUp&) = delete;

    private:
        Database& m_db;
    };
    // A write (INSERT, UPDATE, DELETE, or one inside a procedure's body) sent
    // outside a unit of work would end half-done or end the program when it
    // fails. The guard hears of it (the statement and where it ran): the
    // program logs it, the tests fail the test that sent it. Returns the guard
    // it replaces.
    using WriteGuard = std::function<void(const QString& what)>;
    static WriteGuard setWriteGuard(WriteGuard guard);
    // Inside a unit of work, a plain read of a table that the same unit of
    // work then writes (itself or in a procedure's body) other than by a
    // guarded write: on the server nothing held the rows read, and another
    // workstation may have changed them before the write. The guard hears the
    // read and the write; none is set in the program. Returns the guard it replaces.
    using HoldGuard = std::function<void(const QString& what)>;
    static HoldGuard setHoldGuard(HoldGuard guard);
    // The tables whose rows a unit of work held, changed or deleted, in the
    // order it first took each, and where it ran: told as the outermost unit
    // of work ends (two saves that take two tables in opposite orders can
    // each wait on the other's lock on the server; a row it inserts is new,
    // no other save waits for it). None is set in the program; the tests
    // compare every unit of work's order. Returns the watcher it replaces.
    using LockOrderWatcher = std::function<void(const QStringList& tables, const QString& where)>;
    static LockOrderWatcher watchLockOrder(LockOrderWatcher watcher);
    // Sees every statement in the server's form, before rewriting, with the
    // values the server would be sent (the tests' check).
    using StatementWatcher = std::function<void(const QString& sql, const QVariantList& values)>;
    static void watchStatements(StatementWatcher watcher);
    // A statement's text on the hospital's server where the embedded files
    // are sent another (a procedure's call, an embedded branch): the watcher
    // sees it all the same, with the values given.
    QString forServer(const QString& sql, const QVariantList& values = {}) const;

    // While one lives, the person waiting for this connection's statements (a
    // report's read, the rebuild of a table a report reads) may stop them.
    // While a statement runs, `going` is asked on this thread every few
    // milliseconds, to serve the waiting window's events: the embedded files
    // ask it between the statement's steps, and the server's statement waits
    // for its answer on a thread of its own meanwhile (the connection is used
    // by that thread alone until then). Once it answers false the statement
    // is interrupted (sqlite3_interrupt, or the server's SQLCancel on its
    // handle) and fails as StatementCancelled, however it ended, and so does
    // every statement after it in the scope; a unit of work's rollback still
    // runs. A statement asked for while `going` runs (an event's) is refused:
    // the connection is busy. What `going` throws ends the statement the same
    // way and is thrown in its place.
    class Cancellable {
    public:
        Cancellable(Database& db, std::function<bool()> going);
        ~Cancellable();
        Cancellable(const Cancellable&) = delete;
        Cancellable& operator=(const Cancellable&) = delete;

    private:
        friend class Database;
        Database& m_db;
        std::function<bool()> m_going;
        Cancellable* m_outer;
        bool m_cancelled = false;
        std::exception_ptr m_thrown;
    };

    // Runs a script of statements separated by ";" at line ends.
    void runScript(const QString& script, const QString& databaseName = {});
    QSqlDatabase& qt() { return m_db; }

private:
    explicit Database(SqlDialect dialect);
    // The tests' watcher of every statement in the server's form (SeamGuards.cpp).
    static StatementWatcher& statementWatcher();
    // Whether a statement writes to a table of the files (a temporary table's rows are the connection's own).
    static bool writesToFiles(const QString& sql);
    void registerSqliteFunctions();
    // In memory and without the demo's rows, the tables are built once a process: later databases
    // start as a copy of the first (MemoryImage.cpp).
    void createSchemaInMemory();
    // An earlier version's folder this run may not write: its files copied whole, as they stand, into a
    // temporary folder of the user's own, the copy brought up to date and opened read-only.
    std::unique_ptr<Database> openUpgradedCopy();
    // The embedded files' connection as SQLite holds it; null on the server.
    sqlite3* sqliteConnection() const;
    // The embedded files, or their folder, refuse every write of this connection: its unit of work can
    // change only its temporary tables. Asked without a statement, inside a transaction too.
    bool filesRefuseWrites() const;
    // The embedded statement with each shadowed work table named as the connection's own.
    QString readingShadows(const QString& sqliteText) const;
    // Opens the files; read-only, nothing of them can be written (a folder this run may only read, an archive's
    // copy).
    static std::unique_ptr<Database> openFiles(const QString& folder, bool withDemoData, bool readOnly);
    void keepStatistics();
    QSqlQuery& statement(const QString& sql);
    QSqlQuery& prepare(const QString& sql, const QVariantList& params);
    void bind(QSqlQuery& query, const QVariantList& params) const;
    void waitForLocks(bool save);
    int lookUpWait() const;
    // The embedded files' busy wait, set when it differs from the one in force.
    void setBusyWait(int milliseconds);
    QString transactionBatch(const QString& statement, int wait) const;
    void sendTransactionBatch(const QString& statement, int wait);
    // What the server would be sent: the statement watcher sees it, a stand-in
    // server receives it. Refused once a failure ended the unit of work.
    void sendToServer(const QString& sql, const QVariantList& values) const;
    bool serverListens() const;
    // The files' transaction is the seam's own, unless a stand-in runs it as the server's.
    bool runsFilesTransaction() const { return isEmbedded() && !m_standIn; }
    // Inside a unit of work whose transaction a failure ended, every statement is refused with that failure.
    void refuseAfterEndedWork(const QString& sql) const;
    // The statement run and ready to read its rows.
    QSqlQuery& read(const QString& sql, const QVariantList& params);
    // The server's later results of the statement read to their end (row
    // counts, a procedure's further statements): an error there is the
    // statement's own.
    void readLaterResults(QSqlQuery& query, const QString& sql);
    // The rest of a statement's answer: its rows, as `rows` reads them (none
    // when empty), then its later results; an error in either fails it.
    void readAnswer(QSqlQuery& query, const QString& sql, const std::function<void()>& rows);
    // The stand-in server's answer to the statement it received last.
    void answerFromServer(const QString& sql) const;
    // Before a statement outside a unit of work: the connection opened again,
    // once, if its link was lost.
    void reachServer();
    // A driver call of the running statement (its execution, its rows, its
    // later results), as a Cancellable scope serves it: `call` gives whether
    // the driver answered without an error. A statement the person cancelled
    // fails, however it ended.
    bool served(const QSqlQuery& query, const QString& sql, const std::function<bool()>& call);
    // Asks the scope's person whether to go on; interrupts the running statement when not.
    void askToGoOn();
    void interruptRunning();
    // The server's SQLCancel on the running statement's handle (ServerCancel.cpp).
    static void cancelOnServer(const QSqlQuery& running);
    // A statement asked for while `going` runs, or after the person cancelled, goes nowhere.
    void refuseWhileWaitedOn() const;
    // SQLite's progress handler: asks to go on between a statement's steps.
    static int askBetweenSteps(void* database);
    // Whether the connection opened again; the notice hears of it.
    bool reopenLostLink();
    // The save's mark as the server holds it now: Unknown while it cannot be read.
    LostCommit lookForMark(const SaveMark& mark);
    // Before the outermost begin: this connection's lost COMMIT settled, or the begin fails.
    void settleBeforeWork();
    void setOptionsOnServer();
    // The save's mark, the last statement before its COMMIT: the connection's
    // row in tbPharmaSaveMark given the number of this save.
    void writeSaveMark();
    // The COMMIT's answer never came: the transaction is the server's to finish.
    [[noreturn]] void loseCommit();
    Recordset readAll(QSqlQuery& query);
    Recordset runProcedure(const ProcedureDef& def, const ProcArgs& args);
    Recordset callOdbc(const QString& procedure, const QVariantList& args, const QStringList& names);
    // An embedded procedure's call as the server would be sent it: its parameter look-up and its EXEC.
    void showServerCall(const QString& procedure, const QStringList& names, const QVariantList& values) const;
    void askCatalogue(const QString& database);
    // Logs the statement and where it ran, then raises the error, as the
    // database that gave it (the server's stand-in's, or the files') reads it.
    [[noreturn]] void fail(const QSqlError& error, const QString& sql) const { fail(error, sql, m_dialect); }
    [[noreturn]] void fail(const QSqlError& error, const QString& sql, SqlDialect from) const;
    [[noreturn]] void fail(const QString& text, const QString& sql) const { fail(StatementFailure{text}, sql); }
    [[noreturn]] void fail(const StatementFailure& failure, const QString& sql) const;

    SqlDialect m_dialect;
    QSqlDatabase m_db;
    QString m_name;
    QString m_connectionString;
    QString m_folder;
    QString m_defaultDatabase = QStringLiteral("INVENTORY");
    int m_commandTimeout = 30;
    int m_saveWait = 30000;
    int m_lockWait = -1;    // unknown until first set
    int m_serverWait = -1;  // the server's, as counted: on the embedded files the program's statements set it
    int m_depth = 0;
    int m_procedureDepth = 0;
    mutable qint64 m_statementCount = 0;
    StatementObserver m_observer;
    int m_readOnceDepth = 0;
    quint64 m_readOnceScope = 0;
    QHash<QString, Recordset> m_readOnce;
    std::unique_ptr<ParameterLists> m_parameterLists;
    // The embedded procedures whose server list this connection would have asked for.
    QSet<QString> m_cataloguesAsked;  // upper-cased databases
    friend class ReadOnce;
    int m_embeddedOnly = 0;
    int m_settingUp = 0;
    // The procedure whose body runs, for the write guard's words.
    const ProcedureDef* m_runningProcedure = nullptr;
    void guardWrite(const QString& sql) const;
    // What the hold guard follows in the open unit of work: the tables read
    // without holding (with the first such read), and those held or written.
    enum class Access { Plain, Held, Guarded };
    void followForHolds(const QString& sql);
    void take(const QString& table);
    void tellLockOrder();
    Access m_access = Access::Plain;
    QHash<QString, QString> m_readUnheld;
    QSet<QString> m_heldOrWritten;
    QStringList m_takenInOrder;
    QString m_takenWhere;
    bool m_rollbackOnly = false;
    mutable std::optional<StatementFailure> m_lastFailure;
    // A failure ended the open unit of work's transaction: nothing more of it is sent.
    mutable bool m_workEnded = false;
    mutable qint64 m_failedStatements = 0;
    ServerStandIn* m_standIn = nullptr;
    // The link to the server was lost; the next statement outside a unit of work opens it again.
    mutable bool m_linkLost = false;
    // The save's mark: this connection's key, the number of its last save, whether its row stands.
    QString m_markKey;
    int m_saveNumber = 0;
    bool m_markStored = false;
    // The last mark written updated the row (it stood).
    bool m_markUpdated = false;
    // The number of the save whose COMMIT lost its answer; 0: none.
    int m_lostCommit = 0;
    bool m_lostMarkStood = false;
    // What became of this connection's lost COMMITs, by their numbers, once settled.
    QHash<int, LostCommit> m_settled;
    bool m_markHeld = false;
    // The open unit of work wrote (or called a procedure, which may): its commit writes the mark.
    bool m_wroteInWork = false;
    std::function<QDateTime()> m_clock;
    mutable qint64 m_nowSecond = -1;
    mutable QString m_nowText;
    std::optional<QString> m_hostId;
    QString m_workKey;
    // The work tables a temporary table of the connection's own stands in for.
    QStringList m_shadowed;
    // The temporary folder of the copy opened in an earlier version's place; removed as the connection closes.
    std::unique_ptr<HeldFolder> m_upgradedCopy;
    // Prepared embedded statements by their text.
    QHash<QString, QSqlQuery> m_statements;
    // The server's statements are not kept: the one being run.
    QSqlQuery m_serverQuery;
    // The scope whose person may stop the statements; none when null.
    Cancellable* m_cancellable = nullptr;
    // `going` runs: nothing more may use the connection meanwhile.
    bool m_askingToGoOn = false;
};

// While one lives, openOnce() answers a repeated look-up from memory; the
// memory is dropped when the outermost scope ends.
class ReadOnce {
public:
    explicit ReadOnce(Database& db);
    ~ReadOnce();
    ReadOnce(const ReadOnce&) = delete;
    ReadOnce& operator=(const ReadOnce&) = delete;

private:
    Database& m_db;
};

// What made a unit of work roll back: the failed statement's words (empty
// when the error came from elsewhere) and whether it was a lock wait.
struct RolledBackWork {
    QString cause;
    bool busy = false;
    // The link to the server was lost before the save was stored (its session
    // ended, or its mark shows it was not): nothing was saved.
    bool linkLost = false;
};

// A unit of work: rolls back unless commit() is reached. Nested scopes join
// the outer one; an inner scope left without commit dooms the whole. A COMMIT
// that fails rolls back too, so no transaction stays open behind it.
class UnitOfWork {
public:
    explicit UnitOfWork(Database& db);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;
    void commit();

    // Runs as an outermost unit of work commits, before its COMMIT: what it
    // throws (a Refusal) rolls the whole unit back. The program's one check
    // of who may save at the moment a save lands.
    using CommitCheck = std::function<void()>;
    static CommitCheck setCommitCheck(CommitCheck check);

    // Settles a save whose COMMIT lost its answer: looks by its mark whether
    // the server stored it, as often as the resolver says (the program asks
    // the pharmacist whether to look again); none set, once.
    using LostCommitResolver = std::function<LostCommit(Database&)>;
    static LostCommitResolver setLostCommitResolver(LostCommitResolver resolver);

    // Outermost units of work of this thread that an error rolled back (its
    // start, a statement, or the commit), and what ended the last of them.
    static int failedCount();
    static const RolledBackWork& lastFailed();
    // Outermost units of work of this thread that committed.
    static int committedCount();
    // Outermost units of work of this thread whose COMMIT lost its answer and
    // whose outcome could not be settled then.
    static int unknownCount();

private:
    void noteFailure() const;
    // The COMMIT lost its answer: returns when the save was stored, else throws.
    void settleLostCommit();
    // Open from the start until the commit or the rollback.
    std::optional<OpenWork> m_open{std::in_place};
    Database& m_db;
    bool m_outermost = false;
    int m_uncaught = 0;
    bool m_done = false;
};

}  // namespace tablora
