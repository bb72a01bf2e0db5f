#pragma once
#include "database/Dialect.h"
#include "platform/AppError.h"

#include <QString>
#include <QtGlobal>

namespace tablora {

// Code of a failed statement, as the server's provider reports it (0x80040E14).
constexpr qint64 kDatabaseErrorCode = -2147217900;

// A statement that failed: the database's words, whether it gave up waiting
// for a lock another workstation held, whether a key refused it because
// another row holds the same one, and whether the database ended the unit of
// work's transaction with it.
struct StatementFailure {
    QString text;
    bool busy = false;
    bool duplicateKey = false;
    bool endedWork = false;
    // No answer came: the link to the server was lost, or its answer timed
    // out. What the statement did on the server is not known.
    bool answerLost = false;
};

// Whether a failed statement gave up waiting for another workstation's lock:
// SQLite's busy or locked (primary codes 5 and 6), the server's lock time-out
// (1222) or deadlock victim (1205). Any other error cannot be helped by
// asking again. `nativeCodes` as the driver reports them, ";" between several.
bool isLockWait(SqlDialect dialect, const QString& nativeCodes, const QString& text);
// Whether a key refused the statement because another row holds the same one:
// the server's 2627 (primary or unique key) and 2601 (unique index), SQLite's
// primary-key and unique constraints (extended codes 1555 and 2067).
bool isDuplicateKey(SqlDialect dialect, const QString& nativeCodes);
// Whether the server rolled back the whole transaction with the error: a
// deadlock victim (1205), a procedure that rolled back (266), a transaction
// found uncommittable (3998), a conversion that aborted the batch (245).
// Any other of its errors (a lock time-out, a duplicate key) ends only its
// statement: XACT_ABORT stays off.
bool endsServerTransaction(const QString& nativeCodes);
// Whether the link to the server itself is gone: ODBC's SQLSTATEs of a lost
// connection, FreeTDS's own numbers (20004 read failed, 20006 write failed,
// 20017 end of file, 20047 dead process) and words.
bool isLinkDown(const QString& nativeCodes, const QString& text);
// Whether a failed statement's answer never came: the link to the server was
// lost (SQLSTATE 08S01 and its kin, the driver's own words) or the answer
// timed out (HYT00). The statement may have run on the server all the same.
bool isAnswerLost(const QString& nativeCodes, const QString& text);

// A save's COMMIT whose answer never came: the server may have stored it.
// Thrown by the commit once the transaction is out of the program's hands.
class CommitAnswerLost : public AppError {
public:
    using AppError::AppError;
};

// A statement the person waiting for it stopped (Cancel on a report's
// progress): the database interrupted it, and it kept nothing.
class StatementCancelled : public AppError {
public:
    using AppError::AppError;
};

// What became of a save whose COMMIT lost its answer, as its mark tells.
// CannotBeKnown: the mark's row, which stood before that save, is gone (a
// purge): nothing on the server says whether the save landed.
enum class LostCommit { Stored, NotStored, Unknown, CannotBeKnown };

}  // namespace tablora
