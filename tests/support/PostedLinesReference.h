#pragma once

#include <QString>
#include <QVariantList>

namespace tablora {
class Database;
class Report;
}  // namespace tablora

namespace tablora::test {

// The posted lines as they were read before each reading worked out only what it names of them (every figure of
// every line, each look-up a subquery of its own): the reference a report's figures are compared with.
QString referencePostedLines();

// How `reading` (a statement naming "{PostedLines}") reads differently through today's posted lines and through
// the reference, with those values: its first row that differs, a number by half a centavo or more, the rows taken
// in any order; empty when every row is the same. `rows`, when given, is told how many rows the reference read.
QString differenceFromReference(Database& db, const QString& reading, const QVariantList& values,
                                qsizetype* rows = nullptr);

// The same for an opened report's query as it reads with its values; empty for a report that reads no posted
// lines.
QString differenceFromReference(Database& db, const Report& report, qsizetype* rows = nullptr);

}  // namespace tablora::test
