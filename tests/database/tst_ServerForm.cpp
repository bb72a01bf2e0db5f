#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/AppError.h"
#include "reports/ReportTemplate.h"
#include "support/Fixture.h"
#include "support/ServerForm.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QTest>

using namespace tablora;
using namespace tablora::test;

// Every statement Tablora sends, and every report template's query, is
// written for the hospital's server; the embedded dialect rewrites it.
class ServerForm : public QObject {
    Q_OBJECT
private slots:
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
        QTest::newRow("double-quoted value") << "SELECT a FROM t WHERE b = \"X\""
                                             << "double-quoted text";
        QTest::newRow("text joined with +") << "SELECT 'Shift ' + a FROM t"
                                            << "text joined with +";
        QTest::newRow("insert or ignore") << "INSERT OR IGNORE INTO t (a) VALUES (?)"
                                          << "INSERT OR";
        QTest::newRow("server form")
            << "SELECT TOP 1 ISNULL(a, '') AS [A], CONCAT(b, ', ', c), LTRIM(RTRIM(d)), LEN(e), "
               "RIGHT(f, 1), CONVERT(VARCHAR(10), g, 120) FROM PATIENT_DATA..t WHERE h = ?"
            << "";
        QTest::newRow("literals are not looked into") << "SELECT a FROM t WHERE b = 'IFNULL(x) || \"LIMIT 1\"'"
                                                      << "";
        QTest::newRow("names holding a form") << "SELECT CreditLimit, IsTrueCopy, SubstrCode FROM t"
                                              << "";
    }
    void sqliteOnlyFormsAreFound() {
        QFETCH(QString, sql);
        QFETCH(QString, form);
        QCOMPARE(sqliteOnlyForms(sql), form.isEmpty() ? QStringList() : QStringList{form});
    }

    // The seam hands over the text as written, before the dialect rewrites it;
    // what embedded-only code sends is not handed over.
    void theSeamShowsEachStatementAsWritten() {
        Fixture f;
        QStringList seen;
        Database::watchStatements([&](const QString& sql) { seen << sql; });
        const QString server = QStringLiteral("SELECT TOP 1 ISNULL(NULL, 'x') FROM INVENTORY..tbInvMaster");
        const QString planted = QStringLiteral("SELECT IFNULL(NULL, 'x') || 'y' LIMIT 1");
        f.db().open(server);
        f.db().open(planted);
        {
            Database::EmbeddedOnly embedded(f.db());
            f.db().open(QStringLiteral("SELECT substr('abc', 1, 1)"));
        }
        recordStatements();
        QCOMPARE(seen, (QStringList{server, planted}));
        QCOMPARE(sqliteOnlyForms(seen[1]), (QStringList{"IFNULL", "||", "LIMIT"}));
    }

    void everyTemplatesQueryIsInTheServersForm() {
        QStringList faults;
        const QDir folder(reportsFolder());
        const QStringList files = folder.entryList({QStringLiteral("*.rpt")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString& file : files) {
            const QString query = loadReportTemplate(folder.filePath(file)).query;
            const QStringList forms = sqliteOnlyForms(query);
            if (!forms.isEmpty()) faults << file + QStringLiteral(": ") + forms.join(QStringLiteral(", "));
            try {
                toSqlite(query);
            } catch (const AppError& e) {
                faults << file + QStringLiteral(": ") + e.description();
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Runs after every other test of the suite (CTest fixture "statements").
    void everyStatementTheSuiteSentIsInTheServersForm() {
        if (statementsFolder().isEmpty())
            QSKIP("Run through CTest: the other test processes leave their statements there.");
        const QStringList statements = statementsOfTheSuite();
        if (statements.isEmpty()) QSKIP("No test process left its statements.");
        QStringList faults;
        for (const QString& sql : statements) {
            const QStringList forms = sqliteOnlyForms(sql);
            if (!forms.isEmpty()) faults << forms.join(QStringLiteral(", ")) + QStringLiteral(": ") + sql;
        }
        faults.sort();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

TABLORA_TEST(ServerForm)
#include "tst_ServerForm.moc"
