#pragma once
#include "database/ProcedureRegistry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tablora::test {

// The forms of a statement the hospital's server does not know (SQLite's own
// syntax, text joined with "+"), one name each; literals are not looked into.
QStringList sqliteOnlyForms(const QString& sql);

// What the hospital's server refuses, or reads otherwise, in each statement:
// SQLite's own forms (above) and what a T-SQL parse with the program's rules
// finds (tests/sqlcheck, run with Node.js; the schema scripts give the column
// types). One list per statement, empty when the server takes it. Throws
// std::runtime_error when the parser cannot run.
QList<QStringList> serverFormFaults(const QStringList& statements);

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
QStringList recordedStatements();
// Where each test process leaves what it recorded (TABLORA_STATEMENTS_DIR,
// set by CTest); empty when the process runs on its own.
QString statementsFolder();
// Writes this process's statements there, one file per process.
void writeRecordedStatements();
// Every statement the test processes left there.
QStringList statementsOfTheSuite();

}  // namespace tablora::test
