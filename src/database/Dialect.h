#pragma once
#include <QString>
#include <QStringList>

namespace tablora {

// Rewrites a statement written for the hospital's server into the embedded
// database's dialect: "db..table" and "db.dbo.table" names, TOP n at the
// statement's start, DELETE without FROM, ISNULL(a, b),
// CONVERT(VARCHAR(n), x, 101) and dateadd(day, ...). Text inside string
// literals is left as written. Throws AppError for what it cannot rewrite:
// TOP anywhere else, TOP (n), and any other or nested CONVERT.
QString toSqlite(const QString& sql);

enum class SqlDialect { Sqlite, SqlServer };

// Text concatenation, written the way each server spells it.
QString sqlConcat(SqlDialect dialect, const QStringList& parts);

}  // namespace tablora
