/*
 * Checks that patients with unsold transcription notes are listed in the main window and handed
 * from there to the cash sale. seed() stores notes that differ in status, revenue and billing, and
 * sells two of them through sell(), the same posting that a later test uses to make a patient
 * leave the list. The tests compare the stored procedures' rows with what node _4.4 shows, then
 * open a row by double click, Return or toolbar button, with a handler standing in for
 * frmEntryCash. Closed bills, empty billing dates and the demo data are covered too. The Fixture
 * and its rows come before the Window in each test that has one.
 */
#include "MainWindowDriver.h"
#include "app/PatientChecks.h"
#include "app/mdlMain.h"
#include "cash/sales/CashSaleGrid.h"
#include "cash/sales/TranscriptionSale.h"
#include "main/ProcessingWindows.h"
#include "main/frmPharma.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"
#include "support/EmptyDates.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QTest>
#include <QTreeWidget>

using namespace tablora;

namespace {

// The row's TranscriptionID is left to the database, which is why sell() has to look it up.
// HospNum is the ID with "H" in front, so it matches the patients seed() stores.
void note(test::Fixture& f, const QString& request, const QString& id, const QString& room, const QString& item,
          const QString& status = QString(), const QString& revenue = QStringLiteral("PH")) {
    f.exec(
        "INSERT INTO STATION..tbNurseTranscription (RequestNum, IDNum, HospNum, RoomID, RevenueID, ItemID, Quantity, "
        "DosageID, RecordStatus) VALUES (?, ?, ?, ?, ?, ?, 10, 'TID', ?)",
        {request, id, "H" + id, room, revenue, item, status});
}

// Sells the note's line as the cash window does, through the one posting of the sale.
void sell(const QString& request, const QString& item) {
    EntryLine l;
    l.itemCode = item;
    l.description = item;
    // One unit is sold although the note asks for 10, and that is enough to take the note off the
    // list: T3 is gone after such a sale.
    l.issued = 1;
    l.amount = Currency::fromDouble(6);
    l.classification = QStringLiteral("A");
    l.requestNumber = request;
    // The note's own row, as the window's load names it.
    l.sourceRow = db().scalar(
                          QStringLiteral("SELECT TranscriptionID FROM STATION..tbNurseTranscription WHERE "
                                         "RequestNum = CAST(? AS VARCHAR(255)) AND ItemID = CAST(? AS VARCHAR(255))"),
                          {request, item})
                      .toLongLong();
    EntryLines sale(cashSaleColumns(11400));
    sale.setLines({l});
    // The same buyer's name goes with T3 and T5, which belong to other patients; the line points
    // to its note by requestNumber and sourceRow.
    PostCashSale({QStringLiteral("RAMOS, ELENA"), QString(), QString(), 1, QDate()}, sale);
}

void seed(test::Fixture& f) {
    f.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, PHCSRIdleTime) VALUES ('HOSPITAL', 300)");
    f.exec("INSERT INTO tbPharmaUserSettings (EmployeeID, canProcessRequest, canUnitDose) VALUES ('1001', 1, 1)");
    f.exec(
        "INSERT INTO tbPharmaCashNumber (CashNumber, DrugNumber, NonDrugNumber, ReportDate, ReportStatus) "
        "VALUES (1, 1, 1, '2026-12-12 00:00:00', 'O')");
    f.exec(
        "INSERT INTO tbInvMaster (ItemID, ItemName, ItemStatus) VALUES ('100001', 'PARACETAMOL', 0), "
        "('100002', 'AMOXICILLIN', 0)");
    f.exec(
        "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceOut) VALUES ('100001', '20', 50, 6), "
        "('100002', '20', 50, 12)");
    f.exec("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status) VALUES ('NS2', '2ND FLOOR', 'A')");
    f.exec("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, StationID) VALUES ('201', 'ROOM 201', 'NS2')");
    f.exec(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName, RoomID, BillingDate) VALUES "
        "('2026000101', 'H2026000101', 'DELA CRUZ', 'JUAN', '201', NULL), "
        "('2026000103', 'H2026000103', 'SANTOS', 'ANA', '201', NULL), "
        "('2026000107', 'H2026000107', 'VILLANUEVA', 'LIZA', '201', '2026-12-11 15:00:00')");
    f.exec(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, LastName, FirstName) VALUES "
        "('2026000048B', 'H2026000048B', 'RAMOS', 'ELENA')");
    // Of these seven, T1, T4 and T6 stay open for revenue PH. T2 drops out by its status R, T3 and
    // T5 by the sales below, and T7 by its revenue RD. So 2026000103, who has only T5 and T7, is
    // not listed at all.
    note(f, "T1", "2026000048B", "OP", "100001");
    note(f, "T2", "2026000048B", "OP", "100002", "R");
    note(f, "T3", "2026000101", "201", "100001");
    note(f, "T4", "2026000101", "201", "100002");
    note(f, "T5", "2026000103", "201", "100001");
    note(f, "T6", "2026000107", "201", "100001");
    note(f, "T7", "2026000103", "201", "100002", QString(), "RD");
    // The notes have to be stored first: sell() reads the note's TranscriptionID, and a missing
    // row would turn into 0.
    sell("T3", "100001");
    sell("T5", "100001");
}

// Each record becomes one string with its cells joined by '|'. Empty cells keep their place, so a
// row whose last column is empty ends in '|'.
QStringList rows(Recordset rs) {
    QStringList out;
    for (; !rs.eof(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c) cells << rs.value(c).toString();
        out << cells.join('|');
    }
    return out;
}

struct Window {
    Window() { test::openMainWindow(w); }
    void click(const QString& key) { test::clickNode(w, key); }
    void doubleClickRow(int row) { test::doubleClickRow(w, row); }
    QStringList column(int c) const { return test::listColumn(w, c); }
    // True only when the menu entry and toolbar button 14 are both enabled, so a negated check
    // already holds when just one of them is disabled.
    bool commandEnabled() const { return w.mnuProcessTranscription->isEnabled() && w.toolButton(14)->isEnabled(); }
    frmPharma w;
};

}  // namespace

// The main window's list of patients whose transcription notes wait for a cash sale.
class TranscriptionNotes : public QObject {
    Q_OBJECT
private slots:
    void thePatientsWithOpenLinesAreListed() {
        test::Fixture f;
        seed(f);
        // Seven columns: the out-patient in room OP has no station, so the last three are empty.
        // The last column reads CLOSED for 2026000107, the one patient seeded with a billing date.
        // The rows come in name order, not by request number.
        QCOMPARE(rows(f.db().call("Pharma_PatientTranscription", {"PH", 1})),
                 (QStringList{"H2026000101|2026000101|DELA CRUZ, JUAN|201|2ND FLOOR|NS2|",
                              "H2026000048B|2026000048B|RAMOS, ELENA|OP|||",
                              "H2026000107|2026000107|VILLANUEVA, LIZA|201|2ND FLOOR|NS2|CLOSED"}));
        // The cash window loads the same open lines: the sold one is gone from both.
        QCOMPARE(rows(f.db().call("Drug_ListTranscription", {"2026000101", "201", "PH"})).size(), 1);
        // The request number is the last column, so the line left for 2026000101 is T4, the one
        // not sold.
        QVERIFY(rows(f.db().call("Drug_ListTranscription", {"2026000101", "201", "PH"})).first().endsWith("|T4"));
        QVERIFY(rows(f.db().call("Drug_ListTranscription", {"2026000103", "201", "PH"})).isEmpty());
    }

    void theNodeListsTheNotesAndEnablesTheCommand() {
        test::Fixture f;
        seed(f);
        Window win;
        QVERIFY(win.w.mnuProcessTranscription->isVisible());
        QVERIFY(!win.commandEnabled());
        win.click("_4.4");
        QCOMPARE(win.w.node("_4.4")->text(0), QString("Transcription Notes"));
        QCOMPARE(win.column(1), (QStringList{"2026000101", "2026000048B", "2026000107"}));
        QVERIFY(win.w.flexMSHList->isEnabled());
        QVERIFY(win.commandEnabled());
        QVERIFY(!win.w.mnuPending->isEnabled());
        // Moving to another node has to disable the command again, since it works on the notes
        // list.
        win.click("_4.2.1");
        QVERIFY(!win.commandEnabled());
    }

    void anEmptyListShowsTheEmptyLayoutAndDisablesTheCommand() {
        test::Fixture f;
        seed(f);
        // Status R on every note empties the list without touching the patients.
        f.exec("UPDATE STATION..tbNurseTranscription SET RecordStatus = 'R'");
        Window win;
        win.click("_4.4");
        // An empty list still has two rows, the header and one more, the same count as with one
        // patient; the disabled grid is what tells them apart.
        QCOMPARE(win.w.flexMSHList->Rows(), 2);
        QCOMPARE(win.w.flexMSHList->TextMatrix(0, 0), QString("Hospital # "));
        QVERIFY(!win.w.flexMSHList->isEnabled());
        QVERIFY(!win.commandEnabled());
    }

    void doubleClickOpensTheCashSaleAndASaleLeavesTheList() {
        test::Fixture f;
        seed(f);
        Window win;
        QMap<QString, QString> given;
        bool save = false;
        setProcessingWindow("frmEntryCash", [&](const QMap<QString, QString>& p) {
            given = p;
            if (save) sell("T1", "100001");
            return !save;
        });
        win.click("_4.4");
        win.doubleClickRow(2);
        QCOMPARE(given.value("IDNum"), QString("2026000048B"));
        QCOMPARE(given.value("RoomID"), QString("OP"));

        save = true;
        win.w.flexMSHList->setFocus();
        // The second opening sells T1, the only open line of 2026000048B, since T2 has status R.
        // The patient's absence from the list below therefore shows both that Return opened the
        // window and that the list was read again afterwards.
        QTest::keyClick(win.w.flexMSHList, Qt::Key_Return);
        QCOMPARE(given.value("IDNum"), QString("2026000048B"));
        QCOMPARE(win.column(1), (QStringList{"2026000101", "2026000107"}));
        QVERIFY(Prompt::shown().isEmpty());
    }

    void aClosedBillIsRefused() {
        test::Fixture f;
        seed(f);
        Window win;
        int opened = 0;
        // The comma expression counts the opening and then returns true.
        setProcessingWindow("frmEntryCash", [&](const QMap<QString, QString>&) { return ++opened, true; });
        win.click("_4.4");
        win.doubleClickRow(3);
        QCOMPARE(opened, 0);
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{"Patient's bill has been closed.  Please verify with Billing section."});
        QCOMPARE(Prompt::shown().last().title, QString("MESSAGE"));
        // Row 3, the closed bill, is still current, so the toolbar button has to refuse it just as
        // the double click did. Only after moving to row 1, whose BillingDate is NULL, does the
        // count reach 1.
        win.w.toolButton(14)->trigger();
        QCOMPARE(opened, 0);
        win.w.flexMSHList->setRow(1);
        win.w.toolButton(14)->trigger();
        QCOMPARE(opened, 1);
    }

    // A bill dated none (null, blanks, 1 January 1900 as the other modules and the stations store it) is open,
    // as the charging windows read it.
    void aBillDatedTheEmptyDayIsOpen_data() {
        QTest::addColumn<QVariant>("billingDate");
        for (const QVariant& none : test::storedEmptyDates())
            QTest::newRow(qPrintable(test::emptyDateName(none))) << none;
    }
    void aBillDatedTheEmptyDayIsOpen() {
        QFETCH(QVariant, billingDate);
        test::Fixture f;
        seed(f);
        // Replaces the real date seed() gave this patient, the one that makes aClosedBillIsRefused
        // refuse the same row.
        f.exec("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IDNum = '2026000107'", {billingDate});
        QVERIFY(!ReadAdmissionBilling("2026000107").billClosed());
        Window win;
        QStringList opened;
        setProcessingWindow("frmEntryCash", [&](const QMap<QString, QString>& p) {
            opened << p.value("IDNum");
            return true;
        });
        win.click("_4.4");
        // value(2) counts from 0 and doubleClickRow(3) counts the header as row 0, so both mean
        // the third patient.
        QCOMPARE(win.column(1).value(2), QString("2026000107"));
        win.doubleClickRow(3);
        QCOMPARE(Prompt::shownTexts(), QStringList());
        QCOMPARE(opened, QStringList{"2026000107"});
    }

    void theDemoListsItsTranscribedPatient() {
        test::Fixture f("1002", "PASCUAL, ANGELICA R.");
        // Nothing is seeded here: both patients come from the embedded database just handed to the
        // current user, so the call goes through db() and not f.db().
        gCurrentUser->useDatabase(Database::openEmbedded(QString(), true));
        Recordset rs = db().call("Pharma_PatientTranscription", {"PH", 1});
        const QStringList listed = rows(rs);
        QCOMPARE(listed.size(), 2);
        // Only the start and the end of each row are compared, which leaves the station columns
        // open. The ending "|" means an empty last column, that is, a bill not closed.
        QVERIFY2(listed[0].startsWith("001704|2026000048B|RAMOS, ELENA|OP|") && listed[0].endsWith("|"),
                 qPrintable(listed[0]));
        QVERIFY2(listed[1].startsWith("001533|2026000107|VILLANUEVA, LIZA|202|") && listed[1].endsWith("|CLOSED"),
                 qPrintable(listed[1]));
    }
};

TABLORA_TEST(TranscriptionNotes)
#include "tst_TranscriptionNotes.moc"
