// SQL functions of the hospital's server, registered on the embedded
// connection so that statements keep their server form.
#include "database/Database.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"

#include <sqlite3.h>
#include <QRegularExpression>
#include <QSqlDriver>
#include <algorithm>
#include <cmath>

namespace tablora {
namespace {

// A null value becomes a null QString, which resultText sends out as empty text, so functions that
// answer null for null test the type first.
QString argText(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    auto* db = static_cast<Database*>(sqlite3_user_data(ctx));
    resultText(ctx, db->embeddedNowText());
}

void fnHostId(sqlite3_context* ctx, int, sqlite3_value**) {
    auto* db = static_cast<Database*>(sqlite3_user_data(ctx));
    const std::optional<QString> id = db->hostId();
    if (id)
        resultText(ctx, *id);
    else
        sqlite3_result_null(ctx);
}

// Blanks at the end are not counted, those in front are: 'ab  ' gives 2 and ' ab' gives 3.
void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    QString t = argText(argv[0]);
    while (t.endsWith(u' ')) t.chop(1);
    sqlite3_result_int(ctx, t.size());
}

// QString::left takes a negative count as the whole text; raised to 0, it gives empty text.
void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).left(qMax(0, sqlite3_value_int(argv[1]))));
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).right(qMax(0, sqlite3_value_int(argv[1]))));
}

// The server's TRY_CONVERT(DECIMAL(p, s), x): a plain decimal (blanks
// around, a sign, digits and a point; no separators, currency or exponent)
// rounded to s places, null for any other text or beyond p digits.
void fnTryDecimal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    static const QRegularExpression plain(QStringLiteral("^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)\\s*$"));
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL ||
        (type != SQLITE_INTEGER && type != SQLITE_FLOAT && !plain.match(argText(argv[0])).hasMatch()))
        return sqlite3_result_null(ctx);
    const int scale = sqlite3_value_int(argv[2]);
    // Rounding comes before the range test because it can add a digit: with p 5 and s 2 the limit
    // is 1000, so 999.994 passes as 999.99 while 999.999 becomes 1000 and gives null.
    const double value = roundHalfAway(sqlite3_value_double(argv[0]), scale);
    if (std::abs(value) >= std::pow(10.0, sqlite3_value_int(argv[1]) - scale)) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, value);
}

// The server's CONCAT: a null part adds nothing. Lists join names with it on
// every row, so the parts' UTF-8 is copied once into the buffer SQLite keeps,
// never read into a QString.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    qint64 size = 0;
    for (int i = 0; i < argc; ++i) size += sqlite3_value_bytes(argv[i]);
    // The spare byte keeps the request above zero: sqlite3_malloc64(0) returns null, and parts all
    // null or empty would fail as out of memory instead of giving empty text.
    auto* out = static_cast<char*>(sqlite3_malloc64(quint64(size) + 1));
    if (!out) return sqlite3_result_error_nomem(ctx);
    char* end = out;
    for (int i = 0; i < argc; ++i)
        if (const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[i])))
            end = std::copy_n(text, sqlite3_value_bytes(argv[i]), end);
    // SQLite owns the buffer from here and releases it with sqlite3_free. The length is passed
    // because no terminator was written.
    sqlite3_result_text64(ctx, out, quint64(end - out), sqlite3_free, SQLITE_UTF8);
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    resultText(ctx, QString(qMax(0, sqlite3_value_int(argv[0])), u' '));
}

// The text sought comes first, the text searched second. indexOf counts from 0 and gives -1 for no
// match, so adding 1 yields a 1-based position or 0: 'B' in 'abc' gives 2.
void fnCharIndex(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int(ctx, argText(argv[1]).indexOf(argText(argv[0]), 0, Qt::CaseInsensitive) + 1);
}

void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString unit = argText(argv[0]).toLower();
    const int n = sqlite3_value_int(argv[1]);
    QDateTime d = toDateTime(argText(argv[2]));
    if (!d.isValid()) return sqlite3_result_null(ctx);
    // Minute names are kept out of the month test, which takes names beginning with m, so that
    // they reach their own branch. A month added to 31 January gives the last day of February.
    if (unit == QLatin1String("day") || unit == QLatin1String("dd") || unit == QLatin1String("d"))
        d = d.addDays(n);
    else if (unit.startsWith(u'm') && unit != QLatin1String("mi") && unit != QLatin1String("minute"))
        d = d.addMonths(n);
    else if (unit.startsWith(u'y'))
        d = d.addYears(n);
    else if (unit.startsWith(u'h'))
        d = d.addSecs(3600LL * n);
    else if (unit == QLatin1String("minute") || unit == QLatin1String("mi") || unit == QLatin1String("n"))
        d = d.addSecs(60LL * n);
    else
        d = d.addSecs(n);
    resultText(ctx, dbDateText(d));
}

void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString unit = argText(argv[0]).toLower();
    const QDateTime a = toDateTime(argText(argv[1]));
    const QDateTime b = toDateTime(argText(argv[2]));
    if (!a.isValid() || !b.isValid()) return sqlite3_result_null(ctx);
    // Days, months and years count calendar steps, not time passed: 23:50 to 00:10 the next day is
    // 1 day, and 31 January to 1 February is 1 month (0 * 12 + 2 - 1).
    qint64 r;
    if (unit.startsWith(u'd'))
        r = a.date().daysTo(b.date());
    else if (unit.startsWith(u'h'))
        r = a.secsTo(b) / 3600;
    else if (unit == QLatin1String("minute") || unit == QLatin1String("mi"))
        r = a.secsTo(b) / 60;
    else if (unit.startsWith(u'y'))
        r = b.date().year() - a.date().year();
    else if (unit.startsWith(u'm'))
        r = (b.date().year() - a.date().year()) * 12 + b.date().month() - a.date().month();
    else
        r = a.secsTo(b);
    sqlite3_result_int64(ctx, r);
}

}  // namespace

// Null when the connection is not the embedded one. The type name is checked because handle.data()
// is cast unchecked to a pointer to sqlite3*. The handle stays the driver's, so callers must not
// close it.
sqlite3* Database::sqliteConnection() const {
    const QVariant handle = isEmbedded() ? m_db.driver()->handle() : QVariant();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3* const*>(handle.data())
               : nullptr;
}

// SQLite keeps functions per connection, so a newly opened one needs this call before statements
// use them. The Database goes along as user data for fnGetDate and fnHostId and must outlive that
// use.
void Database::registerSqliteFunctions() {
    sqlite3* h = sqliteConnection();
    if (!h) return;
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        // Lets SQLite reuse a result for equal arguments within a statement; false for getdate and
        // Host_ID, whose answers come from the Database.
        bool deterministic;
    };
    static const Fn fns[] = {
        {"getdate", 0, fnGetDate, false},  {"Host_ID", 0, fnHostId, false},     {"len", 1, fnLen, true},
        {"left", 2, fnLeft, true},         {"right", 2, fnRight, true},         {"try_decimal", 3, fnTryDecimal, true},
        {"space", 1, fnSpace, true},       {"charindex", 2, fnCharIndex, true}, {"dateadd", 3, fnDateAdd, true},
        {"datediff", 3, fnDateDiff, true}, {"concat", -1, fnConcat, true},
    };
    for (const Fn& f : fns)
        sqlite3_create_function_v2(h, f.name, f.args, SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0), this,
                                   f.fn, nullptr, nullptr, nullptr);
}

}  // namespace tablora
