/*
 * Drives report windows over the demo database through their own buttons and compares grid cells
 * and printed text with values expected from that data. Each test makes a fixture and calls
 * openDemo, which stops the database's clock and sets the location globals, and only then builds a
 * window. Results on screen are read from the window's grid; printed ones come back as text
 * through a queued dialog handler or reportOf.
 */
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "platform/ListGrid.h"
#include "platform/Prompt.h"
#include "reports/ReportTestSupport.h"
#include "reports/dialogs/frmAuditTrail.h"
#include "reports/dialogs/frmLocDateRange.h"
#include "reports/dialogs/frmReportDateRange.h"
#include "reports/dialogs/frmReports.h"
#include "reports/dialogs/frmReportsRange.h"
#include "reports/dialogs/frmStockCard.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/frmView.h"
#include "suite/SessionLogin.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

const QDate kFirst(2026, 12, 1), kToday(2026, 12, 12);

// The demo database as the program starts on it, on 12 December 2026.
void openDemo(Fixture& f) {
    gCurrentUser->useDatabase(Database::openEmbedded(QString(), true));
    f.db().setHostId(QStringLiteral("WS-TEST"));
    // With the clock fixed at 10:00 on kToday, whatever asks the database for the time gets the
    // same answer on whichever day the tests run.
    f.db().setClock([] { return QDateTime(kToday, QTime(10, 0)); });
    Prompt::setScripted(true);
    gStockCardLocationID = QStringLiteral("21");
    gStockCardInventoryTypes = QStringLiteral("A");
    gLocationID = QStringLiteral("20");
}

// The maximum goes first because a QDateEdit keeps its date within its limits: with a maximum
// before 12 December, setDate(kToday) would stop at that earlier day.
void period(QDateEdit* start, QDateEdit* end) {
    start->setMaximumDate(kToday);
    end->setMaximumDate(kToday);
    start->setDate(kFirst);
    end->setDate(kToday);
}

}  // namespace

// The report windows on the demo database, as a pharmacist opens them.
class DemoReports : public QObject {
    Q_OBJECT
private slots:
    void init() { useSourceReports(); }

    void stockCardOfTheMovedItem() {
        Fixture f;
        openDemo(f);
        frmStockCard window;
        QCOMPARE(window.cboLocation->currentText(), QString("PHARMACY STOCKROOM"));
        window.txtProdCode->setText("100001");
        // Setting the text from code moves no focus, so the validation that fills in the product's
        // name is called by hand.
        window.txtProdCode_Validate();
        QCOMPARE(window.txtProdName->text(), QString("PARACETAMOL 500 MG TABLET"));
        window.txtStartDate->setDate(kFirst);
        QTest::mouseClick(window.cmdOK, Qt::LeftButton);
        QCOMPARE(window.grdStock->Rows(), 3);
        QCOMPARE(window.grdStock->TextMatrix(1, 6), QString("TRANSFER OUT"));
        QCOMPARE(window.grdStock->TextMatrix(1, 11), QString("7200"));
        window.cboLocation->setCurrentText("MAIN PHARMACY");
        QVERIFY(window.cboLocation_Validate());
        QTest::mouseClick(window.cmdOK, Qt::LeftButton);
        // The second search replaces the first location's lines: the grid goes from 3 rows to 7,
        // and column 11 of row 1 from 7200 to 2400.
        QCOMPARE(window.grdStock->Rows(), 7);
        QCOMPARE(window.grdStock->TextMatrix(1, 11), QString("2400"));  // newest first: the balance on hand
        QCOMPARE(window.grdStock->TextMatrix(3, 5), QString("NCM000050"));
    }

    void auditTrailOfToday() {
        Fixture f;
        openDemo(f);
        // Set before the log line is written, and the same code the window is filtered on below.
        gUserCode = QStringLiteral("1002");
        SaveUserLogAlone(QStringLiteral("Login User : PASCUAL, ANGELICA R."), kPrintNotLogged);
        frmAuditTrail window;
        window.txtStartDate->setMaximumDate(kToday);
        window.txtEndDate->setMaximumDate(kToday);
        window.txtStartDate->setDate(kToday);
        window.txtEndDate->setDate(kToday);
        window.txtUserID->setText("1002");
        QTest::mouseClick(window.cmdShow, Qt::LeftButton);
        // The grid counts one row more than the report counts lines: 3 here against "Total lines:
        // 2" in the printout.
        QCOMPARE(window.grdList->Rows(), 3);
        QString text;
        // Queued before the click, since the viewer opens and closes while the click is still
        // being handled; text is filled by the time mouseClick returns.
        Prompt::queueDialog([&](QDialog* d) { text = viewerReport(d)->document().text(); });
        QTest::mouseClick(window.cmdPrint, Qt::LeftButton);
        QVERIFY2(text.contains("Login User : PASCUAL, ANGELICA R.") && text.contains("Total lines: 2"),
                 qPrintable(text));
    }

    void reportsFromTheirDialogs() {
        Fixture f;
        openDemo(f);
        // The number passed to a dialog selects its report: frmReportsRange below gives three
        // different ones for 11, 8 and 1.
        frmReports day(1);
        day.dpReportDate->setMaximumDate(kToday);
        day.dpReportDate->setDate(QDate(2026, 12, 6));
        QVERIFY(reportOf(day.cmdGenerate).contains(QRegularExpression("PARACETAMOL 500 MG TABLET\\s+10\\s+22.80")));

        frmReportsRange monthly(11);
        period(monthly.dpStartDate, monthly.dpEndDate);
        QString text = reportOf(monthly.cmdGenerate);
        QVERIFY2(text.contains("DELA CRUZ, JUAN") && text.contains("D'ANGELO, MARIA"), qPrintable(text));

        frmReportsRange cash(8);
        period(cash.dpStartDate, cash.dpEndDate);
        QVERIFY(reportOf(cash.cmdGenerate).contains("LOPEZ, RICARDO"));

        frmReportsRange summary(1);
        period(summary.dpStartDate, summary.dpEndDate);
        text = reportOf(summary.cmdGenerate);
        QVERIFY2(text.contains("IN-PATIENT") && text.contains("CASH"), qPrintable(text));

        frmLocDateRange fast(83);
        period(fast.dpStartdate, fast.dpEndDate);
        // Picks the location by its stored id, not its caption. findData gives -1 for an id not in
        // the box, which would leave nothing selected.
        fast.cbLocation->setCurrentIndex(fast.cbLocation->findData("20"));
        QVERIFY(reportOf(fast.cmdOK).contains("PARACETAMOL"));

        frmLocDateRange expiring(90);
        // The dates are set without period(), whose maximum of 12 December would cut off an end
        // date 78 days ahead.
        expiring.dpStartdate->setDate(kToday);
        expiring.dpEndDate->setDate(QDate(2027, 2, 28));
        QVERIFY(reportOf(expiring.cmdOK).contains("DEXTROSE"));

        frmReportDateRange admissions(6);
        period(admissions.dpStartDate, admissions.dpEndDate);
        QVERIFY(reportOf(admissions.cmdGenerate).contains("DELA CRUZ, JUAN"));

        frmReportDateRange senior(4);
        period(senior.dpStartDate, senior.dpEndDate);
        // The senior's invoice, and the senior's receipt paid at billing, whose line keeps the class.
        text = reportOf(senior.cmdGenerate);
        QVERIFY2(text.contains("LOPEZ, RICARDO") && text.contains("OR0045120"), qPrintable(text));

        frmReports discharge(2);
        discharge.dpReportDate->setMaximumDate(kToday);
        discharge.dpReportDate->setDate(kToday);
        QVERIFY(reportOf(discharge.cmdGenerate).contains("DAILY DISCHARGE REPORT"));

        // The critical-stocks badge's report.
        frmView& view = frmView::instance();
        // No dialog chooses this report, so its number is set on the one shared view before it
        // runs. The number stays on that instance afterwards.
        view.WhatReport = 81;
        Prompt::queueDialog([&](QDialog*) { text = view.report()->document().text(); });
        Prompt::exec(&view);
        QVERIFY2(text.contains("MORPHINE"), qPrintable(text));
    }
};

TABLORA_TEST(DemoReports)
#include "tst_DemoReports.moc"
