/*
 * Checks what reaches Qt's log and the user's prompt when an error is reported or skipped. Each
 * test installs a LogCapture, runs a failing body through reportAndEnd or ignoreErrors, then reads
 * the collected lines. Inside the body, ErrorScope objects record a procedure and line number and
 * pass the error outward with raise(), which is how the locations in the expected texts build up.
 */
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
// Collects "category: message" of everything logged while it lives.
class LogCapture {
public:
    // The list is emptied before the handler goes in, so a capture starts with nothing from an
    // earlier test. Two captures alive at once would share one list, and the second would wipe
    // what the first had collected.
    LogCapture() {
        lines().clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    // Qt takes a plain function pointer as handler, with no object attached, so the lines live in
    // a static list rather than in a member.
    static QStringList& lines() {
        static QStringList all;
        return all;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        lines() << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
    }
    QtMessageHandler m_previous;
};
}  // namespace

class ErrorLog : public QObject {
    Q_OBJECT
private slots:
    void aFailedStatementLogsItsSqlAndWhereItRan_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing table") << "UPDATE tbNoSuchTable SET a = ?"
                                       << "no such table";
        QTest::newRow("refused rewrite") << "SELECT a FROM tbInvMaster WHERE b = (SELECT TOP 1 b FROM t)"
                                         << "cannot run TOP";
    }
    void aFailedStatementLogsItsSqlAndWhereItRan() {
        QFETCH(QString, sql);
        QFETCH(QString, error);
        test::Fixture f;
        // Created after the fixture, so messages from setting it up are not counted; destroyed
        // before it, so neither are those of its teardown.
        LogCapture log;
        reportAndEnd("prjTablora.frmTest.cmdSave_Click", [&](ErrorScope& handler) {
            handler.line(100);
            ErrorScope scope("prjTablora.mdlTest.SaveLines");
            try {
                scope.line(102);
                const Database::SettingUp failing(f.db());
                f.db().execute(sql, {1});
            } catch (...) {
                scope.raise();
            }
        });
        // The error passes through two scopes, yet the statement is logged once, not once per
        // scope.
        QCOMPARE(log.lines().size(), 1);
        const QString line = log.lines().first();
        QVERIFY2(line.startsWith("tablora.db: Statement failed:"), qPrintable(line));
        QVERIFY2(line.contains(error) && line.contains("| SQL: " + sql), qPrintable(line));
        // Locations run from the innermost procedure outwards: SaveLines at 102, then
        // cmdSave_Click at 100.
        QVERIFY2(line.endsWith(
                     "| in: prjTablora.mdlTest.SaveLines at line 102, prjTablora.frmTest.cmdSave_Click at line 100"),
                 qPrintable(line));
        // What the user sees is unchanged: the error's text and its locations.
        QCOMPARE(Prompt::shown().size(), 1);
        QVERIFY(Prompt::shown().first().text.contains(error));
        QVERIFY(
            Prompt::shown().first().text.endsWith("\r\nin prjTablora.mdlTest.SaveLines at line 102"
                                                  "\r\nin prjTablora.frmTest.cmdSave_Click at line 100"));
        QVERIFY(!Prompt::shown().first().text.contains("SQL"));
    }

    void anErrorATimerSkipsIsLogged() {
        test::Fixture f;
        LogCapture log;
        ignoreErrors([&] {
            ErrorScope scope("prjTablora.frmPharma.tmrRefresh_Timer");
            try {
                scope.line(100);
                f.db().open("SELECT * FROM tbNoSuchTable");
            } catch (...) {
                scope.raise();
            }
        });
        QVERIFY(Prompt::shown().isEmpty());
        // One entry comes from the failed statement, with its SQL, and a second from ignoreErrors,
        // with the error's text and location.
        QCOMPARE(log.lines().size(), 2);
        QVERIFY2(log.lines().at(0).contains("| SQL: SELECT * FROM tbNoSuchTable"), qPrintable(log.lines().at(0)));
        QVERIFY2(log.lines().at(1).startsWith("tablora.errors: Skipped error: no such table"),
                 qPrintable(log.lines().at(1)));
        QVERIFY(log.lines().at(1).endsWith("in prjTablora.frmPharma.tmrRefresh_Timer at line 100"));
    }

    void anErrorWithoutAStatementIsLoggedWhenSkipped() {
        LogCapture log;
        // Thrown outside an ErrorScope and without a database, so the single expected line has
        // neither a location nor an SQL part.
        ignoreErrors([] { throw AppError(5, "Test", "Invalid procedure call or argument"); });
        QCOMPARE(log.lines(), QStringList{"tablora.errors: Skipped error: Invalid procedure call or argument"});
    }
};

TABLORA_TEST(ErrorLog)
#include "tst_ErrorLog.moc"
