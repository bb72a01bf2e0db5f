// Statements a person waits for and may stop: the waiting window served while
// they run, and the driver's interrupt.
#include "database/Database.h"
#include "platform/Logging.h"

#include <sqlite3.h>
#include <QSqlResult>
#include <chrono>
#include <future>
#include <utility>

#include <sql.h>

namespace tablora {

namespace {
// SQLite's steps between two asks: about a tenth of a millisecond's work.
constexpr int kStepsBetweenAsks = 10000;
// How often a server's statement is asked about while it runs: a window redrawn every few of these looks smooth.
constexpr std::chrono::milliseconds kAskEvery(25);
}  // namespace

Database::Cancellable::Cancellable(Database& db, std::function<bool()> going)
    : m_db(db), m_going(std::move(going)), m_outer(std::exchange(db.m_cancellable, this)) {
    if (sqlite3* files = db.sqliteConnection(); files && !m_outer)
        sqlite3_progress_handler(files, kStepsBetweenAsks, &Database::askBetweenSteps, &db);
}

Database::Cancellable::~Cancellable() {
    m_db.m_cancellable = m_outer;
    if (sqlite3* files = m_db.sqliteConnection(); files && !m_outer)
        sqlite3_progress_handler(files, 0, nullptr, nullptr);
}

int Database::askBetweenSteps(void* database) {
    static_cast<Database*>(database)->askToGoOn();
    return 0;
}

// What `going` throws never crosses the driver: the statement is interrupted, and it is thrown once the
// statement has ended.
void Database::askToGoOn() {
    Cancellable* scope = m_cancellable;
    if (!scope || scope->m_cancelled || m_askingToGoOn) return;
    m_askingToGoOn = true;
    bool goOn = false;
    try {
        goOn = scope->m_going();
    } catch (...) {
        scope->m_thrown = std::current_exception();
    }
    m_askingToGoOn = false;
    if (goOn) return;
    scope->m_cancelled = true;
    interruptRunning();
}

bool Database::served(const QSqlQuery& query, const QString& sql, const std::function<bool()>& call) {
    bool answered = false;
    if (!m_cancellable || isEmbedded()) {
        // The embedded files ask between the statement's steps.
        answered = call();
    } else {
        // This thread serves the window; until the driver answers, the connection is the other thread's alone.
        std::future<bool> answer = std::async(std::launch::async, call);
        while (answer.wait_for(kAskEvery) != std::future_status::ready) askToGoOn();
        answered = answer.get();
    }
    if (m_cancellable && m_cancellable->m_cancelled) {
        if (!answered && query.lastError().isValid()) fail(query.lastError(), sql);
        fail(QStringLiteral("The statement was cancelled."), sql);
    }
    return answered;
}

void Database::refuseWhileWaitedOn() const {
    if (m_askingToGoOn) {
        qCWarning(lcDatabase) << "Statement refused: the connection is running a statement the user waits for";
        throw AppError(kDatabaseErrorCode, QStringLiteral("Tablora"),
                       QStringLiteral("The database is still answering another request; try again when it is done."));
    }
    if (m_cancellable && m_cancellable->m_cancelled)
        fail(QStringLiteral("The statement was cancelled."), QStringLiteral("(after its Cancel)"));
}

void Database::interruptRunning() {
    if (sqlite3* files = sqliteConnection())
        sqlite3_interrupt(files);
    else
        cancelOnServer(m_serverQuery);
}

// ODBC stops a statement that another thread runs by SQLCancel on its handle, the driver's result handle.
void Database::cancelOnServer(const QSqlQuery& running) {
    const QSqlResult* result = running.result();
    const QVariant handle = result ? result->handle() : QVariant();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>()) return;
    const SQLRETURN answer = SQLCancel(*static_cast<const SQLHANDLE*>(handle.constData()));
    if (!SQL_SUCCEEDED(answer)) qCWarning(lcDatabase) << "The server's statement could not be cancelled:" << answer;
}

}  // namespace tablora
