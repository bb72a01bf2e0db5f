/*
 * Creates, checks and upgrades the embedded databases, one SQLite file per name in
 * databaseNames(), from the schema scripts in the program's resources. The first name is the
 * connection's "main" database; the others go by their own names. The refusals inspect a folder or
 * its tables and throw AppError before anything is built on it. Creation and upgrade run the
 * scripts in one unit of work, then write a stamp of the scripts' text, which tells a later start
 * whether the files match. For the hospital's server nothing is made: its tables and columns are
 * only compared with a script.
 */
#include "database/Schema.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/PrivateFile.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace tablora {

// Cuts a script into statements by lines: one ends where a line, trimmed, ends with ";", so
// scripts must keep each ";" that closes a statement last on its line. With databaseName BILLING,
// "CREATE TABLE IF NOT EXISTS tbX (" becomes "CREATE TABLE IF NOT EXISTS BILLING.tbX (".
QStringList splitScript(const QString& script, const QString& databaseName) {
    // The lookahead passes over a name that already gives its database, which would otherwise get
    // a second prefix.
    static const QRegularExpression createTable(
        QStringLiteral("^(CREATE\\s+TABLE\\s+IF\\s+NOT\\s+EXISTS\\s+)(?!\\w+\\.)"),
        QRegularExpression::CaseInsensitiveOption);
    // SQLite wants the database before the index's name, not before the table after ON, so the
    // prefix goes there.
    static const QRegularExpression indexStatement(
        QStringLiteral(
            "^((?:CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+IF\\s+NOT|DROP\\s+INDEX\\s+IF)\\s+EXISTS\\s+)(?!\\w+\\.)"),
        QRegularExpression::CaseInsensitiveOption);
    // INVENTORY is the connection's main database, where an unqualified name is created anyway.
    const bool prefix = !databaseName.isEmpty() &&
                        databaseName.compare(QLatin1String("INVENTORY"), Qt::CaseInsensitive) != 0;
    QStringList statements;
    QString current;
    for (const QString& raw : script.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--"))) continue;
        // The raw line keeps its newline, so a "--" note after a column ends with its line and
        // does not swallow the next one.
        current += raw + u'\n';
        if (line.endsWith(u';')) {
            QString s = current.trimmed();
            s.chop(1);
            if (prefix) {
                s.replace(createTable, QStringLiteral("\\1") + databaseName + u'.');
                s.replace(indexStatement, QStringLiteral("\\1") + databaseName + u'.');
            }
            statements << s;
            current.clear();
        }
    }
    // A last statement without its ";" is still returned.
    if (!current.trimmed().isEmpty()) statements << current.trimmed();
    return statements;
}

// One table stands for the whole schema; sqlite_master without a prefix is that of the main
// database.
bool schemaExists(Database& db) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'tbInvMaster'"))
               .toInt() > 0;
}

// Takes every file out of WAL mode, in which SQLite makes a commit across attached files atomic
// for each file alone; with rollback journals it holds for all of them together. The change needs
// the file to itself, so a file in WAL mode that another connection has open ends in the refusal
// below.
void useRollbackJournals(Database& db) {
    for (const QString& name : databaseNames()) {
        const QString schema = name == databaseNames().first() ? QStringLiteral("main") : name;
        QString mode;
        try {
            mode = db.scalar(QStringLiteral("PRAGMA %1.journal_mode=TRUNCATE").arg(schema)).toString();
        } catch (const AppError&) {
            // Locked: another process still holds the file in WAL mode.
        }
        // After a caught error mode is still empty, so a lock and a refused change end in the same
        // message.
        if (mode.compare(QLatin1String("truncate"), Qt::CaseInsensitive) != 0)
            throw AppError(kPassedOnErrorCode, QStringLiteral("prjTablora.Schema"),
                           QStringLiteral("The database %1 is in use by an older version of the program. "
                                          "Close it on this workstation and start again.")
                               .arg(name));
    }
}

namespace {
QString resourceText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(kPassedOnErrorCode, QStringLiteral("prjTablora.Schema"), QStringLiteral("Missing %1").arg(path));
    return QString::fromUtf8(f.readAll());
}
}  // namespace

namespace {
QStringList columnsOf(Database& db, const QString& schema, const QString& table) {
    QStringList names;
    Recordset rs = db.open(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {table, schema});
    for (; !rs.eof(); rs.MoveNext()) names << rs.text(QStringLiteral("name")).toLower();
    return names;
}

// How a database's file differs from its db/schema script: the columns the
// script gives its tables that the file lacks, as ALTER statements, and the
// tables and columns of the file the script does not know (a newer version's).
// The script is run into an empty in-memory database to read them.
struct ScriptDifference {
    // Ready to run, with the schema's name in each, for upgradeSchema().
    QStringList alters;
    // "DATABASE.table" or "DATABASE.table.column", for the message of refuseNewerSchema().
    QStringList unknown;
};

// Compares both ways: first the file's tables against the script's, then, for each table of the
// script that the file has, the columns of each against the other. Nothing is changed in the file;
// the caller decides what to do with the two lists.
ScriptDifference compareWithScript(Database& db, const QString& name, const QString& script) {
    const QString schema = name == databaseNames().first() ? QStringLiteral("main") : name;
    db.execute(QStringLiteral("ATTACH DATABASE ':memory:' AS schema_probe"));
    ScriptDifference difference;
    try {
        db.runScript(script, QStringLiteral("schema_probe"));
        // The filter leaves out SQLite's own tables, such as sqlite_sequence, which no script
        // declares and which would look unknown.
        Recordset tables = db.open(
            QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")
                .arg(schema));
        for (; !tables.eof(); tables.MoveNext()) {
            const QString table = tables.text(QStringLiteral("name"));
            if (columnsOf(db, QStringLiteral("schema_probe"), table).isEmpty())
                difference.unknown << name + u'.' + table;
        }
        tables = db.open(QStringLiteral("SELECT name FROM schema_probe.sqlite_master WHERE type = 'table'"));
        for (; !tables.eof(); tables.MoveNext()) {
            const QString table = tables.text(QStringLiteral("name"));
            const QStringList have = columnsOf(db, schema, table);
            if (have.isEmpty()) continue;  // a new table: the script creates it whole
            const QStringList known = columnsOf(db, QStringLiteral("schema_probe"), table);
            Recordset own = db.open(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {table, schema});
            for (; !own.eof(); own.MoveNext())
                if (!known.contains(own.text(QStringLiteral("name")).toLower()))
                    difference.unknown << name + u'.' + table + u'.' + own.text(QStringLiteral("name"));
            Recordset wanted = db.open(
                QStringLiteral("SELECT name, type, dflt_value FROM pragma_table_info(?, 'schema_probe')"), {table});
            for (; !wanted.eof(); wanted.MoveNext()) {
                const QString column = wanted.text(QStringLiteral("name"));
                if (have.contains(column.toLower())) continue;
                // Built from the name, type and default alone: a column Qty of type INTEGER with
                // default 0 missing from tbX in INVENTORY gives "ALTER TABLE main.tbX ADD COLUMN
                // Qty INTEGER DEFAULT 0".
                QString alter = QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3 %4")
                                    .arg(schema, table, column, wanted.text(QStringLiteral("type")));
                // dflt_value is the default as SQL text, a string with its quotes, so it goes into
                // the statement unquoted.
                const QString fallback = wanted.text(QStringLiteral("dflt_value"));
                if (!fallback.isEmpty()) alter += QStringLiteral(" DEFAULT ") + fallback;
                difference.alters << alter;
            }
        }
    } catch (...) {
        // Left attached, the probe would make the next ATTACH under the same name fail.
        db.execute(QStringLiteral("DETACH DATABASE schema_probe"));
        throw;
    }
    db.execute(QStringLiteral("DETACH DATABASE schema_probe"));
    return difference;
}

QString scriptOf(const QString& name) { return resourceText(QStringLiteral(":/db/schema/%1.sql").arg(name)); }

// "DATABASE.TABLE.COLUMN", upper-cased, to its declared width.
QHash<QString, int> declaredWidths() {
    static const QRegularExpression table(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Only VARCHAR(n) columns written one to a line are taken; others get no entry. In INVENTORY,
    // a line "ItemID VARCHAR(20)," below the line that creates tbInvMaster gives
    // INVENTORY.TBINVMASTER.ITEMID the width 20.
    static const QRegularExpression column(QStringLiteral("^\\s*(\\w+)\\s+VARCHAR\\((\\d+)\\)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QHash<QString, int> widths;
    for (const QString& database : databaseNames()) {
        // Starts empty for each database, so that a column is not counted to the last table of the
        // script before.
        QString current;
        for (const QString& line : scriptOf(database).split(u'\n')) {
            if (const auto m = table.match(line); m.hasMatch())
                current = database + u'.' + m.captured(1);
            else if (const auto c = column.match(line); c.hasMatch() && !current.isEmpty())
                widths.insert((current + u'.' + c.captured(1)).toUpper(), c.captured(2).toInt());
        }
    }
    return widths;
}
}  // namespace

namespace {
// Each table the server's script makes, with its columns, as the script writes them.
QMap<QString, QStringList> pharmacyTables() {
    static const QRegularExpression table(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+dbo\\.(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // A column line must be indented and its type written in capitals, as this pattern, unlike the
    // one above, minds case.
    static const QRegularExpression column(QStringLiteral("^\\s+(\\w+)\\s+[A-Z]+\\b"));
    QMap<QString, QStringList> tables;
    QString current;
    for (const QString& line : resourceText(QStringLiteral(":/db/server/PharmacyTables.sql")).split(u'\n')) {
        // A CREATE TABLE line opens a table and a line starting with ")" closes it, so indented
        // lines between two tables are not taken for columns.
        if (const auto m = table.match(line); m.hasMatch())
            current = m.captured(1);
        else if (line.trimmed().startsWith(u')'))
            current.clear();
        else if (const auto c = column.match(line);
                 c.hasMatch() && !current.isEmpty() && c.captured(1).compare(QLatin1String("CONSTRAINT")) != 0)
            tables[current] << c.captured(1);
    }
    return tables;
}
}  // namespace

// Lists what the server lacks of the script's tables, in table order; an embedded database gets
// its tables from the schema scripts instead, so the list is empty.
QStringList missingPharmacyTables(Database& db) {
    if (db.isEmbedded()) return {};
    static const QMap<QString, QStringList> wanted = pharmacyTables();
    QSet<QString> found;
    // The table names go out in parts, one bound value per name, and found gathers the answers of
    // all parts before anything is judged missing.
    inKeyParts(wanted.keys(), [&](const QStringList& part) {
        Recordset rs = db.open(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE "
                                              "TABLE_NAME IN (%1)")
                                   .arg(textKeys(part.size())),
                               QVariantList(part.cbegin(), part.cend()));
        // Names are joined as "table.column" in lower case, since the server may spell them
        // otherwise than the script.
        for (; !rs.eof(); rs.MoveNext())
            found << (rs.text(QStringLiteral("TABLE_NAME")).trimmed() + u'.' +
                      rs.text(QStringLiteral("COLUMN_NAME")).trimmed())
                         .toLower();
    });
    QStringList missing;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        QStringList columns;
        for (const QString& c : it.value())
            if (!found.contains((it.key() + u'.' + c).toLower())) columns << it.key() + u'.' + c;
        // If none of a table's columns were found, the table is named alone: of three columns, two
        // missing give two "table.column" entries, three missing give just "table". SQL Server
        // lists only columns the login may access, so a table closed to it counts as missing.
        missing << (columns.size() == it.value().size() ? QStringList{it.key()} : columns);
    }
    return missing;
}

// The declared width of a text column, without regard to case; 0 when the table or column is
// unknown or the column is not a VARCHAR(n).
int columnWidth(const QString& table, const QString& column) {
    // The scripts are parsed once, at the first call.
    static const QHash<QString, int> widths = declaredWidths();
    // "db..table" and "db.dbo.table" name their database first.
    const QStringList parts = table.split(u'.');
    // A name without dots belongs to INVENTORY. "BILLING..tbX" splits into BILLING, an empty part
    // and tbX, and only the first and last count.
    const QString database = parts.size() > 1 ? parts.first() : databaseNames().first();
    return widths.value((database + u'.' + parts.last() + u'.' + column).toUpper());
}

// A stamp of db/schema, kept in the INVENTORY file: a folder stamped otherwise was made by another version.
static int schemaStamp() {
    // The text of all scripts goes into one hash, so an edited comment line is enough to change
    // it. Seed 0 keeps the process's random hash seed out, and the mask clears the top bit, so the
    // value fits user_version, a signed 32-bit number, without a minus sign.
    QString all;
    for (const QString& name : databaseNames()) all += resourceText(QStringLiteral(":/db/schema/%1.sql").arg(name));
    return int(qHash(all, 0) & 0x7fffffff);
}

static void stampSchema(Database& db) {
    db.execute(QStringLiteral("PRAGMA main.user_version = %1").arg(schemaStamp()));
}

// Tells only equal from different, not older from newer; refuseNewerSchema() finds that out from
// the tables. A file never stamped reads 0, SQLite's default.
bool schemaIsCurrent(Database& db) {
    return db.scalar(QStringLiteral("PRAGMA main.user_version")).toInt() == schemaStamp();
}

// Belongs before upgradeSchema(), which looks only at what the file lacks and would put this
// version's stamp on the folder. All databases are compared before it throws, so the message names
// everything unknown at once.
void refuseNewerSchema(Database& db, const QString& folder) {
    QStringList unknown;
    for (const QString& name : databaseNames()) unknown += compareWithScript(db, name, scriptOf(name)).unknown;
    if (unknown.isEmpty()) return;
    throw AppError(kPassedOnErrorCode, QStringLiteral("prjTablora.Schema"),
                   QStringLiteral("The data folder %1 belongs to another version of Tablora: it holds %2, which this "
                                  "version does not know. The folder was left as it is; open it with the version "
                                  "that made it.")
                       .arg(QDir::toNativeSeparators(folder), unknown.join(QStringLiteral(", "))));
}

namespace {
QString databaseFile(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name + QStringLiteral(".db"));
}

// A file of zero bytes counts as none, as SQLite treats it as a new, empty database.
bool holdsSomething(const QString& file) {
    const QFileInfo info(file);
    return info.exists() && info.size() > 0;
}

// The text in why continues the sentence after the folder's name and brings its own full stop.
// Both go in with one arg() call, so a "%2" in a folder's name is not taken for a place to fill.
[[noreturn]] void refuseFolder(const QString& folder, const QString& why) {
    throw AppError(kPassedOnErrorCode, QStringLiteral("prjTablora.Schema"),
                   QStringLiteral("The data folder %1 %2 Nothing was made or changed in it; choose the folder that "
                                  "holds all of Tablora's database files, or an empty folder for a new database.")
                       .arg(QDir::toNativeSeparators(folder), why));
}
}  // namespace

namespace {
QString openingLockName() { return QStringLiteral("opening.lock"); }
}  // namespace

QString openingLock(const QString& folder) { return QDir(folder).filePath(openingLockName()); }

namespace {
// Tablora's files in a data folder: the databases with their journals (a commit
// across files writes a super-journal beside INVENTORY.db), the WAL files of
// earlier versions, and the opening lock.
QStringList dataFolderFiles() {
    // Used as name filters, so the super-journal, whose name ends differently each time, is
    // matched by a wildcard. A new kind of file in the folder has to be added here to be covered
    // by the link check and by makeDataFolderPrivate().
    QStringList names{openingLockName(), databaseNames().first() + QStringLiteral(".db-mj*")};
    for (const QString& name : databaseNames())
        for (const char* ending : {"", "-journal", "-wal", "-shm"})
            names << name + QStringLiteral(".db") + QLatin1String(ending);
    return names;
}

// Here reason is a whole sentence that opens the message, unlike the one refuseFolder() takes.
[[noreturn]] void refuseFolderOfAnother(const QString& reason) {
    throw AppError(kPassedOnErrorCode, QStringLiteral("prjTablora.Schema"),
                   reason + QStringLiteral(" Nothing was opened in it; choose a data folder of your own."));
}
}  // namespace

// Checks the folder first and its files second, and stops at the first link in name order. It has
// to run before the lock or a database is opened, as opening would already follow the link.
void refuseUnusableDataFolder(const QString& folder) {
    QString reason;
    if (!mayUseFolder(folder, &reason)) refuseFolderOfAnother(reason);
    // The engine would open a database or a journal through a link, and the opening lock would read one: the folder
    // itself may be a link (it is followed to the folder it names), its files may not.
    const QDir dir(folder);
    // System and Hidden are asked for as well, because Qt lists a link whose target is gone only
    // with System.
    for (const QString& name : dir.entryList(dataFolderFiles(), QDir::Files | QDir::System | QDir::Hidden, QDir::Name))
        if (isSymbolicLink(dir.filePath(name)))
            refuseFolder(folder, QStringLiteral("holds %1, a symbolic link in the place of a file of Tablora's: it was "
                                                "left as it is. Remove the link.")
                                     .arg(QDir::toNativeSeparators(dir.filePath(name))));
}

// The message says that nothing was opened, so this too comes before the databases are opened.
void makeDataFolderPrivate(const QString& folder) {
    QString reason;
    if (!makePrivateFolder(folder, dataFolderFiles(), &reason)) refuseFolderOfAnother(reason);
}

// Works from the files alone and must run before the connection is opened, which could itself
// create INVENTORY.db. A filled INVENTORY.db passes, and so does a folder where all files are
// absent or empty; an empty INVENTORY.db beside a filled BILLING.db is refused.
void refuseFolderWithoutInventory(const QString& folder) {
    if (holdsSomething(databaseFile(folder, databaseNames().first()))) return;
    QStringList held;
    for (const QString& name : databaseNames().mid(1))
        if (holdsSomething(databaseFile(folder, name))) held << name + QStringLiteral(".db");
    if (held.isEmpty()) return;
    refuseFolder(
        folder,
        QStringLiteral("holds %1 but its INVENTORY.db is missing or empty.").arg(held.join(QStringLiteral(", "))));
}

namespace {
// Tables every version of this program made in INVENTORY, which another program's file is unlikely to hold together.
bool holdsOwnTables(Database& db) {
    const QString own = QStringLiteral(
        "SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name IN ('tbInvMaster', 'tbInvStockCard', "
        "'tbPharmaChargePrint', 'tbPharmaSwitch', 'tbPharmaUserSettings')");
    // All five must be there; a name added to the list above needs this number raised with it.
    return db.scalar(own).toInt() == 5;
}
}  // namespace

// Needs db open on this same folder, as the size is read from the file and the tables through the
// connection. It belongs before createSchema() and upgradeSchema(), whose scripts would add their
// tables to the other program's file.
void refuseForeignInventory(Database& db, const QString& folder) {
    // Only a file that is absent or empty is new: one that holds anything else, tables or not, is kept.
    if (!holdsSomething(databaseFile(folder, databaseNames().first())) || holdsOwnTables(db)) return;
    refuseFolder(folder, QStringLiteral("holds an INVENTORY.db that is not a Tablora database."));
}

// Brings older files up to the scripts by adding only; no column or table is dropped. The
// comparisons, which attach and detach the probe, are finished for all databases before the unit
// of work begins.
void upgradeSchema(Database& db) {
    QStringList alters;
    for (const QString& name : databaseNames()) alters += compareWithScript(db, name, scriptOf(name)).alters;
    UnitOfWork work(db);
    // Columns come before the scripts, since an index a script makes on a new column needs the
    // column to exist. The scripts then create the missing tables and, through IF NOT EXISTS, pass
    // over the present ones.
    for (const QString& alter : alters) db.execute(alter);
    for (const QString& name : databaseNames())
        db.runScript(resourceText(QStringLiteral(":/db/schema/%1.sql").arg(name)), name);
    work.commit();
    stampSchema(db);
}

// The day the demo data is moved to: TABLORA_DEMO_DAY in the form yyyy-MM-dd, or today when it is
// unset or not a valid date.
QDate demoDay() {
    const QDate named = QDate::fromString(qEnvironmentVariable("TABLORA_DEMO_DAY"), Qt::ISODate);
    return named.isValid() ? named : QDate::currentDate();
}

// Moves the dates in a script by a number of days, each kept in its own form: with 3 days,
// '2001-02-28 08:00' becomes '2001-03-03 08:00' and '02/28/2001' becomes '03/03/2001'.
QString shiftDemoDates(const QString& script, qint64 days) {
    if (days == 0) return script;
    // Only a date right after an opening quote is matched; the quote stays outside the capture,
    // and a time behind the date is left untouched.
    static const QRegularExpression date(QStringLiteral("'(\\d{4}-\\d{2}-\\d{2}|\\d{2}/\\d{2}/\\d{4})"));
    QString shifted;
    qsizetype from = 0;
    for (auto it = date.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString text = m.captured(1);
        const QString format = text.contains(u'/') ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("yyyy-MM-dd");
        const QDate day = QDate::fromString(text, format);
        // Copies the text since the last date unchanged; from then moves behind this one, and the
        // rest of the script is added after the loop.
        shifted += script.mid(from, m.capturedStart(1) - from);
        // Digits that form no real day, such as month 13, stay as written.
        shifted += day.isValid() ? day.addDays(days).toString(format) : text;
        from = m.capturedEnd(1);
    }
    return shifted + script.mid(from);
}

// Makes the tables of all databases before any demo rows go in, all in one unit of work. A missing
// schema script throws, while a database without a demo script is simply passed over.
void createSchema(Database& db, bool withDemoData) {
    UnitOfWork work(db);
    for (const QString& name : databaseNames())
        db.runScript(resourceText(QStringLiteral(":/db/schema/%1.sql").arg(name)), name);
    if (withDemoData) {
        // One shift serves all scripts, so the intervals between dates hold across the databases;
        // it is negative when the demo day lies before kDemoWrittenOn.
        const qint64 days = kDemoWrittenOn.daysTo(demoDay());
        for (const QString& name : databaseNames()) {
            const QString path = QStringLiteral(":/db/demo/%1.sql").arg(name);
            if (QFile::exists(path)) db.runScript(shiftDemoDates(resourceText(path), days));
        }
    }
    work.commit();
    stampSchema(db);
}

}  // namespace tablora
