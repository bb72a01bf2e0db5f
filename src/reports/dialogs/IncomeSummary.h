#pragma once
#include <QDate>

namespace tablora {

class Database;

// Rebuilds this workstation's lines of the income-summary work table
// (tbPharmaIncomeSummary) for the period, from its first day to its last: each
// posted line where its money counts, as the posted-lines query works it out.
// The same statements run on the hospital's server and on the embedded files,
// so the same postings give the same summary on both. Lines of another
// workstation or of another period stay. Joins the open unit of work.
void rebuildIncomeSummary(Database& db, const QDate& first, const QDate& last);

}  // namespace tablora
