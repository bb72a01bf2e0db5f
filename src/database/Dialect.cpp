#include "database/Dialect.h"

#include <QRegularExpression>

namespace tablora {

QString toSqlite(const QString& sql) {
    static const QRegularExpression dbo(QStringLiteral("\\b(\\w+)\\.dbo\\.(\\w+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression twoDots(QStringLiteral("\\b(\\w+)\\.\\.(\\w+)"));
    static const QRegularExpression inventory(QStringLiteral("\\bINVENTORY\\.(?=\\w)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression top(QStringLiteral("^(\\s*SELECT\\s+(?:DISTINCT\\s+)?)TOP\\s+(\\d+)\\s+"),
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

    QString out = sql;
    out.replace(isNull, QStringLiteral("ifnull("));
    out.replace(dbo, QStringLiteral("\\1.\\2"));
    out.replace(twoDots, QStringLiteral("\\1.\\2"));
    out.replace(inventory, QStringLiteral("main."));
    out.replace(convert101, QStringLiteral("strftime('%m/%d/%Y', \\1)"));
    out.replace(dateAdd, QStringLiteral("dateadd('\\1',"));
    out.replace(deleteNoFrom, QStringLiteral("\\1 FROM "));
    const QRegularExpressionMatch m = top.match(out);
    if (m.hasMatch()) {
        out = m.captured(1) + out.mid(m.capturedEnd());
        out = out.trimmed();
        if (out.endsWith(u';')) out.chop(1);
        out += QStringLiteral(" LIMIT ") + m.captured(2);
    }
    return out;
}

QString sqlConcat(SqlDialect dialect, const QStringList& parts) {
    return parts.join(dialect == SqlDialect::Sqlite ? QStringLiteral(" || ") : QStringLiteral(" + "));
}

}  // namespace tablora
