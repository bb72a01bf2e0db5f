#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

namespace tablora {

class Database;

// Statements of a script; with a database name, CREATE TABLE, CREATE INDEX and
// DROP INDEX statements are placed in that attached database.
QStringList splitScript(const QString& script, const QString& databaseName = {});
bool schemaExists(Database& db);
// The hospital server's width of a text column, as db/schema declares it
// (VARCHAR(n)), the server refusing a longer text: the table as statements
// name it ("tbPharmaChargePrint", "BILLING..tbCashAssessment"); 0 for a
// column without one.
int columnWidth(const QString& table, const QString& column);
// What the hospital's server lacks of the tables db/server/PharmacyTables.sql
// makes in INVENTORY for the program, as its catalogue lists them: a missing
// table by its name, a missing column as "table.column". None on the
// embedded files, which db/schema makes whole.
QStringList missingPharmacyTables(Database& db);
// Puts every file of the folder in rollback-journal mode (files of earlier
// versions are in WAL mode), so that a commit spanning several files is all or
// nothing; raises an error when a file stays in another mode.
void useRollbackJournals(Database& db);
// The day db/demo's rows are written as of.
inline const QDate kDemoWrittenOn{2026, 12, 12};
// The day a new demo database is dated from: today, or the day the environment
// variable TABLORA_DEMO_DAY names (yyyy-MM-dd).
QDate demoDay();
// The script with every date in it ('yyyy-MM-dd...' or 'MM/dd/yyyy...') moved by the days.
QString shiftDemoDates(const QString& script, qint64 days);
// Creates every table of db/schema, and adds db/demo when asked, in one
// transaction: its dates moved so that the demo's day is demoDay().
void createSchema(Database& db, bool withDemoData);
// Whether the folder was made or last brought up to date from this db/schema.
bool schemaIsCurrent(Database& db);
// Raises an error, changing nothing, when the folder holds tables or columns
// db/schema does not know: another (newer) version made it.
void refuseNewerSchema(Database& db, const QString& folder);
// The lock processes opening the data folder take turns by.
QString openingLock(const QString& folder);
// Raises an error, changing nothing, when the data folder cannot be made or
// belongs to another user of the computer who lets this one write in it; a
// missing folder is made. A folder this run may not write in is opened as it is.
void refuseUnusableDataFolder(const QString& folder);
// Tablora's files in the data folder (databases, journals, the opening lock)
// made the user's alone, and the folder too where it holds nothing else and is
// shared with nobody on purpose; every other file keeps its mode. At each open,
// once the folder is judged and before the first write.
void makeDataFolderPrivate(const QString& folder);
// The schema and the demo are made only in a folder whose every database file is
// new. Raises an error, before any file is opened or made, when INVENTORY.db is
// missing or empty beside database files that hold something.
void refuseFolderWithoutInventory(const QString& folder);
// Raises an error, changing nothing, when the open INVENTORY file holds
// anything (a table, a view, a header alone) but this program's tables: only
// an absent or empty file is new.
void refuseForeignInventory(Database& db, const QString& folder);
// Brings a folder made by an earlier version up to db/schema: the tables,
// columns and indexes it lacks are added, and the indexes the scripts drop
// (a newer one serves for them) are dropped; no table or column is removed.
void upgradeSchema(Database& db);

}  // namespace tablora
