#include "app/AccountChecks.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "cash/CashFixture.h"
#include "cash/cashreport/frmCashReport.h"
#include "database/Database.h"
#include "database/PostedLines.h"
#include "main/frmPharma.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/UserFolders.h"
#include "posting/posted/frmListPostedOP.h"
#include "reports/ReportText.h"
#include "reports/dialogs/frmReportsRange.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/frmView.h"
#include "support/Fixture.h"
#include "support/PreviousRelease.h"
#include "support/PrivateFiles.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>
#include <cmath>

using namespace tablora;

namespace {

// The rows a table of the files holds, read past any table of the connection's own that stands in its place.
int rowsInTheFiles(const QString& table) {
    QSqlQuery q(db().qt());
    return q.exec(QStringLiteral("SELECT count(*) FROM main.") + table) && q.next() ? q.value(0).toInt() : -1;
}

// Where a slip is made from: a visit's posted medicines (reprinted), the main window's unpaid assessments
// (reprinted), or the cash entry window's preview of the lines typed.
enum class SlipFrom { PostedList, Assessments, AssessmentPreview };

// What a reprint put before the user: the slips printed and the report window's text.
struct SlipsShown {
    QStringList texts;
    SlipsShown() {
        setPrintSink([this](Report& r) { texts << r.document().text(); });
        Prompt::queueDialog([this](QDialog* d) {
            if (ReportPtr r = static_cast<frmView*>(d)->report()) texts << r->document().text();
        });
    }
    ~SlipsShown() { setPrintSink({}); }
    SlipsShown(const SlipsShown&) = delete;
    SlipsShown& operator=(const SlipsShown&) = delete;
};

int rowOf(const FlexGrid& grid, int column, const QString& text) {
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, column).trimmed() == text) return r;
    return -1;
}

// The slip made as the user asks for it: its row chosen in its window and Reprint, or an item typed and Preview.
void makeSlip(SlipFrom from, const QString& patient, const QString& reference) {
    if (from == SlipFrom::AssessmentPreview) {
        frmCashEntry entry;
        test::openWindow(entry);
        test::enterLine(entry, 1, reference, QStringLiteral("2"));
        QTest::mouseClick(entry.cmdPrintPreview, Qt::LeftButton);
        return;
    }
    if (from == SlipFrom::PostedList) {
        frmListPostedOP list(patient);
        list.show();
        const int row = rowOf(*list.flexMSHList, 1, reference);
        QVERIFY2(row > 0, qPrintable(reference));
        list.flexMSHList->setRow(row);
        QTest::mouseClick(list.cmdPrint, Qt::LeftButton);
        return;
    }
    auto* main = qobject_cast<frmPharma*>(gMainForm);
    QVERIFY(main);
    QTreeWidgetItem* unpaid = main->node(QStringLiteral("_4.2.1"));
    QVERIFY(unpaid);
    for (QTreeWidgetItem* p = unpaid->parent(); p; p = p->parent()) p->setExpanded(true);
    main->treCategory->setCurrentItem(unpaid);
    main->treCategory_NodeClick(unpaid);
    const int row = rowOf(*main->flexMSHList, 0, reference);
    QVERIFY2(row > 0, qPrintable(reference));
    main->flexMSHList->setRow(row);
    main->menuAction(QStringLiteral("mnuReprintAssess"))->trigger();
}

}  // namespace

Q_DECLARE_METATYPE(SlipFrom)

// An archive: the data folder the previous release wrote, which this user may only read, opened by today's
// start-up. It opens read-only, says it is an earlier release's, shows its records and reports as this release
// reads them, saves nothing, and is left as it was, every file and mode of it.
class PreviousReleaseArchive : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PreviousReleaseStart> f;
    QStringList told;
    // The copy an earlier run of an archive left behind when it crashed.
    QString leftCopy;
    QString copy;

private slots:
    void initTestCase() {
        test::useSourceReports();
        leftCopy = QDir(temporaryFolder()).filePath(QStringLiteral("tablora-archive-LeFt01"));
        QVERIFY(QDir().mkpath(leftCopy));
        QFile left(QDir(leftCopy).filePath(QStringLiteral("PATIENT_DATA.db")));
        QVERIFY(left.open(QIODevice::WriteOnly) && left.write("patients") == 8);
        left.close();
        f = std::make_unique<test::PreviousReleaseStart>(test::PreviousReleaseStart::Kept::Archived);
        if (!f->archived()) QSKIP("this machine lets the test write a read-only folder");
        told = test::shownMessages();
        QVERIFY(f->started());
        copy = db().upgradedCopyFolder();
    }
    void cleanupTestCase() {
        if (!f) return;
        const QString folder = f->folder();
        const QStringList found = f->foundAtStart();
        const bool archived = f->archived();
        f.reset();
        if (!archived) return;
        QCOMPARE(test::folderAsItStands(folder), found);
        // The copy goes with the connection.
        QVERIFY(!copy.isEmpty());
        QVERIFY(!QFileInfo::exists(copy));
    }

    // The copy of patients' records is the user's alone, in the temporary folder; one a crashed run left
    // there is gone by the time the sign-in opens the archive.
    void theCopyIsTheUsersAloneAndNoneIsLeftBehind() {
        QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(temporaryFolder()).absoluteFilePath());
        QVERIFY(test::ownerOnly(copy));
        const QFileInfoList files = QDir(copy).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        QVERIFY(!files.isEmpty());
        for (const QFileInfo& file : files) QVERIFY2(test::ownerOnly(file.filePath()), qPrintable(file.fileName()));
        QVERIFY(!QFileInfo::exists(leftCopy));
        QCOMPARE(QDir(temporaryFolder()).entryList({QStringLiteral("tablora-archive-*")}, QDir::Dirs),
                 QStringList{QFileInfo(copy).fileName()});
    }

    void theStartSaysItIsAnEarlierReleasesFolder() {
        QVERIFY(db().isReadOnly());
        QVERIFY(db().isEarlierRelease());
        QCOMPARE(told, QStringList{QStringLiteral("The data folder %1 was made by an earlier release of Tablora and "
                                                  "cannot be written to. Its records and reports can be looked at as "
                                                  "this release reads them, but nothing can be saved, and the folder "
                                                  "is left as it was; call IT support.")
                                       .arg(QDir::toNativeSeparators(f->folder()))});
    }

    // What that release stored reads as the upgraded folder reads it: a report of its day and an account.
    void itsRecordsAndReportsAreThere() {
        const QString text = test::reportText(test::reportPeriod(62, "12/11/2026", "12/11/2026"));
        QStringList printed;
        for (const char* label : {"Gross:", "Discount:", "Net:"})
            printed << QString::number(test::figures(text, QLatin1String(label)).value(0, -1e9), 'f', 2);
        QVERIFY2(printed.join(u'|') == "403.30|80.66|322.64", qPrintable(text));
        QCOMPARE(GetChargesAccount("A0005"), Currency::fromText("12.31"));
    }

    // The reports that first rebuild a work table are made too: the rebuild goes to the connection's own
    // tables, the files' stay as they were (and the folder, cleanupTestCase), and the income summary prints the
    // day's posted lines, by each site's template.
    void theReportsThatRebuildAWorkTableAreMade_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("newFormat");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("file");
        QTest::newRow("the income summary") << "" << false << 6 << "IncomeSummary.rpt";
        QTest::newRow("its new format") << "" << true << 6 << "IncomeSummaryNew.rpt";
        QTest::newRow("the income statement") << "TRUV" << false << 61 << "IncomeStmt.rpt";
    }
    void theReportsThatRebuildAWorkTableAreMade() {
        QFETCH(QString, site);
        QFETCH(bool, newFormat);
        QFETCH(int, code);
        QFETCH(QString, file);
        Prompt::reset();
        const int summaryRows = rowsInTheFiles("tbPharmaIncomeSummary");
        const int cashRows = rowsInTheFiles("Pharma_IncomeCash");
        const QDate day(2026, 12, 11);
        gClientCode = site;
        frmReportsRange range(1);
        range.dpStartDate->setDate(day);
        range.dpEndDate->setDate(day.addDays(1));
        range.chkType->setChecked(newFormat);
        const test::Generated summary = test::generatedBy(range.cmdGenerate);
        gClientCode.clear();
        QCOMPARE(test::shownMessages(), QStringList());
        QCOMPARE(int(summary.code), code);
        QCOMPARE(summary.file, file);
        const double net = db().scalar(QStringLiteral("SELECT SUM(p.Net) FROM (") + postedLinesQuery() +
                                           QStringLiteral(") p WHERE p.TransDate >= ? AND p.TransDate < ?"),
                                       {day, day.addDays(2)})
                               .toDouble();
        QVERIFY(net > 0);
        const QList<double> nets = test::figures(summary.text, QLatin1String("Net:"));
        QVERIFY2(!nets.isEmpty(), qPrintable(summary.text));
        QCOMPARE(nets.last(), std::round(net * 100) / 100);

        frmCashReport::ReportType = 1;
        frmCashReport cash;
        cash.dpReportDate->setDate(day);
        cash.optAll->setChecked(true);
        const test::Generated daily = test::generatedBy(cash.cmdGenerate);
        QCOMPARE(test::shownMessages(), QStringList());
        QCOMPARE(int(daily.code), 29);
        QVERIFY(!daily.text.isEmpty());

        QCOMPARE(rowsInTheFiles("tbPharmaIncomeSummary"), summaryRows);
        QCOMPARE(rowsInTheFiles("Pharma_IncomeCash"), cashRows);
    }

    // A slip is reprinted or previewed in the archive as in any folder: its buffer is filled in the connection's
    // own table, the slip shows its lines, and the files' buffers stay as they were (and the folder,
    // cleanupTestCase).
    void aSlipIsMadeFromTheArchive_data() {
        QTest::addColumn<SlipFrom>("from");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("an employee's charge slip") << SlipFrom::PostedList << "2026000047B"
                                                   << "00001001" << QStringList{"00001001", "PARACETAMOL", "22.80"};
        QTest::newRow("a credit memo") << SlipFrom::PostedList << "2026000047B"
                                       << "CM0000001" << QStringList{"CM0000001", "PARACETAMOL", "9.12"};
        QTest::newRow("a credit memo of two slips")
            << SlipFrom::PostedList << "2026000047B"
            << "CM0000002" << QStringList{"CM0000002", "PARACETAMOL", "22.80", "OMEPRAZOLE", "188.60"};
        QTest::newRow("a walk-in's assessment") << SlipFrom::Assessments << ""
                                                << "PH000002" << QStringList{"PH000002", "OMEPRAZOLE", "8.70", "1.74"};
        QTest::newRow("an assessment's preview")
            << SlipFrom::AssessmentPreview << ""
            << "100011" << QStringList{"PREVIEW", "OMEPRAZOLE", "AMOUNT DUE  17.40"};
    }
    void aSlipIsMadeFromTheArchive() {
        QFETCH(SlipFrom, from);
        QFETCH(QString, patient);
        QFETCH(QString, reference);
        QFETCH(QStringList, lines);
        Prompt::reset();
        const int chargeRows = rowsInTheFiles("tbPharmaChargePrint");
        const int memoRows = rowsInTheFiles("tbPharmaCMPrint");
        QVERIFY(chargeRows > 0);
        QStringList shown;
        {
            const SlipsShown slips;
            makeSlip(from, patient, reference);
            shown = slips.texts;
        }
        QCOMPARE(test::shownMessages(), QStringList());
        QCOMPARE(shown.size(), 1);
        for (const QString& line : lines) QVERIFY2(shown.first().contains(line), qPrintable(shown.first()));
        QCOMPARE(rowsInTheFiles("tbPharmaChargePrint"), chargeRows);
        QCOMPARE(rowsInTheFiles("tbPharmaCMPrint"), memoRows);
        QCOMPARE(db().transactionDepth(), 0);
    }

    void nothingIsSaved() {
        Prompt::reset();
        keepWorkOnFailure([] {
            UnitOfWork work(db());
            db().execute("INSERT INTO tbInvUserLog (UserID, Module, LogText) VALUES ('1001', 'Pharmacy', 'C1')");
            work.commit();
        });
        QCOMPARE(test::shownMessages(), QStringList{"The save failed: The database cannot be written to.\r\nNothing "
                                                    "was saved. Your entries are kept on this window; call IT "
                                                    "support."});
        QCOMPARE(db().scalar("SELECT count(*) FROM tbInvUserLog WHERE LogText = 'C1'").toInt(), 0);
    }
};

TABLORA_TEST(PreviousReleaseArchive)
#include "tst_PreviousReleaseArchive.moc"
