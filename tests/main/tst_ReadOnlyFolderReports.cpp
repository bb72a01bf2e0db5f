#include "app/mdlMain.h"
#include "cash/cashreport/frmCashReport.h"
#include "database/Database.h"
#include "database/PostedLines.h"
#include "platform/Prompt.h"
#include "reports/ReportFixture.h"
#include "reports/ReportText.h"
#include "reports/dialogs/frmReportsRange.h"
#include "reports/engine/frmView.h"
#include "support/Fixture.h"
#include "support/PreviousRelease.h"
#include "support/ReadOnlyFolder.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>

using namespace tablora;
using namespace tablora::test;

namespace {

Generated incomeSummaryOf(const QDate& day) {
    frmReportsRange range(1);
    range.dpStartDate->setDate(day);
    range.dpEndDate->setDate(day);
    return generatedBy(range.cmdGenerate);
}

}  // namespace

// A data folder of this release that the user may only read (a copy on a read-only mount, or one given
// read-only by the administrator) opens read-only: the reports that first rebuild a work table are made there
// as anywhere, and the folder is left as it was, every file and mode of it.
class ReadOnlyFolderReports : public QObject {
    Q_OBJECT
private slots:
    void init() { useSourceReports(); }

    // The income summary prints the day's posted lines, and again the same when generated again (its rebuild
    // replaced its own lines); the cash day's report is made from the day's paid receipts.
    void theReportsThatRebuildAWorkTableAreMade() {
        const FixturesOnFiles files;
        Fixture f;
        addReportFixture(f);
        const QString folder = f.db().folder();
        const ReadOnlyFolder readOnly(folder);
        if (!readOnly.made()) QSKIP("this machine lets the test write a read-only folder");
        f.startAgain();
        QVERIFY(f.db().isReadOnly());
        const QStringList before = folderAsItStands(folder);

        const Generated summary = incomeSummaryOf(kReportDay);
        QCOMPARE(shownMessages(), QStringList());
        QCOMPARE(int(summary.code), 6);
        const double net = f.db()
                               .scalar(QStringLiteral("SELECT SUM(p.Net) FROM (") + postedLinesQuery() +
                                           QStringLiteral(") p WHERE p.TransDate >= ? AND p.TransDate < ?"),
                                       {kReportDay, kReportDay.addDays(1)})
                               .toDouble();
        QVERIFY(net > 0);
        const QList<double> nets = figures(summary.text, QStringLiteral("Net:"));
        QVERIFY2(!nets.isEmpty(), qPrintable(summary.text));
        QCOMPARE(nets.last(), std::round(net * 100) / 100);
        QCOMPARE(incomeSummaryOf(kReportDay).text, summary.text);

        frmCashReport::ReportType = 1;
        frmCashReport cash;
        cash.dpReportDate->setDate(kReportDay);
        cash.optAll->setChecked(true);
        const Generated daily = generatedBy(cash.cmdGenerate);
        QCOMPARE(shownMessages(), QStringList());
        QCOMPARE(int(daily.code), 29);
        QVERIFY(daily.text.contains(QStringLiteral("FIXTURE BUYER")));
        QCOMPARE(f.scalar("SELECT group_concat(ORNumber) FROM Pharma_IncomeCash").toString(), QString("OR000009"));

        QCOMPARE(folderAsItStands(folder), before);
    }
};

TABLORA_TEST(ReadOnlyFolderReports)
#include "tst_ReadOnlyFolderReports.moc"
