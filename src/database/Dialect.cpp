#include "database/Dialect.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"

#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <functional>

namespace tablora {

namespace {
// Stands for a string literal while the rewriting runs; no pattern matches it.
constexpr QChar kLiteralMark(0xE000);

// Takes every '...' literal ('' inside it included) out of the text, leaving a numbered mark.
QString maskLiterals(const QString& sql, QStringList& literals) {
    QString out;
    out.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] != u'\'') {
            out += sql[i];
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size()) {
            if (sql[end] == u'\'' && (end + 1 >= sql.size() || sql[end + 1] != u'\'')) break;
            end += sql[end] == u'\'' ? 2 : 1;
        }
        literals << sql.mid(i, end - i + 1);
        out += kLiteralMark + QString::number(literals.size() - 1) + kLiteralMark;
        i = end;
    }
    return out;
}

QString unmaskLiterals(const QString& text, const QStringList& literals) {
    static const QRegularExpression mark(QStringLiteral("\\x{E000}(\\d+)\\x{E000}"));
    QString out;
    qsizetype from = 0;
    for (auto it = mark.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += literals.at(m.captured(1).toInt());
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

[[noreturn]] void refuse(const QString& what, const QString& sql) {
    throw AppError(kDatabaseErrorCode, QStringLiteral("Tablora"),
                   QStringLiteral("The embedded database cannot run %1: %2").arg(what, sql));
}

// TOP n in the statement's first SELECT becomes LIMIT n at its end.
QString rewriteTop(const QString& sql) {
    static const QRegularExpression top(QStringLiteral("^(\\s*SELECT\\s+(?:DISTINCT\\s+)?)TOP\\s+(\\d+)\\s+"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = top.match(sql);
    if (!m.hasMatch()) return sql;
    QString out = (m.captured(1) + sql.mid(m.capturedEnd())).trimmed();
    if (out.endsWith(u';')) out.chop(1);
    return out + QStringLiteral(" LIMIT ") + m.captured(2);
}

// The arguments of the call whose "(" is at open, split at its own commas,
// and the position of its ")"; literals are masked, so only SQL is counted.
QStringList callArguments(const QString& text, qsizetype open, qsizetype& close) {
    QStringList args;
    int depth = 0;
    qsizetype from = open + 1;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'(')
            ++depth;
        else if (text[i] == u')' && --depth == 0) {
            args << text.mid(from, i - from).trimmed();
            close = i;
            return args;
        } else if (text[i] == u',' && depth == 1) {
            args << text.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    close = -1;
    return args;
}

// CONVERT(VARCHAR(n), x, style) for the styles the statements use, on dates
// stored as "yyyy-MM-dd HH:mm:ss": 101 mm/dd/yyyy, 120 and 23 from the
// start, 108 the time of day.
QString convertToSqlite(const QStringList& args, const QString& sql) {
    static const QRegularExpression varchar(QStringLiteral("^N?VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nested(QStringLiteral("\\bCONVERT\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch type = args.size() == 3 ? varchar.match(args[0]) : QRegularExpressionMatch();
    const QString style = type.hasMatch() && !args[1].contains(nested) ? args[2] : QString();
    if (style == QLatin1String("101")) return QStringLiteral("strftime('%m/%d/%Y', %1)").arg(args[1]);
    if (style == QLatin1String("120") || style == QLatin1String("23"))
        return QStringLiteral("substr(%1, 1, %2)").arg(args[1], type.captured(1));
    if (style == QLatin1String("108")) return QStringLiteral("substr(%1, 12, %2)").arg(args[1], type.captured(1));
    refuse(QStringLiteral("CONVERT other than CONVERT(VARCHAR(n), x, 101, 108, 120 or 23) or nested"), sql);
}

// Each call the pattern finds (up to its "("), replaced by what rewrite makes of its arguments.
QString rewriteCalls(const QString& text, const QRegularExpression& call,
                     const std::function<QString(const QStringList&)>& rewrite, const QString& sql) {
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatch m = call.match(text); m.hasMatch(); m = call.match(text, from)) {
        qsizetype close = -1;
        const QStringList args = callArguments(text, m.capturedEnd() - 1, close);
        if (close < 0) refuse(QStringLiteral("an unbalanced ") + m.captured(1).toUpper(), sql);
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += rewrite(args);
        from = close + 1;
    }
    return out + text.mid(from);
}

// TRY_CONVERT(DECIMAL(p, s), x), the one conversion that gives null instead of an error.
QString tryConvertToSqlite(const QStringList& args, const QString& sql) {
    static const QRegularExpression decimal(QStringLiteral("^DECIMAL\\s*\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch type = args.size() == 2 ? decimal.match(args[0]) : QRegularExpressionMatch();
    if (!type.hasMatch()) refuse(QStringLiteral("TRY_CONVERT other than TRY_CONVERT(DECIMAL(p, s), x)"), sql);
    return QStringLiteral("try_decimal(%1, %2, %3)").arg(args[1], type.captured(1), type.captured(2));
}

// The server's empty date as a date value: a date column compared with it plainly is sought in its index.
constexpr char kServerEmptyDate[] = "CONVERT(DATETIME, '19000101', 112)";

// The texts the embedded files hold for the empty date, as the statement's literals.
const QStringList& storedEmptyDates() {
    static const QStringList literals = [] {
        QStringList quoted;
        for (const QString& text : emptyDateTexts()) quoted << u'\'' + SqlQuote(text) + u'\'';
        return quoted;
    }();
    return literals;
}

// "= <the server's empty date>" becomes "IN (<each text it is stored as>)": still a comparison of the column
// itself, which its index answers.
QString rewriteEmptyDates(const QString& masked, QStringList& literals) {
    static const QRegularExpression compared(
        QStringLiteral("(?<![<>!])=\\s*CONVERT\\s*\\(\\s*DATETIME\\s*,\\s*\\x{E000}(\\d+)\\x{E000}\\s*,\\s*112\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    for (auto it = compared.globalMatch(masked); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (literals.at(m.captured(1).toInt()) != QLatin1String("'19000101'")) continue;
        QStringList marks;
        for (const QString& text : storedEmptyDates()) {
            literals << text;
            marks << kLiteralMark + QString::number(literals.size() - 1) + kLiteralMark;
        }
        out += QStringView(masked).mid(from, m.capturedStart() - from);
        out += QStringLiteral("IN (") + marks.join(QStringLiteral(", ")) + u')';
        from = m.capturedEnd();
    }
    return out + masked.mid(from);
}

void refuseUnrewritten(const QString& masked, const QString& sql) {
    static const QRegularExpression top(QStringLiteral("\\bTOP\\s*[(\\d]"), QRegularExpression::CaseInsensitiveOption);
    if (masked.contains(top)) refuse(QStringLiteral("TOP outside the start of the statement or TOP (n)"), sql);
}
}  // namespace

QString toSqlite(const QString& sql) {
    static const QRegularExpression dbo(QStringLiteral("\\b(\\w+)\\.dbo\\.(\\w+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression twoDots(QStringLiteral("\\b(\\w+)\\.\\.(\\w+)"));
    static const QRegularExpression inventory(QStringLiteral("\\bINVENTORY\\.(?=\\w)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression deleteNoFrom(QStringLiteral("^(\\s*DELETE)\\s+(?!FROM\\b)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // The unit of a date function is a name to the server, a text to the embedded functions.
    static const QRegularExpression dateUnit(
        QStringLiteral(
            "\\b(dateadd|datediff)\\s*\\(\\s*(day|dd|d|month|mm|m|year|yy|yyyy|hour|hh|minute|mi|n|second|ss|s)\\s*,"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression substring(QStringLiteral("\\bsubstring\\s*\\("),
                                              QRegularExpression::CaseInsensitiveOption);
    // LEFT and RIGHT are join words to the embedded parser; quoted, they name its functions.
    static const QRegularExpression leftRight(QStringLiteral("\\b(left|right)\\s*\\("),
                                              QRegularExpression::CaseInsensitiveOption);

    // ISNULL is an operator in the embedded dialect; ifnull is its function.
    static const QRegularExpression isNull(QStringLiteral("\\bisnull\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);

    QStringList literals;
    QString out = maskLiterals(sql, literals);
    // The embedded unit of work holds the whole file from its start: a held read needs no hint.
    out = withoutHold(out);
    out.replace(isNull, QStringLiteral("ifnull("));
    out.replace(dbo, QStringLiteral("\\1.\\2"));
    out.replace(twoDots, QStringLiteral("\\1.\\2"));
    out.replace(inventory, QStringLiteral("main."));
    out.replace(substring, QStringLiteral("substr("));
    out.replace(leftRight, QStringLiteral("\"\\1\"("));
    out.replace(dateUnit, QStringLiteral("\\1('\\2',"));
    out = rewriteEmptyDates(out, literals);
    static const QRegularExpression convert(QStringLiteral("\\b(CONVERT)\\s*\\("),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tryConvert(QStringLiteral("\\b(TRY_CONVERT)\\s*\\("),
                                               QRegularExpression::CaseInsensitiveOption);
    out = rewriteCalls(
        out, convert, [&sql](const QStringList& args) { return convertToSqlite(args, sql); }, sql);
    out = rewriteCalls(
        out, tryConvert, [&sql](const QStringList& args) { return tryConvertToSqlite(args, sql); }, sql);
    out.replace(deleteNoFrom, QStringLiteral("\\1 FROM "));
    out = rewriteTop(out);
    refuseUnrewritten(out, sql);
    return unmaskLiterals(out, literals);
}

QString sqlConcat(const QStringList& parts) {
    return parts.size() == 1 ? parts.first() : QStringLiteral("CONCAT(") + parts.join(QStringLiteral(", ")) + u')';
}

QString heldTable(const QString& table) { return table + QStringLiteral(" WITH (UPDLOCK, HOLDLOCK, ROWLOCK)"); }

QString withoutHold(const QString& sql) {
    static const QRegularExpression held(QStringLiteral("\\s+WITH \\(UPDLOCK, HOLDLOCK, ROWLOCK\\)"));
    return QString(sql).remove(held);
}

QString sqlPlaceholders(qsizetype count) { return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", ")); }

QStringList emptyDateTerms(const QString& column) {
    return {column + QStringLiteral(" IS NULL"), column + QStringLiteral(" = ") + QLatin1String(kServerEmptyDate)};
}

QString emptyDate(const QString& column) { return u'(' + emptyDateTerms(column).join(QStringLiteral(" OR ")) + u')'; }

QString textKey() { return QStringLiteral("CAST(? AS VARCHAR(255))"); }

QString textKeys(qsizetype count) { return QStringList(count, textKey()).join(QStringLiteral(", ")); }

QString valueMark(const QVariant& value) {
    return value.typeId() == QMetaType::QString ? textKey() : QStringLiteral("?");
}

}  // namespace tablora
