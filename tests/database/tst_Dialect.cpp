/*
 * Checks, as text alone and with no database opened, what toSqlite makes of a statement written
 * for the server. One table pairs statements with the exact text expected, often with the same
 * construct both in the SQL and inside a quoted literal, so a rewrite that ignores quotes shows.
 * The other lists statements that must raise an AppError rather than come back changed in part. Qt
 * Test runs each _data slot first, then the slot of the same name once per row.
 */
#include "database/Dialect.h"
#include "platform/AppError.h"
#include "platform/VbDate.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

class Dialect : public QObject {
    Q_OBJECT
private slots:
    void literalsAreLeftAsWritten_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("embedded");
        QTest::newRow("two dots") << "select 'see PATIENT_DATA..tbMaster' from A..t"
                                  << "select 'see PATIENT_DATA..tbMaster' from A.t";
        // The row count moves from the front to the end: TOP 2 goes and LIMIT 2 is appended.
        QTest::newRow("top") << "SELECT TOP 2 'TOP 1 of them' FROM t"
                             << "SELECT 'TOP 1 of them' FROM t LIMIT 2";
        QTest::newRow("isnull") << "select isnull(a, 'ISNULL(b, c)')"
                                << "select ifnull(a, 'ISNULL(b, c)')";
        // GETDATE() is expected unchanged even outside the literal.
        QTest::newRow("getdate") << "select 'GETDATE()', getdate()"
                                 << "select 'GETDATE()', getdate()";
        // A doubled quote does not end the literal; ending it at O' would expose BRIEN..x and
        // ISNULL( to rewriting.
        QTest::newRow("quote inside") << "select 'O''BRIEN..x ISNULL(' , isnull(a, b)"
                                      << "select 'O''BRIEN..x ISNULL(' , ifnull(a, b)";
        QTest::newRow("convert text") << "select 'CONVERT(int, 1)' from t"
                                      << "select 'CONVERT(int, 1)' from t";
        QTest::newRow("delete") << "DELETE t WHERE a = 'DELETE x'"
                                << "DELETE FROM t WHERE a = 'DELETE x'";
        // With no closing quote the literal runs to the end of the text, so the two dots stay.
        QTest::newRow("unterminated") << "select 'a..b"
                                      << "select 'a..b";
        QTest::newRow("convert of a literal") << "select CONVERT(VARCHAR(10), '2026-01-02', 101)"
                                              << "select strftime('%m/%d/%Y', '2026-01-02')";
        // One equality becomes a list, since the embedded side holds the empty date as several
        // texts. The expected list is built from emptyDateTexts(), so it follows changes there.
        QTest::newRow("the empty date") << "SELECT a FROM t WHERE (d IS NULL OR d = CONVERT(DATETIME, '19000101', 112))"
                                        << "SELECT a FROM t WHERE (d IS NULL OR d IN ('" +
                                               emptyDateTexts().join("', '") + "'))";
        QTest::newRow("the empty date as a text") << "SELECT 'd = CONVERT(DATETIME, ''19000101'', 112)' FROM t"
                                                  << "SELECT 'd = CONVERT(DATETIME, ''19000101'', 112)' FROM t";
        // The type has its own comma and brackets, so arguments cannot be split at the first
        // comma; the value then comes first.
        QTest::newRow("try_convert to a decimal") << "select TRY_CONVERT(DECIMAL(18, 2), k.AcctNum) from k"
                                                  << "select try_decimal(k.AcctNum, 18, 2) from k";
    }
    void literalsAreLeftAsWritten() {
        QFETCH(QString, server);
        QFETCH(QString, embedded);
        QCOMPARE(toSqlite(server), embedded);
    }

    void whatCannotBeRewrittenIsRefused_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("reason");
        // A LIMIT at the end of the statement would bound the outer query, not this one.
        QTest::newRow("top in a sub-query") << "SELECT a FROM t WHERE b = (SELECT TOP 1 b FROM u ORDER BY c)"
                                            << "TOP";
        QTest::newRow("top in a join") << "SELECT a FROM t JOIN (SELECT TOP 5 * FROM u) x ON 1 = 1"
                                       << "TOP";
        QTest::newRow("top (n)") << "SELECT TOP (1) a FROM t"
                                 << "TOP";
        QTest::newRow("nested convert") << "SELECT CONVERT(VARCHAR(10), CONVERT(DATETIME, a), 101) FROM t"
                                        << "CONVERT";
        QTest::newRow("convert of a convert") << "SELECT CONVERT(VARCHAR(10), CONVERT(VARCHAR(10), a, 101), 101)"
                                              << "CONVERT";
        QTest::newRow("other convert") << "SELECT CONVERT(int, a) FROM t"
                                       << "CONVERT";
        QTest::newRow("other style") << "SELECT CONVERT(VARCHAR(10), a, 103) FROM t"
                                     << "CONVERT";
        QTest::newRow("another date") << "SELECT a FROM t WHERE d = CONVERT(DATETIME, '20261212', 112)"
                                      << "CONVERT";
        // The list of texts can stand for equality only, not for an ordering.
        QTest::newRow("the empty date compared otherwise")
            << "SELECT a FROM t WHERE d >= CONVERT(DATETIME, '19000101', 112)"
            << "CONVERT";
        // The reason must name TRY_CONVERT in full, not the CONVERT within it.
        QTest::newRow("try_convert to another type") << "SELECT TRY_CONVERT(INT, a) FROM t"
                                                     << "TRY_CONVERT";
        QTest::newRow("convert without a style") << "SELECT CONVERT(VARCHAR(10), a) FROM t"
                                                 << "CONVERT";
    }
    void whatCannotBeRewrittenIsRefused() {
        QFETCH(QString, server);
        QFETCH(QString, reason);
        try {
            const QString passed = toSqlite(server);
            // QFAIL also leaves the slot, so a statement passed on cannot count as refused.
            QFAIL(qPrintable("passed on: " + passed));
        } catch (const AppError& e) {
            QVERIFY2(e.description().startsWith("The embedded database cannot run " + reason),
                     qPrintable(e.description()));
            // The message must end with the statement exactly as given, not partly rewritten.
            QVERIFY(e.description().endsWith(server));
        }
    }
};

TABLORA_TEST(Dialect)
#include "tst_Dialect.moc"
