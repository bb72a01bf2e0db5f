#pragma once
#include <QDate>

namespace tablora {

class Database;

// Rebuilds this connection's lines (Database::workKey) of the income-summary
// work table (tbPharmaIncomeSummary) for the period, from its first day to its
// last: each posted line where its money counts, as the posted-lines query
// works it out. The same statements run on the hospital's server and on the
// embedded files, so the same postings give the same summary on both. Lines of
// another connection or of another period stay, but lines made over a day
// before, which no running copy reads any more, are swept first. Joins the open
// unit of work. On files that take no write the table is the connection's own
// (Database::shadowWorkTable).
void rebuildIncomeSummary(Database& db, const QDate& first, const QDate& last);

}  // namespace tablora
