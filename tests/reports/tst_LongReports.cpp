#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/TaskProgress.h"
#include "reports/ReportFixture.h"
#include "reports/dialogs/frmReportsRange.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/frmView.h"
#include "suite/SessionLogin.h"
#include "support/ScriptedOdbc.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QDateEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

const QString kYearsReport = "Reading the report...\nDISTRIBUTION REPORT (ALL)\n" + kYearStart.toString("MM/dd/yyyy") +
                             " to " + kReportDay.toString("MM/dd/yyyy");

// The progress windows shown so far: their texts, and whether a unit of work was open as each showed.
QList<Prompt::Shown> progressShown() {
    QList<Prompt::Shown> shown;
    for (const Prompt::Shown& s : Prompt::shown())
        if (s.kind == QLatin1String("progress")) shown << s;
    return shown;
}

void pressCancel(QDialog* progress) { static_cast<QProgressDialog*>(progress)->cancel(); }

// The report window on the distribution report of the year up to the fixture's day: the pages it showed, none
// when it closed without a report.
int showYearsReport() {
    frmView& view = frmView::instance();
    view.WhatReport = 21;
    view.StartDate = kYearStart.toString("MM/dd/yyyy");
    view.EndDate = kReportDay.toString("MM/dd/yyyy");
    int pages = 0;
    Prompt::queueDialog([&](QDialog* d) {
        QCoreApplication::processEvents();
        if (d->isVisible()) pages = static_cast<frmView*>(d)->CRViewer1->pageCount();
    });
    Prompt::exec(&view);
    return pages;
}

// What the report window was given when the dialog opened it (WhatReport 0: not opened).
qint16 generated(QPushButton* button) {
    qint16 code = 0;
    Prompt::queueDialog([&](QDialog* d) { code = static_cast<frmView*>(d)->WhatReport; });
    QTest::mouseClick(button, Qt::LeftButton);
    return code;
}

// The income summary of the period as its dialog generates it: the text of the pages its window showed.
QString incomeSummaryOf(const QDate& start, const QDate& end) {
    frmReportsRange dialog(1);
    dialog.dpStartDate->setDate(start);
    dialog.dpEndDate->setDate(end);
    QString pages;
    Prompt::queueDialog([&](QDialog* d) { pages = static_cast<frmView*>(d)->report()->document().text(); });
    QTest::mouseClick(dialog.cmdGenerate, Qt::LeftButton);
    return pages;
}

}  // namespace

// A report that reads long shows its progress while its statement runs, with the report's name and period, and
// its Cancel interrupts the statement: nothing of the report is shown or kept, and the program goes on.
class LongReports : public QObject {
    Q_OBJECT
private slots:
    void init() { useSourceReports(); }

    // The read ends as interrupted, not by finishing; the window closes without a page and the same report,
    // asked again, reads to its end.
    void cancelStopsAYearsReportAsItReads() {
        Fixture f;
        addReportFixture(f);
        addAYearOfIssues(f, 5000);
        queueProgress(pressCancel);
        QCOMPARE(showYearsReport(), 0);
        QCOMPARE(progressShown().size(), 1);
        QCOMPARE(progressShown().first().text, kYearsReport);
        QCOMPARE(shownMessages(), QStringList{"The report was cancelled."});
        QCOMPARE(f.db().lastFailure()->text, QString("interrupted"));
        QVERIFY(!programEndRequested());
        Prompt::reset();
        QVERIFY(showYearsReport() > 0);
        QCOMPARE(shownMessages(), QStringList());
    }

    // On the hospital's server the statement runs while the window waits; Cancel reaches it through the
    // driver manager's SQLCancel on that statement's own handle, and the report is told cancelled.
    void cancelReachesTheServersStatement() {
        Fixture f;
        ScriptedOdbc server;
        gCurrentUser->useDatabase(Database::openOdbc(QStringLiteral("DSN=HOSPITAL;UID=pharmacy"),
                                                     QString::fromLatin1(ScriptedOdbc::kDriver)));
        const QString read = QStringLiteral("SELECT ISNULL(d.DispenserName");
        server.answer(read, {{}, std::nullopt, /*runsUntilCancelled*/ true});
        queueProgress(pressCancel);
        QCOMPARE(showYearsReport(), 0);
        QCOMPARE(shownMessages(), QStringList{"The report was cancelled."});
        qsizetype at = -1;
        for (qsizetype i = 0; i < server.sent().size() && at < 0; ++i)
            if (server.sent().at(i).startsWith(read)) at = i;
        QVERIFY(at >= 0);
        QCOMPARE(server.cancelled(), QList<const void*>{server.handles().at(at)});
        QVERIFY(!programEndRequested());
    }

    // The income summary's rebuild runs in one unit of work: cancelled, it rolls back and the work table holds
    // what it held; its window showed before the unit of work began, and the report window does not open.
    // Generated again, it rebuilds the table.
    void aCancelledIncomeSummaryLeavesItsTableAsItWas() {
        Fixture f;
        addReportFixture(f);
        addAYearOfIssues(f, 5000);
        const QString own = f.db().workKey();
        f.exec(
            "INSERT INTO tbPharmaIncomeSummary (HostID, MadeOn, PatientType, ItemName, NetAmount) VALUES "
            "('OTHER-COPY', GETDATE(), 'I', 'OTHER ROW', 5), (?, GETDATE(), 'C', 'STALE ROW', 9)",
            {own});
        frmReportsRange dialog(1);
        dialog.dpStartDate->setDate(kYearStart);
        dialog.dpEndDate->setDate(kReportDay);
        queueProgress(pressCancel);
        QCOMPARE(generated(dialog.cmdGenerate), qint16(0));
        QCOMPARE(shownMessages(), QStringList{"The report was cancelled."});
        QCOMPARE(progressShown().size(), 1);
        QCOMPARE(progressShown().first().text, "Reading the report...\nIncome Summary Report\n" +
                                                   kYearStart.toString("MM/dd/yyyy") + " to " +
                                                   kReportDay.toString("MM/dd/yyyy"));
        QVERIFY(!progressShown().first().insideWork);
        QCOMPARE(f.db().lastFailure()->text, QString("interrupted"));
        QCOMPARE(f.db().transactionDepth(), 0);
        QCOMPARE(f.count("tbPharmaIncomeSummary"), 2);
        QCOMPARE(f.count("tbPharmaIncomeSummary", "ItemName = 'STALE ROW'"), 1);
        Prompt::reset();
        QCOMPARE(generated(dialog.cmdGenerate), qint16(6));
        QCOMPARE(f.count("tbPharmaIncomeSummary", "ItemName = 'STALE ROW'"), 0);
        QVERIFY(f.count("tbPharmaIncomeSummary", "HostID = ?", {own}) > 5000);
        QCOMPARE(f.count("tbPharmaIncomeSummary", "ItemName = 'OTHER ROW'"), 1);
    }

    // A day's rebuild straight after a year's replaces that day's lines alone, by the copy's key and the day: it
    // prints what the day's rebuild prints on an empty table, and the year's other days are left in place.
    void aDaysIncomeSummaryAfterAYearsRebuildsTheDayAlone() {
        Fixture f;
        addReportFixture(f);
        addAYearOfIssues(f, 5000);
        const QString host = QStringLiteral("HostID = ?");
        const QString day = host +
                            QStringLiteral(" AND TransDate >= '%1' AND TransDate < '%2'")
                                .arg(kReportDay.toString(Qt::ISODate), kReportDay.addDays(1).toString(Qt::ISODate));
        const QVariantList own{f.db().workKey()};
        const QString dayAlone = incomeSummaryOf(kReportDay, kReportDay);
        const int daysLines = f.count("tbPharmaIncomeSummary", day, own);
        QVERIFY(daysLines > 0);
        QVERIFY(!incomeSummaryOf(kYearStart, kReportDay).isEmpty());
        const int yearsLines = f.count("tbPharmaIncomeSummary", host, own);
        QVERIFY(yearsLines > 5000);
        QCOMPARE(incomeSummaryOf(kReportDay, kReportDay), dayAlone);
        QCOMPARE(f.count("tbPharmaIncomeSummary", day, own), daysLines);
        QCOMPARE(f.count("tbPharmaIncomeSummary", host, own), yearsLines);
    }
};

TABLORA_TEST(LongReports)
#include "tst_LongReports.moc"
