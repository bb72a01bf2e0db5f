#pragma once
#include "database/ProcedureRegistry.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tablora::test {

// The forms of a statement the hospital's server does not know (SQLite's own
// syntax, text joined with "+"), one name each; literals are not looked into.
QStringList sqliteOnlyForms(const QString& sql);

// A statement as the test processes sent it: its text, the longest text sent
// for each "?" (-1: none was a text), and the "?"s sent a character outside
// code page 1252.
struct SentText {
    QString sql;
    QList<int> longest;
    QList<int> foreign;
};

// What the hospital's server refuses, or reads otherwise, in each statement:
// SQLite's own forms (above) and what a T-SQL parse with the program's rules
// finds (tests/sqlcheck, run with Node.js; the schema scripts give the column
// types and widths, the embedded procedures their parameters' widths), a
// text written beyond its width or outside code page 1252 included. One list
// per statement, empty when the server takes it. Throws std::runtime_error
// when the parser cannot run.
QList<QStringList> serverFormFaults(const QList<SentText>& statements);
QList<QStringList> serverFormFaults(const QStringList& statements);
// The rights a login needs on the server to run the statements, each
// "RIGHT DATABASE.OBJECT" in capitals ("SELECT INVENTORY.TBINVMASTER",
// "EXECUTE BILLING.SP_PARS_SAVECHARGES_DISCOUNT"): a table read, written
// (an update or delete reads it too) or a procedure or function called, a
// table named without its database being INVENTORY's. Sorted, each once.
QStringList rightsNeeded(const QList<SentText>& statements);
// Every right the DBA's script (db/server/PharmacyTables.sql) grants the
// program's role, named as rightsNeeded names them.
QSet<QString> grantedByTheScript();
// Those of the rights needed that the script does not grant, sorted, each once.
QStringList notGranted(const QStringList& needed);
// What the server is sent of those values: the longest text of each "?" and those outside code page 1252.
SentText sentText(const QString& sql, const QVariantList& values);

// Keeps the text of every statement the program sends through the database
// seam in the server's form (not procedure bodies nor the tests' own SQL).
void recordStatements();

// While one lives, what the server would be sent: each statement in the
// server's form with its values, in order (a procedure's call as its EXEC
// with the values bound as the server's call binds them).
class SentToServer {
public:
    SentToServer();
    ~SentToServer();
    SentToServer(const SentToServer&) = delete;
    SentToServer& operator=(const SentToServer&) = delete;
    const QList<ServerStatement>& statements() const { return m_statements; }
    QStringList texts() const;
    // The values of the first statement sent with that text; empty when none was.
    QVariantList valuesOf(const QString& sql) const;

private:
    friend void recordStatements();
    QList<ServerStatement> m_statements;
};
// What the server refuses or reads otherwise of what was sent while it lived
// (its values compared with the widths too), each "statement: faults"; empty
// when the server takes all of it.
QStringList faultsOfWhatWasSent(const SentToServer& sent);
// The rights what was sent while it lived needs that the DBA's script does not grant.
QStringList notGrantedForWhatWasSent(const SentToServer& sent);
QList<SentText> recordedStatements();
// Where each test process leaves what it recorded (TABLORA_STATEMENTS_DIR,
// set by CTest); empty when the process runs on its own.
QString statementsFolder();
// Writes this process's statements there, one file per process.
void writeRecordedStatements();
// Every statement the test processes left there, with the longest values any of them sent.
QList<SentText> statementsOfTheSuite();

}  // namespace tablora::test
