/*
 * Drives the frmAuditTrail window as a user would, typing a user code and clicking cmdShow and
 * cmdPrint, then checks the grid, the printed text and the messages. Each test has its own Fixture
 * and window, and the rows it needs go into tbInvUserLog before the search. Handlers for the
 * viewer and the progress dialog are queued before the click that opens them, and what they read
 * is checked after the click returns.
 */
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "platform/ListGrid.h"
#include "platform/Prompt.h"
#include "platform/TaskProgress.h"
#include "reports/ReportTestSupport.h"
#include "reports/dialogs/frmAuditTrail.h"
#include "reports/engine/ReportService.h"
#include "support/TestRegistry.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

using namespace tablora;
using namespace tablora::test;

class AuditTrail : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function, not once for the class.
    void init() { useSourceReports(); }

    void listsAndPrintsTodaysLinesOfOneUser() {
        Fixture f;
        gHospitalName = QStringLiteral("FIXTURE HOSPITAL");
        // The grid is expected to list these two lines in the order they are saved.
        SaveUserLogAlone(QStringLiteral("Saved Request Under Patient : FIXTURE, PATIENTIN"), kPrintNotLogged);
        SaveUserLogAlone(QStringLiteral("Logout User : DELA CRUZ, JUAN"), kPrintNotLogged);
        // Each of these rows fails one condition only: the module, the user or the date. A search
        // that lost one condition would let in exactly one of them, and the row count would show
        // it.
        f.exec(
            "INSERT INTO tbInvUserLog (UserID, Module, LogText, LogDate) VALUES "
            "('1001', 'Billing', 'NOT PHARMACY', getdate()), ('1002', 'Pharmacy', 'ANOTHER USER', getdate()), "
            "('1001', 'Pharmacy', 'LAST YEAR', '2025-01-05 10:00:00')");
        frmAuditTrail window;
        QTest::keyClicks(window.txtUserID, "1001");
        QTest::mouseClick(window.cmdShow, Qt::LeftButton);
        // Row 0 holds the headings, so two lines found make three rows.
        QCOMPARE(window.grdList->Rows(), 3);
        QCOMPARE(window.grdList->TextMatrix(0, 0), QString("Date"));
        QCOMPARE(window.grdList->TextMatrix(0, 1), QString("Remarks"));
        QCOMPARE(window.grdList->TextMatrix(1, 1), QString("Saved Request Under Patient : FIXTURE, PATIENTIN"));
        QCOMPARE(window.grdList->TextMatrix(2, 1), QString("Logout User : DELA CRUZ, JUAN"));
        QVERIFY(window.cmdPrint->isEnabled());

        QString text;
        // The viewer's text is copied out while the dialog is open, since the checks run after the
        // click has returned.
        Prompt::queueDialog([&](QDialog* d) { text = viewerReport(d)->document().text(); });
        QTest::mouseClick(window.cmdPrint, Qt::LeftButton);
        QCOMPARE(Prompt::shown().last().title, QString("Audit Trail Logs"));
        QVERIFY2(text.contains("FIXTURE HOSPITAL") && text.contains("AUDIT TRAIL LOGS"), qPrintable(text));
        QVERIFY(text.contains("Saved Request Under Patient : FIXTURE, PATIENTIN"));
        QVERIFY(!text.contains("NOT PHARMACY") && !text.contains("ANOTHER USER") && !text.contains("LAST YEAR"));
        QVERIFY(text.contains("Total lines: 2"));
    }

    // Codes are compared as the hospital's server compares them: without case.
    void aCodeTypedInLowerCaseFindsItsLines() {
        Fixture f;
        gHospitalName = QStringLiteral("FIXTURE HOSPITAL");
        f.exec(
            "INSERT INTO tbInvUserLog (UserID, Module, LogText, LogDate) VALUES "
            "('E001', 'Pharmacy', 'FIRST LINE', getdate()), ('E001', 'Pharmacy', 'SECOND LINE', getdate()), "
            "('E002', 'Pharmacy', 'ANOTHER USER', getdate())");
        frmAuditTrail window;
        // The rows hold E001. SQLite's = tells the two spellings apart by default, so the match
        // needs a comparison that ignores case, for the print as well as for the grid.
        QTest::keyClicks(window.txtUserID, "e001");
        QTest::mouseClick(window.cmdShow, Qt::LeftButton);
        QCOMPARE(window.grdList->Rows(), 3);
        QCOMPARE(window.grdList->TextMatrix(1, 1), QString("FIRST LINE"));
        QCOMPARE(window.grdList->TextMatrix(2, 1), QString("SECOND LINE"));
        QVERIFY(window.cmdPrint->isEnabled());
        QString text;
        Prompt::queueDialog([&](QDialog* d) { text = viewerReport(d)->document().text(); });
        QTest::mouseClick(window.cmdPrint, Qt::LeftButton);
        QVERIFY2(text.contains("FIRST LINE") && text.contains("SECOND LINE") && !text.contains("ANOTHER USER"),
                 qPrintable(text));
        QVERIFY(text.contains("Total lines: 2"));
    }

    // A long search shows its progress while it reads; Cancel interrupts it: it says so, and the list shows none
    // of it nor of the search before it.
    void cancelStopsALongSearch() {
        Fixture f;
        // One recursive statement makes 5000 lines, so the search has plenty to read when it is
        // cancelled.
        f.exec(
            "INSERT INTO tbInvUserLog (UserID, Module, LogText, LogDate) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "SELECT '1001', 'Pharmacy', 'LINE ' || i, getdate() FROM n");
        frmAuditTrail window;
        QTest::keyClicks(window.txtUserID, "1001");
        QTest::mouseClick(window.cmdShow, Qt::LeftButton);
        // This first search runs to its end, so the grid holds old lines that the cancelled search
        // must clear.
        QCOMPARE(window.grdList->Rows(), 5001);
        // Clears the recorded messages, so the exact list compared below holds those of the second
        // search alone.
        Prompt::reset();
        queueProgress([](QDialog* d) { static_cast<QProgressDialog*>(d)->cancel(); });
        QTest::mouseClick(window.cmdShow, Qt::LeftButton);
        const QString today = QDate::currentDate().toString("MM/dd/yyyy");
        QCOMPARE(Prompt::shownTexts(),
                 QStringList({"Reading the report...\nAudit Trail Logs\n" + today, "The report was cancelled."}));
        // SQLite gives this error text for a statement stopped midway, so the query itself ended
        // early; its rows were not merely thrown away.
        QCOMPARE(f.db().lastFailure()->text, QString("interrupted"));
        // Only the heading row is left.
        QCOMPARE(window.grdList->Rows(), 1);
        QVERIFY(!window.cmdPrint->isEnabled());
    }

    void asksForAUserAndAValidPeriod() {
        Fixture f;
        frmAuditTrail window;
        // The user box is still empty here, which brings a message; the blanks tried next must
        // bring none, so the count of messages is kept to compare.
        QTest::mouseClick(window.cmdShow, Qt::LeftButton);
        QCOMPARE(Prompt::shown().last().text, QString("Insert User ID"));
        const int shown = Prompt::shown().size();
        window.txtUserID->setText("   ");
        QTest::mouseClick(window.cmdShow, Qt::LeftButton);
        QCOMPARE(Prompt::shown().size(), shown);  // blanks only: nothing listed, nothing said
        window.txtUserID->setText("1001");
        window.txtStartDate->setDate(QDate::currentDate());
        // An end one day before the start is the smallest wrong period; the search after it uses
        // equal dates, a period of one day.
        window.txtEndDate->setDate(QDate::currentDate().addDays(-1));
        QTest::mouseClick(window.cmdShow, Qt::LeftButton);
        QCOMPARE(Prompt::shown().last().text, QString("Invalid report period..."));
        window.txtEndDate->setDate(QDate::currentDate());
        QTest::mouseClick(window.cmdShow, Qt::LeftButton);
        QVERIFY(!window.cmdPrint->isEnabled());  // no lines
        // QDateEdit keeps its date within the maximum, so the period cannot be made to end after
        // today.
        QCOMPARE(window.txtEndDate->maximumDate(), QDate::currentDate());
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc file included after the class, as on the
// next line.
TABLORA_TEST(AuditTrail)
#include "tst_AuditTrail.moc"
