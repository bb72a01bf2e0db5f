// Transactions and a save's three outcomes: the unit of work, its begin, commit and rollback
// batches, the save's mark, and settling a COMMIT whose answer was lost.
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/Schema.h"
#include "platform/AppError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <exception>
#include <utility>

namespace tablora {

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

void Database::beginTransaction() {
    refuseWhileWaitedOn();
    if (m_depth == 0) {
        reachServer();
        settleBeforeWork();
    }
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
            // Take the write lock now, so a second workstation waits instead of failing later. Files that
            // take no write give none: what such a unit of work writes is the connection's own.
            setBusyWait(m_saveWait);
            const QString begin = filesRefuseWrites() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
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

void Database::settleBeforeWork() {
    if (m_lostCommit == 0 || settleLostCommit() != LostCommit::Unknown) return;
    fail(StatementFailure{m_markHeld ? QStringLiteral("The server is still finishing the work of the connection it "
                                                      "lost; it is not yet known whether the earlier save was stored.")
                                     : QStringLiteral("Communication link failure: the server cannot be reached, so "
                                                      "it is not known whether the earlier save was stored."),
                          false, false, false, !m_markHeld},
         QStringLiteral("(the earlier save's mark)"));
}

namespace {
Database::MarkNaming& markNaming() {
    static Database::MarkNaming naming;
    return naming;
}

QString fittedTo(const QString& text, const char* column) {
    return text.trimmed().left(columnWidth(QStringLiteral("tbPharmaSaveMark"), QLatin1String(column))).trimmed();
}
}  // namespace

MarkedDocument MarkedDocument::fitted() const {
    return {fittedTo(kind, "DocumentKind"), fittedTo(number, "DocumentNo"), fittedTo(party, "PartyName"),
            fittedTo(total, "Total")};
}

Database::MarkNaming Database::setMarkNaming(MarkNaming naming) {
    return std::exchange(markNaming(), std::move(naming));
}

// The row is the connection's own: no other save waits on it, and it is taken last. Written as it
// was last found; a row found otherwise (another's copy, or the insert of a COMMIT whose answer was
// lost) is written the other way, so the save never fails on its own mark. It names the save's
// document, or none, so that a number never stands beside another save's document.
void Database::writeSaveMark() {
    ++m_saveNumber;
    const MarkedDocument d = (markNaming() ? markNaming()() : MarkedDocument{}).fitted();
    const QString update = QStringLiteral(
                               "UPDATE tbPharmaSaveMark SET SaveNumber = ?, MarkedOn = GETDATE(), DocumentKind = ?, "
                               "DocumentNo = ?, PartyName = ?, Total = ? WHERE MarkID = %1")
                               .arg(textKey());
    const QVariantList updated{m_saveNumber, d.kind, d.number, d.party, d.total, m_markKey};
    m_markUpdated = true;
    if (m_markStored && execute(update, updated) > 0) return;
    m_markUpdated = false;
    try {
        execute(QStringLiteral("INSERT INTO tbPharmaSaveMark (MarkID, SaveNumber, MarkedOn, DocumentKind, DocumentNo, "
                               "PartyName, Total) VALUES (?, ?, GETDATE(), ?, ?, ?, ?)"),
                {m_markKey, m_saveNumber, d.kind, d.number, d.party, d.total});
    } catch (const AppError&) {
        // A refusal the row does not explain fails the save as it came.
        const std::optional<StatementFailure> refused = m_lastFailure;
        m_markUpdated = true;
        if (recoversFromDuplicateKey() && execute(update, updated) > 0) return;
        m_markUpdated = false;
        m_lastFailure = refused;
        throw;
    }
}

void Database::standMark() {
    if (m_markStored || isReadOnly()) return;
    UnitOfWork work(*this);
    m_wroteInWork = true;
    work.commit();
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
    // On files that take no write, a unit of work that came this far changed only the connection's own tables.
    const bool marked = m_wroteInWork && !filesRefuseWrites();
    try {
        if (marked) writeSaveMark();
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
    if (marked) m_markStored = true;
    tellLockOrder();
}

void Database::loseCommit() {
    m_depth = 0;
    m_rollbackOnly = false;
    m_workEnded = false;
    m_lostCommit = m_saveNumber;
    m_lostMarkStood = m_markUpdated;
    m_lockWait = m_serverWait = -1;
    tellLockOrder();
    throw CommitAnswerLost(kDatabaseErrorCode, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                           m_lastFailure ? m_lastFailure->text : QString());
}

std::optional<SaveMark> Database::lostCommit() const {
    if (m_lostCommit == 0) return std::nullopt;
    return SaveMark{m_markKey, m_lostCommit, m_lostMarkStood};
}

LostCommit Database::settleLostCommit() {
    m_markHeld = false;
    if (m_lostCommit == 0) return LostCommit::Stored;
    refuseWhileWaitedOn();
    if (m_linkLost && !reopenLostLink()) return LostCommit::Unknown;
    const LostCommit outcome = lookForMark({m_markKey, m_lostCommit, m_lostMarkStood});
    if (outcome == LostCommit::Unknown) return outcome;
    m_settled.insert(m_lostCommit, outcome);
    m_lostCommit = 0;
    return outcome;
}

LostCommit Database::settleSave(const SaveMark& mark) {
    if (mark.key == m_markKey) {
        if (mark.number == m_lostCommit) return settleLostCommit();
        if (const auto settled = m_settled.constFind(mark.number); settled != m_settled.cend()) return *settled;
    }
    m_markHeld = false;
    if (m_linkLost && !reopenLostLink()) return LostCommit::Unknown;
    return lookForMark(mark);
}

// A COMMIT whose answer timed out may have left the transaction open on this
// session, where the mark reads as written: it is ended first. The mark read
// waits as a look-up does: the lost session may still hold its row. What it
// finds of this connection's row decides how its next mark is written.
LostCommit Database::lookForMark(const SaveMark& mark) {
    const bool own = mark.key == m_markKey;
    try {
        if (own && !m_linkLost)
            sendTransactionBatch(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"), lookUpWait());
        const QVariant number = scalar(
            QStringLiteral("SELECT SaveNumber FROM tbPharmaSaveMark WHERE MarkID = %1").arg(textKey()), {mark.key});
        if (own) m_markStored = !number.isNull();
        // A row the save updated cannot be missing unless someone removed it: no answer either way.
        if (number.isNull() && mark.rowStood) return LostCommit::CannotBeKnown;
        return !number.isNull() && number.toInt() == mark.number ? LostCommit::Stored : LostCommit::NotStored;
    } catch (const AppError&) {
        m_markHeld = m_lastFailure && m_lastFailure->busy;
        return LostCommit::Unknown;
    }
}

std::optional<QHash<QString, MarkRow>> Database::readMarks(const QStringList& keys) {
    m_markHeld = false;
    if (m_linkLost && !reopenLostLink()) return std::nullopt;
    QHash<QString, MarkRow> rows;
    try {
        inKeyParts(keys, [&](const QStringList& part) {
            Recordset rs = open(
                QStringLiteral("SELECT MarkID, SaveNumber, MarkedOn, DocumentKind, DocumentNo, PartyName, "
                               "Total FROM tbPharmaSaveMark WHERE MarkID IN (%1)")
                    .arg(textKeys(part.size())),
                QVariantList(part.cbegin(), part.cend()));
            for (; !rs.eof(); rs.MoveNext())
                rows.insert(rs.text(QStringLiteral("MarkID")).trimmed(),
                            MarkRow{rs.value(QStringLiteral("SaveNumber")).toInt(),
                                    MarkedDocument{
                                        rs.text(QStringLiteral("DocumentKind")), rs.text(QStringLiteral("DocumentNo")),
                                        rs.text(QStringLiteral("PartyName")), rs.text(QStringLiteral("Total"))}
                                        .fitted(),
                                    rs.value(QStringLiteral("MarkedOn")).toDateTime()});
        });
    } catch (const AppError&) {
        m_markHeld = m_lastFailure && m_lastFailure->busy;
        return std::nullopt;
    }
    return rows;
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
