#include "database/Dialect.h"
#include "database/Database.h"
#include "platform/AppError.h"

#include <QRegularExpression>
#include <QRegularExpressionMatch>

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

void refuseUnrewritten(const QString& masked, const QString& sql) {
    static const QRegularExpression top(QStringLiteral("\\bTOP\\s*[(\\d]"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression convert(QStringLiteral("\\bCONVERT\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    if (masked.contains(top)) refuse(QStringLiteral("TOP outside the start of the statement or TOP (n)"), sql);
    if (masked.contains(convert)) refuse(QStringLiteral("CONVERT other than CONVERT(VARCHAR(n), x, 101) or nested"), sql);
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
    static const QRegularExpression convert101(
        QStringLiteral("CONVERT\\s*\\(\\s*VARCHAR\\s*\\(\\s*\\d+\\s*\\)\\s*,\\s*([^,()]+(?:\\([^()]*\\))?)\\s*,\\s*101\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dateAdd(
        QStringLiteral("\\bdateadd\\s*\\(\\s*(day|dd|d|month|mm|m|year|yy|yyyy|hour|hh|minute|mi|n|second|ss|s)\\s*,"),
        QRegularExpression::CaseInsensitiveOption);

    // ISNULL is an operator in the embedded dialect; ifnull is its function.
    static const QRegularExpression isNull(QStringLiteral("\\bisnull\\s*\\("), QRegularExpression::CaseInsensitiveOption);

    QStringList literals;
    QString out = maskLiterals(sql, literals);
    out.replace(isNull, QStringLiteral("ifnull("));
    out.replace(dbo, QStringLiteral("\\1.\\2"));
    out.replace(twoDots, QStringLiteral("\\1.\\2"));
    out.replace(inventory, QStringLiteral("main."));
    out.replace(convert101, QStringLiteral("strftime('%m/%d/%Y', \\1)"));
    out.replace(dateAdd, QStringLiteral("dateadd('\\1',"));
    out.replace(deleteNoFrom, QStringLiteral("\\1 FROM "));
    out = rewriteTop(out);
    refuseUnrewritten(out, sql);
    return unmaskLiterals(out, literals);
}

QString sqlConcat(SqlDialect dialect, const QStringList& parts) {
    return parts.join(dialect == SqlDialect::Sqlite ? QStringLiteral(" || ") : QStringLiteral(" + "));
}

}  // namespace tablora
