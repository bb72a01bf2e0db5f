/*
 * Holds the program's SQL against the rules of the hospital's server, so that a statement which
 * runs on the embedded SQLite but which the server would refuse is found by a test. Statements
 * come from a table of sample forms, from helper functions, from the scripts under db/, from the
 * report templates and from what the other tests sent; they go as SentText to serverFormFaults(),
 * whose answer lines up with its input by index. Further tests turn statements into rights such as
 * SELECT INVENTORY.TBINVSTOCKCARD and compare them with what the DBA's script grants and the
 * README names. Scripts and README are read with regular expressions, so their layout matters
 * here. The last two tests need the statements other test processes left, and skip without them.
 */
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/ProcedureRegistry.h"
#include "database/Schema.h"
#include "platform/AppError.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportTemplate.h"
#include "support/Fixture.h"
#include "support/ServerForm.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

using namespace tablora;
using namespace tablora::test;

namespace {

// Forms SQLite takes and the hospital's server refuses or reads otherwise,
// each with the fault the check names; and forms the server takes (no fault).
struct Form {
    // The test row's tag and also the key faultsOfForm() looks the faults up by, so it has to be
    // unique in the table: of two forms with one name, the later one's faults would replace the
    // earlier one's.
    const char* name;
    const char* sql;
    // The beginning of the fault expected, not its whole text; a found fault may go on after it.
    // Empty means that no fault at all may be found, which is how the table also guards against a
    // check that is too strict.
    const char* fault;
    // Defaults to no values, so a row can stop after its fault. A row that gives them needs one
    // for each ? in its text, in order, since a width is checked by pairing a value with the
    // column or parameter it goes to.
    QVariantList values = {};  // what was sent, where the fault is in a value
};
// Rows come in pairs where a rule has a limit: the refused form and a near one that passes. For
// instance 31 characters for tbPharmaChargePrint.SCPWDID are a fault (at most 30), while 30 are
// accepted in "texts that fit". A new rule should get both kinds, because a row with a fault
// cannot show that the rule leaves good statements alone.
const QList<Form>& forms() {
    // Built once and handed out by reference, so the index of a form is the same in each call;
    // faultsOfForm() relies on that when it pairs forms()[i] with the i-th answer. The date rows
    // show how fine a rule can be: DCRDate IS NULL passes when 1 January 1900 is asked beside it
    // as CONVERT(DATETIME, '19000101', 112), but not when that date is written as a plain text or
    // belongs to another column.
    static const QList<Form> list{
        {"pragma_table_info", "SELECT 1 FROM pragma_table_info(?) WHERE name = ?", "a function in FROM"},
        {"column set to itself", "UPDATE t SET b = 2, a = a WHERE c = ?", "a column set to itself"},
        {"time()", "SELECT time()", "unknown function time()"},
        {"IS a value", "SELECT a FROM t WHERE x IS 'PH'", "IS with a value other than NULL"},
        {"row values", "SELECT a FROM t WHERE (a, b) IN (SELECT a, b FROM u)", "a row value (a, b) IN"},
        {"COLLATE NOCASE", "SELECT a FROM t ORDER BY a COLLATE NOCASE", "COLLATE"},
        {"NULLS LAST", "SELECT a FROM t ORDER BY a NULLS LAST", "not T-SQL"},
        {"NOTNULL", "SELECT a FROM t WHERE a NOTNULL", "not T-SQL"},
        {"UPDATE OR IGNORE", "UPDATE OR IGNORE t SET a = 1", "not T-SQL"},
        {"MAX of two", "SELECT MAX(a, b) FROM t", "MAX() with 2 arguments"},
        {"ROUND of one", "SELECT ROUND(a) FROM t", "ROUND() with 1 argument"},
        {"SUBSTRING of two", "SELECT SUBSTRING(a, 3) FROM t", "SUBSTRING() with 2 arguments"},
        {"comparison as a value", "SELECT SUM(q > 0) FROM t", "a comparison used as a value"},
        {"value as a condition", "SELECT a FROM t WHERE VATExempt", "a value used as a condition"},
        {"SELECT EXISTS", "SELECT EXISTS(SELECT 1 FROM t)", "a comparison used as a value"},
        {"ORDER BY in a derived table", "SELECT x.a FROM (SELECT a FROM t ORDER BY a) x",
         "ORDER BY in a derived table or sub-query without TOP"},
        {"derived table without a name", "SELECT a FROM (SELECT a FROM t)", "a derived table without a name"},
        {"column neither grouped nor aggregated", "SELECT a, b, COUNT(*) FROM t GROUP BY a",
         "a column neither grouped nor aggregated"},
        {"GROUP BY an alias", "SELECT LEFT(a, 1) AS k, COUNT(*) FROM t GROUP BY k", "GROUP BY an alias"},
        {"CASE of text and numbers", "SELECT CASE WHEN a = 1 THEN 'x' ELSE 0 END FROM t", "a CASE of text and numbers"},
        {"CASE of a text column and a number",
         "SELECT CASE WHEN PatientClass = 'C' THEN AcctNum ELSE 0 END FROM tbInvStockCard",
         "a CASE of text and numbers"},
        {"quoted date part", "SELECT DATEADD('day', 1, TransDate) FROM tbInvStockCard",
         "a quoted date part in DATEADD()"},
        {"aggregate of a sub-query", "SELECT SUM((SELECT COUNT(*) FROM u)) FROM t",
         "an aggregate of a sub-query or an aggregate"},
        {"DISTINCT ordered outside its list", "SELECT DISTINCT a FROM t ORDER BY b",
         "ORDER BY outside the select list of SELECT DISTINCT"},
        {"UPDATE t AS s", "UPDATE t AS s SET a = 1 WHERE s.b = 2", "an alias on the table UPDATE names"},
        {"DELETE FROM t AS s", "DELETE FROM t AS s WHERE s.b = 2", "an alias on the table DELETE FROM names"},
        {"number compared with a word", "SELECT ItemID FROM tbInvStockCard WHERE Quantity = 'ALL'",
         "a number compared with a word"},
        {"word in a number's list", "SELECT ItemID FROM tbInvStockCard WHERE Quantity IN (1, 'ONE')",
         "a number compared with a word"},
        {"ISNULL of a number with a word", "SELECT ISNULL(Quantity, 'NONE') FROM tbInvStockCard",
         "a number replaced by a word in ISNULL()"},
        {"alias in WHERE", "SELECT a + 1 AS lineSum FROM t WHERE lineSum > 2", "a select-list alias used in WHERE"},
        {"ROW_NUMBER without order", "SELECT ROW_NUMBER() OVER () AS n, a FROM t",
         "ROW_NUMBER() without ORDER BY in OVER"},
        {"JOIN USING", "SELECT a FROM t JOIN u USING (a)", "JOIN ... USING"},
        {"rowid", "SELECT rowid, a FROM t", "rowid"},
        {"WITH RECURSIVE",
         "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 3) SELECT n FROM r",
         "WITH RECURSIVE"},
        {"blob literal", "SELECT x'41' FROM t", "a blob literal"},
        {"ORDER BY neither grouped nor aggregated", "SELECT a, COUNT(*) FROM t GROUP BY a ORDER BY b",
         "ORDER BY a column neither grouped nor aggregated"},
        {"BEGIN IMMEDIATE", "BEGIN IMMEDIATE", "BEGIN IMMEDIATE"},
        {"LIMIT", "SELECT a FROM t ORDER BY a LIMIT 1", "LIMIT"},
        // The suite's other modules write 1 January 1900 for a date left unset.
        {"a discharge date NULL alone", "SELECT IDNum FROM PATIENT_DATA..tbPatient p WHERE p.DCRDate IS NULL",
         "a date compared with NULL alone: p.DCRDATE"},
        {"a date set by NOT NULL alone", "SELECT IDNum FROM t WHERE a = ? AND ClearanceDate IS NOT NULL",
         "a date compared with NULL alone: CLEARANCEDATE"},
        {"a date blanked to an empty text", "SELECT IDNum FROM t WHERE ISNULL(n.ClearDate, '') = '' AND a = 1",
         "a date compared with NULL alone: n.CLEARDATE"},
        {"a date in a CASE, NULL alone", "SELECT CASE WHEN dcrdate IS NULL THEN 1 ELSE 0 END FROM t",
         "a date compared with NULL alone: DCRDATE"},
        {"1 January 1900 as a text beside NULL",
         "SELECT IDNum FROM t WHERE a = 1 AND (DCRDate IS NULL OR DCRDate = '1900-01-01')",
         "a date compared with NULL alone: DCRDATE"},
        {"the empty date read through functions",
         "SELECT IDNum FROM t WHERE (p.DCRDate IS NULL OR LTRIM(RTRIM(p.DCRDate)) = '' OR "
         "CONVERT(VARCHAR(10), p.DCRDate, 120) = '1900-01-01' OR LTRIM(p.DCRDate) LIKE '1/1/1900%')",
         "a date read for none through a function, which no index answers: p.DCRDATE"},
        {"the empty date of another column beside NULL",
         "SELECT IDNum FROM t WHERE (DCRDate IS NULL OR ClearDate = CONVERT(DATETIME, '19000101', 112))",
         "a date compared with NULL alone: DCRDATE"},
        {"the empty date beside NULL",
         "SELECT IDNum FROM t WHERE a = 1 AND (DCRDate IS NULL OR DCRDate = CONVERT(DATETIME, '19000101', 112))", ""},
        {"the empty date in a term of its own asking the same else",
         "DELETE FROM t WHERE (a = ? AND DCRDate >= ?) OR (a = ? AND DCRDate IS NULL) OR (a = ? AND DCRDate = "
         "CONVERT(DATETIME, '19000101', 112))",
         ""},
        {"the empty date in a term of its own asking other else",
         "DELETE FROM t WHERE (a = ? AND DCRDate IS NULL) OR (a = 2 AND DCRDate = CONVERT(DATETIME, '19000101', "
         "112))",
         "a date compared with NULL alone: DCRDATE"},
        {"other columns NULL alone", "SELECT a FROM t WHERE StockCardID IS NULL OR ORNumber IS NOT NULL", ""},
        {"server form",
         "SELECT TOP 1 ISNULL(a, '') AS [A], CONCAT(b, ', ', c), LTRIM(RTRIM(d)), LEN(e), RIGHT(f, 1), "
         "CONVERT(VARCHAR(10), g, 120), TRY_CONVERT(DECIMAL(18, 2), h) FROM PATIENT_DATA..t WHERE h = ?",
         ""},
        {"grouped",
         "SELECT k.a, SUM(CASE WHEN k.b = 'I' THEN 1 ELSE -1 END * k.q) AS n FROM (SELECT a, b, q FROM t) k "
         "GROUP BY k.a HAVING COUNT(*) > 1 ORDER BY k.a",
         ""},
        {"delete without FROM", "DELETE t WHERE a = ? AND NOT EXISTS (SELECT 1 FROM u WHERE u.a = t.a)", ""},
        {"what the new rules let through",
         "SELECT DISTINCT s.ItemID AS Item, COUNT(*) OVER (PARTITION BY s.ItemID) AS n, "
         "ROW_NUMBER() OVER (ORDER BY s.ItemID) AS r, DATEADD(day, 1, MAX(s.TransDate)) AS d, "
         "ISNULL(s.Quantity, 0) AS q, ISNULL(s.Quantity, '') AS e FROM tbInvStockCard s "
         "WHERE s.Quantity IN (1, '2') AND s.RefNum = 'ALL' GROUP BY s.ItemID, s.Quantity ORDER BY Item, s.ItemID",
         ""},
        {"grouped and ordered by an aggregate", "SELECT a, COUNT(*) AS n FROM t GROUP BY a ORDER BY n DESC, a", ""},
        {"update through a FROM alias", "UPDATE s SET a = 1 FROM t s WHERE s.b = 2", ""},
        {"positional call", "EXEC PATIENT_DATA..sp_X ?, ?", ""},
        // Text is bound as NVARCHAR: a held read or a write compares a VARCHAR key in its own type.
        {"a held text key bound bare", "SELECT OnHand FROM tbInvent WITH (UPDLOCK, HOLDLOCK, ROWLOCK) WHERE ItemID = ?",
         "a text key compared with a bound value not cast AS VARCHAR"},
        {"a written text key list bound bare",
         "UPDATE tbInvStockCard SET VerifyID = ? WHERE RefNum = CAST(? AS VARCHAR(100)) AND ItemID IN (?, ?)",
         "a text key compared with a bound value not cast AS VARCHAR"},
        {"text keys in their type",
         "UPDATE tbInvStockCard SET VerifyID = ? WHERE RefNum = CAST(? AS VARCHAR(100)) AND ItemID IN "
         "(CAST(? AS VARCHAR(100))) AND StockCardID IN (?, ?)",
         ""},
        {"a plain read's key bound bare", "SELECT OnHand FROM tbInvent WHERE ItemID = ?",
         "a text key compared with a bound value not cast AS VARCHAR"},
        {"a page after a name bound bare",
         "SELECT TOP 201 A.ItemID FROM tbInvMaster A WHERE A.ItemStatus = 0 AND ((ISNULL(A.ItemName, '') > ?) OR "
         "(ISNULL(A.ItemName, '') = ? AND A.ItemID > ?)) ORDER BY ISNULL(A.ItemName, ''), A.ItemID",
         "a text key compared with a bound value not cast AS VARCHAR"},
        {"a counter's guard bound bare",
         "INSERT INTO tbPharmaChargeSlipCounter (Kind, PatientKey, LastNumber) SELECT ?, ?, 2 WHERE NOT EXISTS "
         "(SELECT 1 FROM tbPharmaChargeSlipCounter WHERE Kind = ? AND PatientKey = ?)",
         "a text key compared with a bound value not cast AS VARCHAR"},
        {"a trimmed key bound bare",
         "DELETE FROM tbPharmaCommunication WHERE LTRIM(RTRIM(CreditMemo)) = ? AND IDNum = CAST(? AS VARCHAR(255))",
         "a text key compared with a bound value not cast AS VARCHAR"},
        {"a search bound bare", "SELECT ItemID FROM tbInvMaster WHERE ItemName LIKE ?",
         "a text key compared with a bound value not cast AS VARCHAR"},
        {"a search made of a bound text", "SELECT ItemID FROM tbInvMaster WHERE ItemName LIKE CONCAT(?, '%')",
         "a text key compared with a bound value not cast AS VARCHAR"},
        {"a range of names bound bare", "SELECT ItemID FROM tbInvMaster WHERE ItemName BETWEEN ? AND 'Z'",
         "a text key compared with a bound value not cast AS VARCHAR"},
        {"a key in a CASE bound bare", "SELECT CASE LocationID WHEN ? THEN 1 ELSE 0 END FROM tbInvent",
         "a text key compared with a bound value not cast AS VARCHAR"},
        {"a join's key bound bare",
         "SELECT m.ItemName FROM tbInvMaster m INNER JOIN tbInvent i ON i.ItemID = m.ItemID AND i.LocationID <> ?",
         "a text key compared with a bound value not cast AS VARCHAR"},
        {"keys, pages and searches in their type",
         "SELECT TOP 201 A.ItemID FROM tbInvMaster A INNER JOIN tbInvent I ON I.ItemID = A.ItemID "
         "WHERE I.LocationID = CAST(? AS VARCHAR(255)) AND A.ItemName LIKE CAST(? AS VARCHAR(255)) AND I.OnHand > ? "
         "AND (ISNULL(A.ItemName, '') > CAST(? AS VARCHAR(255)) OR A.ItemID IN (SELECT ItemID FROM tbInvStockCard "
         "WHERE TransDate >= ? AND LTRIM(RTRIM(RefNum)) = CAST(? AS VARCHAR(255)))) "
         "ORDER BY ISNULL(A.ItemName, ''), A.ItemID",
         ""},
        {"the catalogue's names are the driver's type",
         "SELECT pr.name AS procedure_name FROM BILLING.sys.procedures pr WHERE pr.name IN (?, ?)", ""},
        // The server refuses a text beyond its column, cuts one beyond a procedure's parameter and keeps
        // only code page 1252: the values a statement was sent are compared with the widths.
        {"a text beyond its column",
         "INSERT INTO tbPharmaChargePrint (UserID, SCPWDID) VALUES (?, ?)",
         "a text of 31 characters for tbPharmaChargePrint.SCPWDID (at most 30)",
         {"1001", QString(31, u'9')}},
        {"a text beyond its column in an update",
         "UPDATE BILLING..tbCashAssessment SET Name = ? WHERE RefNum = CAST(? AS VARCHAR(255))",
         "a text of 151 characters for tbCashAssessment.Name (at most 150)",
         {QString(151, u'N'), "PH1"}},
        {"a text beyond its procedure's parameter",
         "EXEC Pharma_AppendCharge @strUserID = ?, @SCNumber = ?",
         "a text of 21 characters for Pharma_AppendCharge @SCNumber (at most 20)",
         {"1001", QString(21, u'5')}},
        {"a text beyond a parameter given by position",
         "EXEC Pharma_DeleteCashPrint ?",
         "a text of 11 characters for Pharma_DeleteCashPrint @strUserID (at most 10)",
         {QString(11, u'1')}},
        {"a character outside code page 1252",
         "INSERT INTO tbPharmaCashPrint (UserID, CashName) SELECT ?, ?",
         "a character outside code page 1252 for tbPharmaCashPrint.CashName",
         {"1001", QString::fromUtf8("JUAN \xF0\x9F\x98\x80")}},
        {"texts that fit",
         "INSERT INTO tbPharmaChargePrint (UserID, SCPWDID, Description) VALUES (?, ?, ?)",
         "",
         {"1001", QString(30, u'9'),
          QString::fromUtf8("CAF\xC3\x89 \xE2\x82\xAC 5 \xE2\x80\x94 \xE2\x80\x9CSTAT\xE2\x80\x9D")}},
        {"a unit of work's batches", "SET LOCK_TIMEOUT 30000; BEGIN TRANSACTION", ""},
        {"a unit of work's rollback", "IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION; SET LOCK_TIMEOUT 2000", ""},
        {"the number batch",
         "DECLARE @IdNum varchar(10); SET @IdNum = ''; EXEC Patient_Data..sp_aopd_GetNewOPDID @IdNum = @IdNum "
         "OUTPUT; SELECT @IdNum AS IdNum",
         ""},
        // The DBA's script grants the login's role its rights, object by object.
        {"a role and its grants",
         "USE BILLING; IF DATABASE_PRINCIPAL_ID(N'TabloraPharmacy') IS NULL CREATE ROLE TabloraPharmacy; "
         "GRANT SELECT, UPDATE ON dbo.tbCashAssessment TO TabloraPharmacy; "
         "GRANT EXECUTE ON dbo.sp_PARS_SaveCharges_Discount TO TabloraPharmacy",
         ""},
        {"a grant on a table of another database",
         "USE STATION; GRANT SELECT ON dbo.tbCashAssessment TO TabloraPharmacy",
         "a grant on STATION.tbCashAssessment, which the schema and the procedures do not know"},
        {"EXECUTE on a table", "GRANT EXECUTE ON dbo.tbInvMaster TO TabloraPharmacy",
         "EXECUTE on the table tbInvMaster"},
        {"a table right on a procedure", "GRANT SELECT ON dbo.Drug_AddStockCard TO TabloraPharmacy",
         "SELECT on the procedure Drug_AddStockCard"},
    };
    return list;
}

// What the check finds in each form, asked once for the whole table.
QStringList faultsOfForm(const QString& name) {
    // Kept between test rows: the first row to ask fills it for all forms, and later rows only
    // look up. That turns one check per row into a single check of the whole table.
    static QHash<QString, QStringList> found;
    if (found.isEmpty()) {
        QList<SentText> all;
        // Appended in the table's order, because the answers carry no name and are matched to
        // their forms by position alone.
        for (const Form& f : forms()) all << sentText(QString::fromUtf8(f.sql), f.values);
        const QList<QStringList> faults = serverFormFaults(all);
        for (qsizetype i = 0; i < all.size(); ++i) found.insert(QString::fromUtf8(forms()[i].name), faults[i]);
    }
    // The names asked for come from the same table that filled the hash, so the look-up finds its
    // entry. An unknown name would give an empty list, which reads the same as a form without
    // faults.
    return found.value(name);
}

// The faults of each statement, named with it.
QStringList faultsNamed(const QList<SentText>& statements, const QStringList& names) {
    // The two lists run side by side: names[i] belongs to statements[i], so names must be at least
    // as long as statements. Statements without a fault add nothing, and an empty result therefore
    // means that all of them passed.
    const QList<QStringList> faults = serverFormFaults(statements);
    QStringList named;
    for (qsizetype i = 0; i < statements.size(); ++i)
        if (!faults[i].isEmpty()) named << names[i] + QStringLiteral(": ") + faults[i].join(QStringLiteral(", "));
    // Sorted by name, so that a failure's message reads the same whatever order the statements
    // were gathered in.
    named.sort();
    return named;
}

// For texts that have no sent values to go with them, such as scripts and report queries. With no
// values there are no widths or characters to compare, so what gets checked is the form of the
// text.
QStringList faultsNamed(const QStringList& statements, const QStringList& names) {
    QList<SentText> sent;
    for (const QString& sql : statements) sent.append({sql, {}, {}});
    return faultsNamed(sent, names);
}

// The tables a script creates, each with its columns (a text's with its width, a date's with its type) and
// its indexes' names.
QMap<QString, QStringList> tablesOf(const QString& script) {
    // The body is taken up to the first line that begins with ");", and the match is lazy, so one
    // table's body does not run on into the next. The brackets of a VARCHAR(30) inside the body do
    // not end it, since they do not stand at the start of a line. A script that closes a table on
    // the line of its last column would not be split rightly.
    static const QRegularExpression table(
        QStringLiteral("CREATE TABLE (?:IF NOT EXISTS )?(?:dbo\\.)?(\\w+) \\((.*?)\\n\\s*\\);"),
        QRegularExpression::DotMatchesEverythingOption);
    // Takes the first word of a line and, if one follows, its VARCHAR(n) or DATETIME. A line
    // "SCPWDID VARCHAR(30) NOT NULL," gives SCPWDID and VARCHAR(30); a column of another type
    // gives its name alone, so a difference between two number types is not seen. The look-ahead
    // passes over lines such as PRIMARY KEY (...), whose second word is KEY.
    static const QRegularExpression column(QStringLiteral("^\\s*(\\w+) (?!KEY)(VARCHAR\\(\\d+\\)|DATETIME)?"),
                                           QRegularExpression::MultilineOption);
    // UNIQUE is matched so that such an index is not missed, but it is not kept: two scripts that
    // differ in that word alone compare as equal.
    static const QRegularExpression index(
        QStringLiteral("CREATE (?:UNIQUE )?INDEX (?:IF NOT EXISTS )?(\\w+) ON (?:dbo\\.)?(\\w+)"));
    QMap<QString, QStringList> tables;
    for (auto t = table.globalMatch(script); t.hasNext();) {
        const auto m = t.next();
        // The entry is made by the look-up itself, so a table stands in the map even if no column
        // of it is recognised. The reference stays good through the inner loop, which adds to this
        // list and not to the map.
        QStringList& what = tables[m.captured(1)];
        for (auto c = column.globalMatch(m.captured(2)); c.hasNext();) {
            const auto found = c.next();
            const QString name = found.captured(1);
            // A named constraint begins its line with CONSTRAINT followed by a name, which the
            // column pattern takes for a column. It is dropped here, or the constraint would be
            // listed among the columns.
            if (name != QLatin1String("CONSTRAINT") && name != QLatin1String("PRIMARY"))
                what << (name + u' ' + found.captured(2)).trimmed();
        }
    }
    // Indexes are gathered after all the tables, so their names follow the columns in each list;
    // the lists are later compared in order. An index on a table the script does not create is
    // left out, and contains() is asked first because the look-up with [] would add an empty table
    // to the map.
    for (auto i = index.globalMatch(script); i.hasNext();) {
        const auto m = i.next();
        if (tables.contains(m.captured(2))) tables[m.captured(2)] << QStringLiteral("index ") + m.captured(1);
    }
    return tables;
}

// A file that cannot be opened gives an empty text, the same as an empty file. A caller has to
// test for that itself, or its loops over matches run zero times and find nothing to object to.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Each index a script makes, "database.table name (columns)", its database the one it was made in.
QStringList indexesOf(const QString& script, const QString& database = QString()) {
    // One pattern for both kinds of statement, so that they are met in the order of the script: a
    // USE applies to the indexes after it, up to the next USE. Group 1 is filled by a USE alone,
    // which is how the loop tells the two apart. CREATE UNIQUE INDEX does not match.
    static const QRegularExpression statement(
        QStringLiteral(R"(USE (\w+);|CREATE INDEX (?:IF NOT EXISTS )?(\w+) ON (?:dbo\.)?(\w+)\s*\(([^)]*)\))"));
    QStringList indexes;
    // Starts as the caller's database, for a script that has no USE line before its indexes. A
    // script that begins with USE needs no argument.
    QString in = database;
    for (auto it = statement.globalMatch(script); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            in = m.captured(1);
            // A USE makes no index; it has just changed the database that the next ones are listed
            // under.
            continue;
        }
        QStringList columns;
        // Line breaks and extra spaces in the column list are evened out, so that two scripts laid
        // out differently still give the same text. The order of the columns is kept, because it
        // is part of what an index is.
        for (const QString& c : m.captured(4).split(u',')) columns << c.simplified();
        // An example of the result: "INVENTORY.tbInvStockCard ixInvStockCard_TransDate
        // (TransDate)". Case is kept as written, so both scripts must spell the names alike to
        // compare as equal.
        indexes << QStringLiteral("%1.%2 %3 (%4)")
                       .arg(in, m.captured(3), m.captured(2), columns.join(QStringLiteral(", ")));
    }
    return indexes;
}

// EXECUTE on every procedure and function the program calls, in the database that keeps it.
QStringList callsOfTheProgram() {
    // The registry keeps the procedures called without a database under an empty name. The loop
    // therefore asks for that one beside the named databases, and writes those procedures under
    // the first of databaseNames(). Names are put in capitals to match the form rightsNeeded()
    // gives.
    QStringList rights;
    const ProcedureRegistry& registry = ProcedureRegistry::instance();
    for (const QString& database : QStringList{QString()} + databaseNames())
        for (const QString& name : registry.namesIn(database))
            rights << QStringLiteral("EXECUTE %1.%2")
                          .arg(database.isEmpty() ? databaseNames().first() : database.toUpper(), name.toUpper());
    return rights;
}

// Every report template's query or procedure call as the engine sends it, its file's name beside it.
QPair<QStringList, QStringList> templateStatements(QStringList* faults = nullptr) {
    // These two lists must stay equally long, since faultsNamed() pairs them by index. A template
    // enters both or neither: when building its text throws, nothing is appended to queries and
    // the loop goes on before the name would be added.
    QStringList queries;
    QStringList names;
    const QDir folder(reportsFolder());
    for (const QString& file : folder.entryList({QStringLiteral("*.rpt")}, QDir::Files)) {
        const ReportTemplate t = loadReportTemplate(folder.filePath(file));
        // The tables' places go along to boundQuery() because a bound text has to be written in
        // its column's type, and the column's table tells that type.
        QStringList locations;
        for (const TableDef& table : t.tables) locations << table.location;
        QStringList arguments;
        for (const auto& [argument, field] : t.procedureArgs) arguments << argument;
        try {
            // The result is dropped on purpose: the call is made for its exception, which tells
            // that the dialect cannot rewrite this query for the embedded files. Such a template
            // is still carried on to the server's check, so one file may be named for both
            // reasons.
            toSqlite(t.query);
        } catch (const AppError& e) {
            // A caller that passes no list wants the statements alone and is told of no failure;
            // everyTemplatesQueryIsInTheServersForm() passes one and reports them.
            if (faults) *faults << file + QStringLiteral(": ") + e.description();
        }
        // A template with neither a query nor a procedure sends nothing, so there is no text to
        // check.
        if (t.query.isEmpty() && t.procedure.isEmpty()) continue;
        try {
            // As sent: each @name a bound value, a text one in its column's type.
            queries << (t.procedure.isEmpty() ? boundQuery(t, locations)
                                              : execStatement(t.procedure, arguments, int(arguments.size())));
        } catch (const AppError& e) {
            if (faults) *faults << file + QStringLiteral(": ") + e.description();
            // Without this the name below would be added with no statement beside it, and each
            // later fault would be reported under the wrong file.
            continue;
        }
        names << file;
    }
    return {queries, names};
}

}  // namespace

// Every statement Tablora sends, and every report template's query, is
// written for the hospital's server; the embedded dialect rewrites it.
class ServerForm : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before the method of the same name without _data, which then runs once
    // for each row. Each row plants one SQLite form in an otherwise plain statement, so the
    // expected list has a single entry or none.
    void sqliteOnlyFormsAreFound_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("form");  // empty: in the server's form
        QTest::newRow("ifnull") << "SELECT IFNULL(a, 0) FROM t"
                                << "IFNULL";
        QTest::newRow("pipes") << "SELECT a || b FROM t"
                               << "||";
        QTest::newRow("limit") << "SELECT a FROM t ORDER BY a LIMIT 1"
                               << "LIMIT";
        QTest::newRow("returning") << "INSERT INTO t (a) VALUES (?) RETURNING id"
                                   << "RETURNING";
        QTest::newRow("substr") << "SELECT substr(a, 1, 10) FROM t"
                                << "substr(";
        QTest::newRow("strftime") << "SELECT strftime('%Y', a) FROM t"
                                  << "strftime";
        QTest::newRow("julianday") << "SELECT julianday(a) - julianday(b) FROM t"
                                   << "julianday";
        QTest::newRow("datetime") << "SELECT datetime('now')"
                                  << "datetime(";
        QTest::newRow("date") << "SELECT a FROM t WHERE b <= date('now', '+60 day')"
                              << "date(";
        QTest::newRow("glob") << "SELECT a FROM t WHERE b GLOB '[0-9]'"
                              << "GLOB";
        QTest::newRow("trim") << "SELECT trim(a) FROM t"
                              << "TRIM(";
        QTest::newRow("length") << "SELECT a FROM t WHERE LENGTH(a) > 2"
                                << "LENGTH(";
        QTest::newRow("cast as text") << "SELECT CAST(a AS TEXT) FROM t"
                                      << "AS TEXT";
        // SQLite reads a double-quoted word that names no column as a text, while standard SQL
        // reads it as a name. Such a statement works on the embedded files and fails elsewhere for
        // want of a column called X.
        QTest::newRow("double-quoted value") << "SELECT a FROM t WHERE b = \"X\""
                                             << "double-quoted text";
        // Here it is SQLite that differs: its + adds numbers, so 'Shift ' counts as 0 and the text
        // is lost without an error. CONCAT() gives the joined text on both sides.
        QTest::newRow("text joined with +") << "SELECT 'Shift ' + a FROM t"
                                            << "text joined with +";
        QTest::newRow("insert or ignore") << "INSERT OR IGNORE INTO t (a) VALUES (?)"
                                          << "INSERT OR";
        QTest::newRow("server form")
            << "SELECT TOP 1 ISNULL(a, '') AS [A], CONCAT(b, ', ', c), LTRIM(RTRIM(d)), LEN(e), "
               "RIGHT(f, 1), CONVERT(VARCHAR(10), g, 120) FROM PATIENT_DATA..t WHERE h = ?"
            << "";
        // All the forms here stand inside one quoted text, which is data to the server and not
        // syntax. Reporting them would refuse statements for the values they hold.
        QTest::newRow("literals are not looked into") << "SELECT a FROM t WHERE b = 'IFNULL(x) || \"LIMIT 1\"'"
                                                      << "";
        // CreditLimit and SubstrCode hold LIMIT and SUBSTR as parts of longer names. A search that
        // did not ask for whole words would report both.
        QTest::newRow("names holding a form") << "SELECT CreditLimit, IsTrueCopy, SubstrCode FROM t"
                                              << "";
    }
    void sqliteOnlyFormsAreFound() {
        QFETCH(QString, sql);
        QFETCH(QString, form);
        // The whole list is compared, so a second form reported by mistake fails the row as well
        // as a missing one.
        QCOMPARE(sqliteOnlyForms(sql), form.isEmpty() ? QStringList() : QStringList{form});
    }

    // The server's parse and its rules refuse each form SQLite takes.
    void theServerRefusesEachForm_data() {
        // The rows carry the name and the fault alone; the SQL stays in forms(), where
        // faultsOfForm() finds it again by that name.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fault");
        for (const Form& f : forms()) QTest::newRow(f.name) << QString::fromUtf8(f.name) << QString::fromUtf8(f.fault);
    }
    void theServerRefusesEachForm() {
        QFETCH(QString, name);
        QFETCH(QString, fault);
        const QStringList found = faultsOfForm(name);
        // The two kinds of row are judged differently. An accepted form must have no fault
        // whatever. A refused one needs at least one fault that begins with the expected words,
        // and others may stand beside it: one statement can break several rules, and the parser's
        // own words may follow "not T-SQL".
        if (fault.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        else
            QVERIFY2(std::any_of(found.cbegin(), found.cend(), [&](const QString& f) { return f.startsWith(fault); }),
                     qPrintable(found.join(u'\n')));
    }

    // The program's test of a date left unset, and its negation, pass the check of none by NULL alone.
    void theEmptyDateIsInTheServersForm() {
        // Three uses with different risks: the column with its alias, the column in small letters
        // inside a CASE, and the test negated after another condition. In the last the key's place
        // is filled by arg() before emptyDate() is added, so the key is bound as textKey() writes
        // it and a bare ? cannot cause a fault of its own.
        const QStringList texts{
            QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbPatient p WHERE ") +
                emptyDate(QStringLiteral("p.DCRDate")),
            QStringLiteral("SELECT CASE WHEN ") + emptyDate(QStringLiteral("dcrdate")) +
                QStringLiteral(" THEN 0 ELSE 1 END AS Discharged FROM PATIENT_DATA..tbOutPatient"),
            QStringLiteral("SELECT IDNum FROM BILLING..tbBillPatientStatus WHERE IDNum = %1 AND NOT ").arg(textKey()) +
                emptyDate(QStringLiteral("ClearanceDate"))};
        // The statements serve as their own names, so a failure prints the SQL that caused it.
        const QStringList faults = faultsNamed(texts, texts);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // What only the server is sent: the parameter look-up, a procedure's call
    // and the lock waits.
    void theServersOwnTextsParse() {
        // Both look-ups and calls are taken with and without a database before the procedure's
        // name, and the calls once with named arguments and once with none, since the text is put
        // together differently in these cases.
        const QStringList texts{parameterLookUp(QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount")).sql,
                                parameterLookUp(QStringLiteral("Drug_AddStockCard")).sql,
                                execStatement(QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount"),
                                              {QStringLiteral("@PATIENTTYPE"), QStringLiteral("@AMOUNT")}, 2),
                                execStatement(QStringLiteral("Pharma_GetShift"), {}, 0),
                                Database::lockTimeoutStatement(Database::kLookUpLockWait)};
        const QStringList faults = faultsNamed(texts, texts);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The script a hospital's DBA runs creates the tables the program adds to
    // INVENTORY as the embedded schema has them: the same columns, texts as
    // wide, and the same indexes.
    void theServersTableScriptParsesAndMatchesTheSchema() {
        const QString script = readText(sourceFolder() + QStringLiteral("/db/server/PharmacyTables.sql"));
        QVERIFY(!script.isEmpty());
        // The whole script goes in as one text, and its faults are reported under its file name.
        const QStringList faults = faultsNamed({script}, {QStringLiteral("PharmacyTables.sql")});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // Both scripts are read by the same function, so whatever it does not record, such as a
        // number's type, is ignored on both sides alike.
        const QMap<QString, QStringList> server = tablesOf(script);
        const QMap<QString, QStringList> embedded = tablesOf(
            readText(sourceFolder() + QStringLiteral("/db/schema/INVENTORY.sql")));
        // Three tables known to be in the script. If a change of layout kept the pattern from
        // matching, the map would be empty and the loop below would pass without comparing
        // anything.
        QVERIFY(server.contains(QStringLiteral("tbPharmaChargeSlipCounter")) &&
                server.contains(QStringLiteral("tbPharmaOptions")) &&
                server.contains(QStringLiteral("tbPharmaRxMark")));
        // Goes from the script's tables to the embedded ones and not back, so tables that stand in
        // the embedded file alone are no failure. A table the embedded file lacks gives an empty
        // list there, which differs from the script's columns. Order counts too: the same columns
        // in another order fail.
        for (auto it = server.constBegin(); it != server.constEnd(); ++it)
            QCOMPARE(it.value(), embedded.value(it.key()));
    }

    // The script of the indexes Tablora's reads need on the suite's tables parses, and makes each as the
    // embedded schema has it: the same name, table and columns.
    void theSuiteIndexScriptParsesAndMakesTheSchemasIndexes() {
        const QString script = readText(sourceFolder() + QStringLiteral("/db/server/SuiteIndexes.sql"));
        QVERIFY(!script.isEmpty());
        const QStringList faults = faultsNamed({script}, {QStringLiteral("SuiteIndexes.sql")});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // Gathered from one schema file for each database. The database's name is passed along
        // because the file is named after it, and indexesOf() would otherwise begin with an empty
        // one and none of the entries could match the script's.
        QStringList embedded;
        for (const QString& database : databaseNames())
            embedded += indexesOf(readText(sourceFolder() + QStringLiteral("/db/schema/%1.sql").arg(database)),
                                  database);
        const QStringList server = indexesOf(script);
        // One index known to be in the script, so that a pattern that matches nothing cannot let
        // the loop below pass empty.
        QVERIFY(server.contains(QStringLiteral("INVENTORY.tbInvStockCard ixInvStockCard_TransDate (TransDate)")));
        // One way only: the embedded schema may have indexes the script does not make, but each
        // index of the script must be there with the same database, table, name and columns.
        for (const QString& index : server) QVERIFY2(embedded.contains(index), qPrintable(index));
    }

    // The server's widths are the schema's: a text column's VARCHAR(n), a procedure's declared text parameter.
    void theWidthsAreReadFromTheSchemaAndTheProcedures_data() {
        // The widths are worked out while the rows are built, and a row holds the number found
        // beside the number expected. The test method itself has nothing left to look up.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("expected");
        QTest::newRow("a column of INVENTORY") << columnWidth("tbPharmaChargePrint", "SCPWDID") << 30;
        // This row and the next two spell the place in other ways: the database with two dots, the
        // database with dbo, and names in another case. All of them must lead to the same column,
        // because statements are written in each of these ways.
        QTest::newRow("named with its database") << columnWidth("BILLING..tbCashAssessment", "SCNumber") << 50;
        QTest::newRow("named with its schema") << columnWidth("Billing.dbo.tbCashAssessment", "Name") << 150;
        QTest::newRow("in any case") << columnWidth("patient_data..TBMASTER", "seniorcitizenid") << 30;
        // 0 means that there is no width to check. It is the answer for a number or a date as well
        // as for an unknown column or procedure, so a caller cannot tell a misspelled name from a
        // column that holds no text.
        QTest::newRow("a number") << columnWidth("tbInvent", "OnHand") << 0;
        QTest::newRow("a date") << columnWidth("tbInvStockCard", "TransDate") << 0;
        QTest::newRow("no such column") << columnWidth("tbInvent", "Nothing") << 0;
        QTest::newRow("a parameter") << parameterWidth("Pharma_GlobalAssess", "@SCNUMBER") << 50;
        QTest::newRow("a parameter without its @") << parameterWidth("Drug_AddStockCard", "strRemark") << 100;
        QTest::newRow("a number parameter") << parameterWidth("Drug_AddStockCard", "@fltQuantity") << 0;
        QTest::newRow("no such procedure") << parameterWidth("Pharma_Nothing", "@X") << 0;
    }
    void theWidthsAreReadFromTheSchemaAndTheProcedures() {
        QFETCH(int, width);
        QFETCH(int, expected);
        QCOMPARE(width, expected);
    }

    // The seam hands over the text as written, before the dialect rewrites it;
    // what embedded-only code sends is not handed over.
    void theSeamShowsEachStatementAsWritten() {
        Fixture f;
        QStringList seen;
        // The watcher writes into a local list through a reference, so it must not be called any
        // more once this method has returned.
        Database::watchStatements([&](const QString& sql, const QVariantList&) { seen << sql; });
        // TOP and the double dot are not SQLite's, so this statement runs on the embedded files
        // only after it has been rewritten. Finding it unchanged in the list shows that the
        // watcher is called with the text from before that.
        const QString server = QStringLiteral("SELECT TOP 1 ISNULL(NULL, 'x') FROM INVENTORY..tbInvMaster");
        const QString planted = QStringLiteral("SELECT IFNULL(NULL, 'x') || 'y' LIMIT 1");
        f.db().open(server);
        f.db().open(planted);
        {
            // Works by its lifetime: statements sent while the object lives are meant for the
            // embedded files alone and are kept from the watcher. The braces end it before the
            // next step.
            Database::EmbeddedOnly embedded(f.db());
            f.db().open(QStringLiteral("SELECT substr('abc', 1, 1)"));
        }
        // Called before the comparisons, because a QCOMPARE that fails leaves the method at once
        // and what follows it would not run.
        recordStatements();
        // Exactly these two, in this order. The substr() query sent under EmbeddedOnly would be a
        // third entry if it had been handed over.
        QCOMPARE(seen, (QStringList{server, planted}));
        // The planted statement still shows its SQLite forms in what was seen, so the check that
        // later reads the recorded statements can find them.
        QCOMPARE(sqliteOnlyForms(seen[1]), (QStringList{"IFNULL", "||", "LIMIT"}));
    }

    // An embedded procedure's call, by name or by position, and a branch the
    // embedded files replace, hand over what the server would be sent, with
    // the values bound as the server's call binds them.
    void theSeamShowsWhatTheServerWouldBeSent() {
        Fixture f;
        QList<ServerStatement> seen;
        Database::watchStatements([&](const QString& sql, const QVariantList& values) { seen.append({sql, values}); });
        {
            // Unlike EmbeddedOnly further down, this scope does not hide the call: its EXEC is
            // among the statements expected below.
            const Database::SettingUp testRows(f.db());
            f.db().callNamed("sp_Inv_SaveUserLog", {{"@UserID", "1001"}, {"@Remarks", "in"}});
        }
        // The date is given as a text and expected as a QDateTime at midnight, so the seam must
        // bind it in the parameter's type. Day and month are both 12, so the result is the same
        // whichever of the two is read first.
        f.db().call("Pharma_CheckVantelRequest", {"PH", "12/12/2026"});
        // The returned text is used again as the expected one, so this step tests that the
        // statement is handed over with its value 7, and not how it is worded.
        const QString server = f.db().forServer(QStringLiteral("SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS"), {7});
        {
            Database::EmbeddedOnly embedded(f.db());
            f.db().forServer(QStringLiteral("SELECT 2"));
        }
        recordStatements();
        // The connection's own catalogue is asked once, at its first call.
        QList<ServerStatement> expected = catalogueLookUps(QString(), ProcedureRegistry::instance().namesIn(QString()));
        QVERIFY(!expected.isEmpty());
        expected << ServerStatement{"EXEC sp_Inv_SaveUserLog @UserID = ?, @Remarks = ?", {"1001", "in"}}
                 << ServerStatement{"EXEC Pharma_CheckVantelRequest ?, ?",
                                    {"PH", QDateTime(QDate(2026, 12, 12), QTime(0, 0))}}
                 << ServerStatement{server, {7}};
        // The sizes are compared first, which keeps the index into expected within its range in
        // the loop. The loop then names the one statement that differs, where comparing whole
        // lists would not show which text it was.
        QCOMPARE(seen.size(), expected.size());
        for (qsizetype i = 0; i < seen.size(); ++i) {
            QCOMPARE(seen[i].sql, expected[i].sql);
            QCOMPARE(seen[i].values, expected[i].values);
        }
    }

    void everyTemplatesQueryIsInTheServersForm() {
        QStringList faults;
        // Faults met while the templates are read and faults found by the server's check end in
        // one list, so a single run names all the templates that need work.
        const auto [queries, names] = templateStatements(&faults);
        // Fails when no template was found, for instance because the folder is not where it is
        // looked for; the check would otherwise pass on nothing.
        QVERIFY(!queries.isEmpty());
        faults << faultsNamed(queries, names);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The rights the application login needs, as the DBA's script grants them to its role: EXECUTE on each
    // procedure and function the program calls, what each report's query reads, and SELECT at least on each
    // table the script makes, which the sign-in's check looks for in the catalogue (it lists a table only to a
    // login with a right on it).
    void theScriptGrantsWhatTheProgramCallsAndTheReportsRead() {
        QList<SentText> reports;
        for (const QString& query : templateStatements().first) reports.append({query, {}, {}});
        // Two sources are joined here: the registry tells which procedures and functions are
        // called, and the reports' own texts tell which tables they read and what they call.
        QStringList needed = callsOfTheProgram() + rightsNeeded(reports);
        for (const QString& table :
             tablesOf(readText(sourceFolder() + QStringLiteral("/db/server/PharmacyTables.sql"))).keys())
            needed << QStringLiteral("SELECT INVENTORY.") + table.toUpper();
        // Two rights known to be needed, one from each source, prove that both were really read.
        // An empty list of needs would be fully granted and show nothing.
        QVERIFY(needed.contains("SELECT INVENTORY.TBPHARMAINCOMESUMMARY"));
        QVERIFY(needed.contains("EXECUTE INVENTORY.DRUG_ADDSTOCKCARD"));
        const QStringList missing = notGranted(needed);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    }

    // The README names each right the script grants: the tables' under their databases, and EXECUTE on each
    // procedure and function it lists as called.
    void theReadmeNamesEveryRightTheScriptGrants() {
        const QString readme = readText(sourceFolder() + QStringLiteral("/README.md"));
        // Gives the README's text from one sentence up to the next landmark after it, or an empty
        // text if the first is not there. The sentences are quoted word for word, so rewording
        // them in the README means changing them here as well.
        const auto section = [&](const QString& from, const QString& to) {
            const qsizetype at = readme.indexOf(from);
            return at < 0 ? QString() : readme.mid(at, readme.indexOf(to, at) - at);
        };
        // Takes names of letters, digits, underscores and dots between backticks. Quoted code with
        // a space, a bracket or an @ in it is passed over.
        static const QRegularExpression backticked(QStringLiteral("`([\\w.]+)`"));
        QSet<QString> named;
        const QString calls = section(QStringLiteral("- The suite's stored procedures and functions Tablora calls."),
                                      QStringLiteral("What Tablora relies on them to do"));
        for (auto it = backticked.globalMatch(calls); it.hasNext();) {
            // A name with two dots carries its database: BILLING..sp_PARS_SaveCharges_Discount
            // becomes EXECUTE BILLING.SP_PARS_SAVECHARGES_DISCOUNT. A name without them is put
            // under the first of databaseNames(), as in callsOfTheProgram().
            const QStringList parts = it.next().captured(1).split(QStringLiteral(".."));
            named << QStringLiteral("EXECUTE %1.%2")
                         .arg(parts.size() > 1 ? parts.first().toUpper() : databaseNames().first(),
                              parts.last().toUpper());
        }
        const QString tables = section(QStringLiteral("and on the tables:"),
                                       QStringLiteral("- Indexes on the suite's tables for the reports"));
        // One list item for each database: two spaces, a dash, the name and a colon. The text goes
        // on over following lines as long as they are indented by four spaces, so an item wrapped
        // with another indent would be cut short and its last tables would count as not named.
        static const QRegularExpression item(QStringLiteral("\\n  - (\\w+): ([^\\n]*(?:\\n    [^\\n]*)*)"));
        for (auto it = item.globalMatch(tables); it.hasNext();) {
            const auto m = it.next();
            // Line breaks are turned into spaces before the split, so a group of rights may be
            // wrapped anywhere in the README.
            for (const QString& part : m.captured(2).simplified().split(QStringLiteral("; "))) {
                const qsizetype on = part.indexOf(QStringLiteral(" on "));
                if (on < 0) continue;
                // Each right before " on " is joined with each table after it. In an INVENTORY
                // item, "SELECT, UPDATE on `tbA`, `tbB`" gives four entries, from SELECT
                // INVENTORY.TBA to UPDATE INVENTORY.TBB. The rights and the database are taken as
                // spelled, so the README must write them in capitals.
                for (auto t = backticked.globalMatch(part.mid(on)); t.hasNext();) {
                    const QString table = t.next().captured(1).toUpper();
                    for (const QString& right : part.left(on).split(QStringLiteral(", ")))
                        named << right + u' ' + m.captured(1) + u'.' + table;
                }
            }
        }
        // Compared both ways: a right the README promises and the script does not grant, and a
        // right granted without being described. Both are shown in one message.
        QStringList readmeOnly, scriptOnly;
        const QSet<QString> granted = grantedByTheScript();
        for (const QString& r : named)
            if (!granted.contains(r)) readmeOnly << r;
        for (const QString& r : granted)
            if (!named.contains(r)) scriptOnly << r;
        // Two empty sets would also be equal. The bound is well below what the README lists and
        // fails when a changed heading or layout leaves the patterns with little to match.
        QVERIFY(named.size() > 150);
        QVERIFY2(readmeOnly.isEmpty() && scriptOnly.isEmpty(),
                 qPrintable(QStringLiteral("README only: ") + readmeOnly.join(u' ') +
                            QStringLiteral("\nscript only: ") + scriptOnly.join(u' ')));
    }

    // What the check reads as a statement's rights: a table read, written (an update or a delete reads it
    // too) or named by an alias, in its database, and a procedure or a function called.
    void eachStatementsRightsAreRead_data() {
        // The expected rights are written in alphabetical order with their names in capitals, and
        // the whole list is compared, so a right too many fails a row just as a missing one does.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("rights");
        // A table named without a database counts as one of INVENTORY.
        QTest::newRow("a read across databases")
            << "SELECT p.IDNum FROM PATIENT_DATA..tbPatient p JOIN tbInvStockCard s ON s.IdNum = p.IDNum"
            << QStringList{"SELECT INVENTORY.TBINVSTOCKCARD", "SELECT PATIENT_DATA.TBPATIENT"};
        // The statement updates "s", which is no table: the alias must be followed to the FROM
        // clause. SELECT is needed beside UPDATE because the WHERE clause reads the table.
        QTest::newRow("an update by an alias")
            << "UPDATE s SET Amount = 1 FROM INVENTORY.dbo.tbInvStockCard s WHERE s.RefNum = ?"
            << QStringList{"SELECT INVENTORY.TBINVSTOCKCARD", "UPDATE INVENTORY.TBINVSTOCKCARD"};
        // The table inserted into needs INSERT alone; SELECT is asked for the table that the new
        // row is read from.
        QTest::newRow("an insert of a read")
            << "INSERT INTO tbPharmaLineDiscount (StockCardID) SELECT MAX(StockCardID) FROM tbInvStockCard"
            << QStringList{"INSERT INVENTORY.TBPHARMALINEDISCOUNT", "SELECT INVENTORY.TBINVSTOCKCARD"};
        QTest::newRow("a delete") << "DELETE FROM BILLING..tbCashCommunication WHERE RefNum = ?"
                                  << QStringList{"DELETE BILLING.TBCASHCOMMUNICATION",
                                                 "SELECT BILLING.TBCASHCOMMUNICATION"};
        QTest::newRow("a procedure of another database") << "EXEC BILLING..sp_PARS_SaveCharges_Discount ?, ?"
                                                         << QStringList{"EXECUTE BILLING.SP_PARS_SAVECHARGES_DISCOUNT"};
        // A function is used inside a SELECT and yet needs EXECUTE, as a procedure does, and it
        // reads no table that the caller would need a right on.
        QTest::newRow("a function") << "SELECT INVENTORY.dbo.Fn_Inv_PDEASQL(?) AS PDEA"
                                    << QStringList{"EXECUTE INVENTORY.FN_INV_PDEASQL"};
        // The catalogue's views ask for no grant, so the list is empty. Counting them would demand
        // a right the DBA's script has no line for.
        QTest::newRow("the catalogue") << "SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ?"
                                       << QStringList{};
    }
    void eachStatementsRightsAreRead() {
        QFETCH(QString, sql);
        QFETCH(QStringList, rights);
        QCOMPARE(rightsNeeded({{sql, {}, {}}}), rights);
    }

    // Runs after every other test of the suite (CTest fixture "statements").
    void everyStatementTheSuiteSentIsInTheServersForm() {
        // Run by itself this test has no folder to read from. It is skipped rather than passed, so
        // that the report does not claim a check that was not made.
        if (statementsFolder().isEmpty())
            QSKIP("Run through CTest: the other test processes leave their statements there.");
        const QList<SentText> statements = statementsOfTheSuite();
        if (statements.isEmpty()) QSKIP("No test process left its statements.");
        // The texts stand in the same order as the statements, and each serves as the name its
        // faults are printed with.
        QStringList texts;
        for (const SentText& s : statements) texts << s.sql;
        const QStringList faults = faultsNamed(statements, texts);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Runs after every other test of the suite: every right any statement the suite sent needs is granted by
    // the DBA's script, so a login given its role signs in and saves. The tests' own statements sent through
    // the seam (a fixture's rows, a table that is not there) need rights the program's login is never given.
    void theScriptGrantsEveryRightTheSuitesStatementsNeed() {
        if (statementsFolder().isEmpty())
            QSKIP("Run through CTest: the other test processes leave their statements there.");
        const QList<SentText> statements = statementsOfTheSuite();
        if (statements.isEmpty()) QSKIP("No test process left its statements.");
        // Matched as whole entries, right and table together. An entry hides that right whichever
        // statement asked for it, so a right that the program itself needs must not be put here:
        // its absence from the script would then go unnoticed.
        static const QStringList testsOwn{"DELETE INVENTORY.TBINVENT",
                                          "DELETE INVENTORY.TBINVUSERLOG",
                                          "DELETE PATIENT_DATA.TBHOSPITALINFO",
                                          "INSERT BILLING.TBCASHASSESSMENT",
                                          "INSERT INVENTORY.TBINVENT",
                                          "INSERT INVENTORY.TBINVMASTER",
                                          "INSERT INVENTORY.TBINVSTOCKCARD",
                                          "INSERT INVENTORY.TBNOSUCHSTOCKCARD",
                                          "INSERT INVENTORY.TBPHARMACHARGEPRINT",
                                          "INSERT PATIENT_DATA.TBMASTER",
                                          "INSERT STATION.TBNURSECOMMUNICATIONFILE",
                                          "SELECT INVENTORY.T",
                                          "SELECT INVENTORY.TBNOSUCHTABLE",
                                          "SELECT INVENTORY.TBPHARMACHARGEPRINT_DUMP",
                                          "UPDATE INVENTORY.TBINVENT",
                                          "UPDATE INVENTORY.TBINVMASTER",
                                          "UPDATE INVENTORY.TBNOSUCHTABLE",
                                          "UPDATE INVENTORY.TBPHARMACARDTYPE",
                                          "UPDATE PATIENT_DATA.TBHOSPITALINFO"};
        // What remains after the tests' own rights are taken out is what a login with the script's
        // role would be refused, and each such right is printed on a line of its own.
        QStringList missing = notGranted(rightsNeeded(statements));
        missing.removeIf([](const QString& right) { return testsOwn.contains(right); });
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    }
};

// The class is declared in a source file and not in a header, so the output of Qt's moc has to be
// included here, after the class it describes.
TABLORA_TEST(ServerForm)
#include "tst_ServerForm.moc"
