// SQL functions of the hospital's server, registered on the embedded
// connection so that statements keep their server form.
#include "database/Database.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"

#include <sqlite3.h>
#include <QSqlDriver>

namespace tablora {
namespace {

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

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    QString t = argText(argv[0]);
    while (t.endsWith(u' ')) t.chop(1);
    sqlite3_result_int(ctx, t.size());
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).left(qMax(0, sqlite3_value_int(argv[1]))));
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).right(qMax(0, sqlite3_value_int(argv[1]))));
}

void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_result_int(ctx, 1);
    sqlite3_result_int(ctx, type != SQLITE_NULL && isNumericText(argText(argv[0])) ? 1 : 0);
}

// The server's CONCAT: a null part adds nothing. Lists join names with it on
// every row, so the parts' UTF-8 is joined as it is, never read into a QString.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QByteArray out;
    for (int i = 0; i < argc; ++i)
        if (const unsigned char* t = sqlite3_value_text(argv[i]))
            out.append(reinterpret_cast<const char*>(t), sqlite3_value_bytes(argv[i]));
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    resultText(ctx, QString(qMax(0, sqlite3_value_int(argv[0])), u' '));
}

void fnCharIndex(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int(ctx, argText(argv[1]).indexOf(argText(argv[0]), 0, Qt::CaseInsensitive) + 1);
}

void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString unit = argText(argv[0]).toLower();
    const int n = sqlite3_value_int(argv[1]);
    QDateTime d = toDateTime(argText(argv[2]));
    if (!d.isValid()) return sqlite3_result_null(ctx);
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

void Database::registerSqliteFunctions() {
    QVariant handle = m_db.driver()->handle();
    sqlite3* h = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                     ? *static_cast<sqlite3* const*>(handle.data())
                     : nullptr;
    if (!h) return;
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    static const Fn fns[] = {
        {"getdate", 0, fnGetDate, false},  {"Host_ID", 0, fnHostId, false},     {"len", 1, fnLen, true},
        {"left", 2, fnLeft, true},         {"right", 2, fnRight, true},         {"isnumeric", 1, fnIsNumeric, true},
        {"space", 1, fnSpace, true},       {"charindex", 2, fnCharIndex, true}, {"dateadd", 3, fnDateAdd, true},
        {"datediff", 3, fnDateDiff, true}, {"concat", -1, fnConcat, true},
    };
    for (const Fn& f : fns)
        sqlite3_create_function_v2(h, f.name, f.args, SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0), this,
                                   f.fn, nullptr, nullptr, nullptr);
}

}  // namespace tablora
