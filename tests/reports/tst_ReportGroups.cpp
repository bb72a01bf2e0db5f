/*
 * Checks that a template may group its rows only when its query sorts by the group's keys first,
 * and that each group then prints whole. The parsing tests hand template text to
 * parseReportTemplate and look at the keys it returns or the AppError it throws. The printing
 * tests seed the fixture's database, open a report by its code through the shared frmView and read
 * the text of the laid-out document, so the rows must be inserted before the report is opened.
 */
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "reports/ReportFixture.h"
#include "reports/ReportTestSupport.h"
#include "reports/engine/ReportTemplate.h"
#include "reports/engine/frmView.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

// A list grouped by `by`, its query sorted by `order`.
QString groupedTemplate(const QString& by, const QString& order) {
    return QStringLiteral(
               "[report]\ntitle = Groups\n[tables]\ntbPharmaChargePrint = INVENTORY.dbo.tbPharmaChargePrint\n"
               "[query]\nSELECT p.Nurse, ISNULL(p.Idnum, '') AS IdNum, LTRIM(RTRIM(p.Description)) AS Drug, "
               "p.Amount\nFROM {tbPharmaChargePrint} p\nWHERE p.Amount > (SELECT MIN(x.Amount) FROM "
               "{tbPharmaChargePrint} x ORDER BY x.Nurse)\n%1\n"
               "[columns]\nDrug | Item | 80 | left\n[group]\nby = %2\nheader = bold | {Nurse}\n")
        .arg(order, by);
}

// The report window's report for a code, over the fixture's period (March 2026).
ReportPtr reportOf(qint16 code) {
    // The view is one shared instance and may still hold an earlier request. The period and shift
    // are set after fillRequest so that these values stand.
    frmView& view = frmView::instance();
    fillRequest(view, code);
    view.StartDate = QStringLiteral("03/01/2026");
    view.EndDate = QStringLiteral("03/31/2026");
    view.Shift = QStringLiteral("1");
    ReportPtr shown;
    // The handler must be queued before exec, which runs it while the view is up. The copied
    // ReportPtr keeps the report alive afterwards, and stays null if the handler never runs.
    Prompt::queueDialog([&](QDialog* d) { shown = static_cast<frmView*>(d)->report(); });
    Prompt::exec(&view);
    return shown;
}

// How many lines of a report's text are exactly the given one.
int linesReading(const QString& text, const QString& wanted) {
    int count = 0;
    // Only whole lines count, apart from blanks at their ends: a heading printed twice gives 2, a
    // longer line containing it gives nothing.
    for (const QString& line : text.split(u'\n'))
        if (line.trimmed() == wanted) ++count;
    return count;
}

// Two in-patients of one name admitted on the fixture's day, each issued one line
// (30.00 and 50.00); the first gets a second line of 0.00 after the other's.
void addNamesakes(Fixture& f) {
    f.exec(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('H7', 'DELA CRUZ', 'JUAN'), "
        "('H8', 'DELA CRUZ', 'JUAN')");
    f.exec(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, RoomID, DoctorID) VALUES "
        "('2026000701', 'H7', '2026-03-10 08:00:00', 'R1', 'D1'), "
        "('2026000702', 'H8', '2026-03-10 08:10:00', 'R1', 'D1')");
    // Sorted by name and time alone these rows would run H7, H8, H7 and break one admission into
    // two groups. The 0.00 line provokes that split while the whole group's sum stays 30.00.
    f.exec(
        "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, Amount, UserID, "
        "LocationID, Shift) VALUES "
        "('PH', 'H7', '2026000701', '900001', '2026-03-10 09:05:00', 'CS0701', 1, 30, '1001', '20', 1), "
        "('PH', 'H8', '2026000702', '900001', '2026-03-10 09:10:00', 'CS0702', 1, 50, '1001', '20', 1), "
        "('PH', 'H7', '2026000701', '900001', '2026-03-10 09:15:00', 'CS0703', 1, 0, '1001', '20', 1)");
}

}  // namespace

class ReportGroups : public QObject {
    Q_OBJECT
private slots:
    void init() { useSourceReports(); }

    void aGroupMustHeadItsSortOrder_data() {
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("refusal");  // empty: the template opens
        QTest::newRow("its column") << "Nurse"
                                    << "ORDER BY p.Nurse, p.ChargePrintID" << QString();
        QTest::newRow("the name it is selected as") << "Drug"
                                                    << "ORDER BY Drug DESC, p.Amount" << QString();
        QTest::newRow("the expression it is selected as")
            << "Drug"
            << "ORDER BY LTRIM(RTRIM(p.Description)), p.Amount" << QString();
        // IdNum is selected as ISNULL(p.Idnum, ''); sorting by the column it is made from also
        // brings its equal values together.
        QTest::newRow("the column its expression reads") << "IdNum"
                                                         << "ORDER BY p.Idnum, p.Amount" << QString();
        // The keys count as a set: sorted by Idnum and then Nurse, the rows of one pair are still
        // adjacent.
        QTest::newRow("two keys, either order") << "Nurse, IdNum"
                                                << "ORDER BY p.Idnum, p.Nurse, p.Amount" << QString();
        // Amounts 1, 2 and 3 charged by nurses A, B and A would print the groups A, B, A.
        QTest::newRow("after another column")
            << "Nurse"
            << "ORDER BY p.Amount, p.Nurse"
            << "the rows are grouped by Nurse but sorted by p.Amount, p.Nurse; the sort order must begin with the "
               "group's keys";
        QTest::newRow("one of two keys") << "Nurse, IdNum"
                                         << "ORDER BY p.Nurse, p.Amount, p.Idnum"
                                         << "the rows are grouped by Nurse, IdNum but sorted by p.Nurse, p.Amount, "
                                            "p.Idnum";
        // The p. prefix means the table's own column Drug, not the value selected under that name,
        // which is made from Description.
        QTest::newRow("another column of the same name") << "Drug"
                                                         << "ORDER BY p.Drug"
                                                         << "the rows are grouped by Drug but sorted by p.Drug";
        QTest::newRow("no sort order") << "Nurse" << QString() << "the rows are grouped by Nurse but sorted by nothing";
    }
    void aGroupMustHeadItsSortOrder() {
        QFETCH(QString, by);
        QFETCH(QString, order);
        QFETCH(QString, refusal);
        const QString text = groupedTemplate(by, order);
        if (refusal.isEmpty()) {
            // The keys come back as a list without blanks, so "Nurse, IdNum" is compared as
            // "Nurse,IdNum". `by` itself is changed, after the text was built.
            QCOMPARE(parseReportTemplate(text, "Groups.rpt").groupBy.join(u','), by.remove(u' '));
            return;
        }
        try {
            parseReportTemplate(text, "Groups.rpt");
            QFAIL("a template grouped apart from its sort order opened");
        } catch (const AppError& e) {
            QVERIFY2(e.description().startsWith("Report template Groups.rpt, line 13: " + refusal),
                     qPrintable(e.description()));
        }
    }

    // A template of a procedure shows no sort order to check: it cannot group.
    void aProceduresTemplateCannotGroup() {
        QVERIFY_THROWS_EXCEPTION(
            AppError, parseReportTemplate("[procedure]\nname = Pharma_X\n[group]\nby = Nurse\n", "Proc.rpt"));
    }

    // A refused template throws when loaded. The messages are gathered, not stopped at the first,
    // so one run names every such template.
    void everyTemplateSortsByItsGroupFirst() {
        const QDir folder(test::reportsFolder());
        const QStringList files = folder.entryList({QStringLiteral("*.rpt")}, QDir::Files);
        // This limit and the one on `grouped` keep the test from passing on an empty or wrong
        // folder, or when groups are no longer read.
        QVERIFY(files.size() > 100);
        QStringList faults;
        int grouped = 0;
        for (const QString& file : files) {
            try {
                if (!loadReportTemplate(folder.filePath(file)).groupBy.isEmpty()) ++grouped;
            } catch (const AppError& e) {
                faults << e.description();
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY(grouped > 60);
    }

    // The income reports group by the admission: two patients of one name are two groups.
    void twoAdmissionsOfOneNamePrintApart_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("4 daily") << 4;
        QTest::newRow("34 daily per shift") << 34;
        QTest::newRow("43 monthly") << 43;
        QTest::newRow("44 monthly per shift") << 44;
    }
    void twoAdmissionsOfOneNamePrintApart() {
        QFETCH(int, code);
        Fixture f;
        addReportFixture(f);
        addNamesakes(f);
        const ReportPtr report = reportOf(qint16(code));
        QVERIFY(report);
        const QString text = report->document().text();
        QCOMPARE(linesReading(text, "DELA CRUZ, JUAN  2026000701"), 1);
        QCOMPARE(linesReading(text, "DELA CRUZ, JUAN  2026000702"), 1);
        // The separate sums are 30.00 + 0.00 and 50.00; 80.00 is what a single group for the
        // shared name would print.
        QVERIFY2(text.contains("Subtotal: 30.00") && text.contains("Subtotal: 50.00"), qPrintable(text));
        QVERIFY2(!text.contains("Subtotal: 80.00"), qPrintable(text));
    }

    // Code 21 groups by drug, code 26 by doctor: each group prints once with its whole subtotal.
    void eachGroupPrintsOnceWithItsWholeSubtotal() {
        Fixture f;
        addReportFixture(f);
        f.exec(
            "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc) VALUES ('900002', 'PARACETAMOL', '500MG TAB'), "
            "('900003', 'ASCORBIC', '500MG TAB')");
        f.exec(
            "INSERT INTO tbPharmaDispenser (Code, DispenserName, EmployeeID, Status) VALUES ('8', 'ZED DISPENSER', "
            "'1002', 'A')");
        // Dispenser 7 gives 3 paracetamol and an ascorbic, dispenser 8 five paracetamol.
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, Amount, "
            "UserID, LocationID, Shift, DispenserCode) VALUES "
            "('PH', 'H1', '2026000901', '900002', '2026-03-10 09:20:00', 'CS0801', 3, 3, '1001', '20', 1, 7), "
            "('PH', 'H1', '2026000901', '900003', '2026-03-10 09:25:00', 'CS0802', 1, 1, '1001', '20', 1, 7), "
            "('PH', 'H1', '2026000901', '900002', '2026-03-10 09:30:00', 'CS0803', 5, 5, '1002', '20', 1, 8)");
        // By time of issue the rows run paracetamol, ascorbic, paracetamol. One heading and 3 + 5
        // = 8 show that the rows of both dispensers were brought together.
        QString text = reportOf(21)->document().text();
        QCOMPARE(linesReading(text, "PARACETAMOL 500MG TAB"), 1);
        QVERIFY2(text.contains("Subtotal: 8"), qPrintable(text));

        // Dr. Lim's three patients stay at stations A and C, Dr. Santos's at station B.
        f.exec(
            "INSERT INTO BUILD_FILE..tbCoDoctor (doctorid, LastName, FirstName) VALUES ('D2', 'LIM', 'DR.'), "
            "('D3', 'SANTOS', 'DR.')");
        f.exec(
            "INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status) VALUES ('NS0', 'A STATION', 'A'), "
            "('NS8', 'B STATION', 'A'), ('NS9', 'C STATION', 'A')");
        f.exec(
            "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, StationID, Status) VALUES "
            "('RA', 'ROOM A', 'NS0', 'A'), ('RB', 'ROOM B', 'NS8', 'A'), ('RC', 'ROOM C', 'NS9', 'A')");
        // In station order the rows run Lim, Santos, Lim, so sorting by station first would print
        // Lim twice, with 2 patients and 1. All four admissions carry hospital number H1, so the
        // expected 3 counts admissions.
        f.exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, RoomID, DoctorID) VALUES "
            "('2026000801', 'H1', '2026-03-10 08:00:00', 'RA', 'D2'), "
            "('2026000802', 'H1', '2026-03-10 08:00:00', 'RB', 'D3'), "
            "('2026000803', 'H1', '2026-03-10 08:00:00', 'RC', 'D2'), "
            "('2026000804', 'H1', '2026-03-10 08:00:00', 'RA', 'D2')");
        text = reportOf(26)->document().text();
        QCOMPARE(linesReading(text, "LIM, DR."), 1);
        QVERIFY2(text.contains("Patients: 3"), qPrintable(text));
    }
};

TABLORA_TEST(ReportGroups)
#include "tst_ReportGroups.moc"
