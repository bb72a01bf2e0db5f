/*
 * Sorts a failed statement by the driver's native codes and, for some kinds, its message: a lock
 * wait, a duplicate key, a transaction the server ended, a lost link or answer. The tests keep no
 * state and can be asked in any order. They are not exclusive: on the server 1205 is both a lock
 * wait and an ended transaction, and a link that is down also counts as an answer lost.
 */
#include "database/StatementFailure.h"

#include <QLatin1String>
#include <algorithm>
#include <initializer_list>

namespace tablora {

bool isLockWait(SqlDialect dialect, const QString& nativeCodes, const QString& text) {
    for (const QString& part : nativeCodes.split(u';', Qt::SkipEmptyParts)) {
        bool numeric = false;
        const int code = part.trimmed().toInt(&numeric);
        if (!numeric) continue;
        // SQLite's extended codes keep the primary one in their low byte.
        if (dialect == SqlDialect::Sqlite ? (code & 0xff) == 5 || (code & 0xff) == 6 : code == 1222 || code == 1205)
            return true;
    }
    // The words are a fallback for SQLite alone, when no code matched.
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

// Codes are compared whole: SQLite's 1555 and 2067 share the low byte 19 with other constraint
// failures, such as 1299 for NOT NULL, which must not count as duplicates.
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

}  // namespace

bool isLinkDown(const QString& codes, const QString& text) {
    return hasCode(codes, {20004, 20006, 20017, 20047}) ||
           mentionsAny(codes, text,
                       {"08S01", "08S02", "08003", "Communication link failure", "Read from the server failed",
                        "Write to the server failed", "General network error", "Unexpected EOF from the server",
                        "is dead or not enabled"});
}

// Wider than isLinkDown: a time-out such as HYT00 is an answer lost although the link may still
// stand.
bool isAnswerLost(const QString& nativeCodes, const QString& text) {
    return isLinkDown(nativeCodes, text) || hasCode(nativeCodes, {20003}) ||
           mentionsAny(nativeCodes, text, {"HYT00", "HYT01", "timeout expired", "connection timed out"});
}

}  // namespace tablora
