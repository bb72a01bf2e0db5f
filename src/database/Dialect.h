#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tablora {

// Rewrites a statement written for the hospital's server into the embedded
// database's dialect: "db..table" and "db.dbo.table" names, TOP n at the
// statement's start, DELETE without FROM, ISNULL(a, b), SUBSTRING, the unit
// of DATEADD and DATEDIFF, and CONVERT(VARCHAR(n), date, style) for styles
// 101, 108, 120 and 23, and a column compared with the server's empty date
// (emptyDate). The server's CONCAT, LEN, LEFT, RIGHT, CHARINDEX,
// GETDATE and the date functions are registered on the embedded connection.
// Text inside string literals is left as written. Throws AppError for what it
// cannot rewrite: TOP anywhere else, TOP (n), and any other or nested CONVERT.
QString toSqlite(const QString& sql);

enum class SqlDialect { Sqlite, SqlServer };

// Text concatenation in the server's form, CONCAT(...): a null part adds nothing.
QString sqlConcat(const QStringList& parts);

// The table as a read that holds its rows names it: on the hospital's server
// an update lock on each row read, kept until the unit of work ends (it needs
// read permission only and fires no trigger); the embedded dialect drops the
// hint, as its unit of work holds the whole file. "tbInvent" or "tbInvent i".
QString heldTable(const QString& table);
// The statement with its held tables named plainly.
QString withoutHold(const QString& sql);

// The marks of an IN list of that many bound values: "?, ?, ?".
QString sqlPlaceholders(qsizetype count);

// True when the date column holds none: null or the server's empty date, 1 January 1900, as the other
// modules write it. The column is compared itself, so its index answers: on the server with the empty
// date as a date ("x IS NULL OR x = CONVERT(DATETIME, '19000101', 112)"), the one value a DATETIME column
// holds for every text written to it for none; the embedded dialect compares it with each text the files
// hold for it (emptyDateTexts, the list dateSet reads). Every test of a date left unset (a discharge, a
// clearance) reads it so; its negation is a date set.
QString emptyDate(const QString& column);
// Its two terms, each a comparison of the column alone: a condition that ORs each with the rest of its own term
// at its top seeks them all by the index (the embedded engine reads "x = ? AND (a OR b)" by x alone).
QStringList emptyDateTerms(const QString& column);

// A bound text compared with a text column, in the column's type: the driver
// sends text as NVARCHAR, and the server compares a VARCHAR column with it by
// converting the column, row by row (a scan that holds every row it reads
// under a held read's or a write's lock), and orders and compares it by
// Unicode's rules instead of the column's. "CAST(? AS VARCHAR(255))": as wide
// as any text column or search, so it never cuts what it compares.
QString textKey();
// So many of them, for an IN list of text keys.
QString textKeys(qsizetype count);
// The mark of a bound value compared with a column of its kind: textKey() for
// a text, "?" for any other.
QString valueMark(const QVariant& value);

}  // namespace tablora
