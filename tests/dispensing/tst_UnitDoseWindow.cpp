/*
 * Drives the unit-dose dispensing window against a seeded test database and checks what it lists,
 * asks, prints and leaves in the tables. Each test builds a UnitDoseFixture, opens a frmUDEntry on
 * its patient, works the grid, entry box and buttons, then reads the outcome back from the window
 * and by SQL. Ward orders sit in STATION..tbNurseUnitDose; a save posts them to tbInvStockCard
 * under the next charge slip number, 00000001 at first. Several tests change the tables between
 * load and save, playing the ward, billing or another workstation. Prompt answers are queued
 * before the click that asks, and shown texts add up until Prompt::reset.
 */
#include "RequestFixture.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/unitdose/UnitDoseGrid.h"
#include "dispensing/unitdose/frmUDEntry.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "support/Guards.h"
#include "support/ServerForm.h"
#include "support/ShownWhole.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tablora;

namespace {
const QString kPatient = QString::fromLatin1(test::RequestFixture::kPatient);

// Collects the text of each report sent to print for as long as it lives. The sink holds this
// object's address, so it must not be copied or moved, and the destructor clears the sink before
// the list goes. Tests declare it ahead of the window, so it outlives the window that prints into
// it.
struct Printed {
    QStringList texts;
    Printed() {
        setPrintSink([this](Report& r) { texts << r.document().text(); });
    }
    ~Printed() { setPrintSink({}); }
};

// The patient's orders: paracetamol and amoxicillin by mouth, cefuroxime by injection
// (given today already), and an order the ward ended.
struct UnitDoseFixture : test::RequestFixture {
    UnitDoseFixture() {
        // The drug kind decides which list an order appears in: 'O' drugs show under Option2, the
        // choice the window opens with, while the 'I' drug joins them only under Option1.
        exec("UPDATE tbInvMaster SET OralOrInjectible = 'O' WHERE ItemID IN ('I01', 'I02')");
        exec("UPDATE tbInvMaster SET OralOrInjectible = 'I' WHERE ItemID = '00077'");
        order("I01", "OD", 2, 20, "AFTER BREAKFAST");
        order("00077", "TID", 3, 301.5, "");
        order("I02", "TID", 3, 12, "", "R");
        // Dated 06:00 on the day the tests take as today, so the injection counts as already
        // issued. Its RefNum 'OLD' keeps it apart from what a test posts: a count with RefNum <>
        // 'OLD' sees none of it.
        exec(
            "INSERT INTO tbInvStockCard (IdNum, ItemID, RefNum, RevenueID, SummaryCode, Quantity, Amount, LocationID, "
            "TransDate) VALUES (?, '00077', 'OLD', 'PH', 'PH', 1, 100.5, '20', '2026-12-12 06:00:00')",
            {kPatient});
    }
    // Writes an order as the ward would. Left without a status the order is open; 'R' marks it
    // ended by the ward, and the window then leaves it off its lists.
    void order(const QString& item, const QString& dosage, double quantity, double amount, const QString& remark,
               const QString& status = {}) {
        exec(
            "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, DosageID, Quantity, Amount, Remarks, StationID, "
            "RecordStatus) VALUES (?, ?, ?, ?, ?, ?, 'NS1', ?)",
            {kPatient, item, dosage, quantity, amount, remark, status});
    }
    QString station(const QString& item, const QString& column) {
        return scalar("SELECT ISNULL(" + column + ", '') FROM STATION..tbNurseUnitDose WHERE ItemID = ?", {item})
            .toString();
    }
};

// PatientID is set before Form_Load, which loads that patient's orders. The window is then waited
// for and made active, as focus and key checks depend on it. A QVERIFY that fails in here leaves
// this helper only; the test is marked failed but its next lines still run. It may be called again
// on the same window to load the orders afresh.
void open(frmUDEntry& w) {
    w.PatientID = kPatient;
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
}

// Rows count from 1 here, since row 0 of TextMatrix holds the headings.
QString cell(frmUDEntry& w, int row, int column) { return w.flexMSEntry->TextMatrix(row, column); }

// Gives a line's cells from the line number up to the remarks, leaving out the Requested column,
// so an expected list has one cell fewer than the grid has columns up to there.
QStringList row(frmUDEntry& w, int r) {
    QStringList cells;
    for (int c = 0; c <= udcol::Remarks; ++c)
        if (c != udcol::Requested) cells << cell(w, r, c);
    return cells;
}

void pick(frmUDEntry& w, int r) {
    // setCurrentCell counts the lines from 0 without the headings, while r follows TextMatrix:
    // pick(w, 2) selects row 1, the second order.
    w.flexMSEntry->setCurrentCell(r - 1, udcol::Code);
    // Brings the buttons in line with the picked row at once, because a mouse click on a disabled
    // button does nothing.
    w.refreshButtons();
}

void discontinue(frmUDEntry& w, int r) {
    pick(w, r);
    // The question is asked within the click itself, so the answer has to be waiting beforehand.
    // Answering Yes marks the line only; the order's row changes when the window saves.
    Prompt::queueAnswer(Prompt::Answer::Yes);
    QTest::mouseClick(w.cmdDiscontinue, Qt::LeftButton);
}

// The orders of the patient's item: dosage, then how the ward and the pharmacy left each.
QStringList ordersOf(test::Fixture& f, const QString& item) {
    // Reads as dosage, colon, ward status, pharmacy status. "OD:" is an open order and "HS:RR" one
    // ended by a pharmacy discontinue, which sets both. A single R may come from either side:
    // "TID:R" for the order the ward ended, "HS:R" where only PharmaStatus was set.
    QStringList orders;
    for (Recordset rs =
             f.db().open("SELECT DosageID, ISNULL(RecordStatus, '') AS RecordStatus, ISNULL(PharmaStatus, "
                         "'') AS PharmaStatus FROM STATION..tbNurseUnitDose WHERE ItemID = CAST(? AS VARCHAR(255)) "
                         "ORDER BY UnitDoseID",
                         {item});
         !rs.eof(); rs.MoveNext())
        orders << rs.text("DosageID") + ":" + rs.text("RecordStatus") + rs.text("PharmaStatus");
    return orders;
}

// The box on a cell takes a text as the pharmacist enters it: typed key by key, or pasted over what it holds.
void enter(QLineEdit* box, const QString& text, bool pasted) {
    // With the old text selected, both ways of entering replace it instead of adding to it.
    box->selectAll();
    if (!pasted) return test::typeKeys(box, text);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// The window as the pharmacist opens it: loaded, then shown, with nothing waited for in between.
void openUnwaited(frmUDEntry& w) {
    w.PatientID = kPatient;
    w.Form_Load();
    w.show();
}

// Keys as the keyboard sends them to the window, to whatever has its focus, active yet or not.
void keysToWindow(frmUDEntry& w, const QString& keys) {
    // The keys go to the window's handle, not to a chosen widget, so Qt routes them to whatever
    // holds the focus. Return needs its real key code to commit an entry; other characters travel
    // as text with no key code. The handle exists once the window has been shown.
    for (const QChar key : keys)
        if (key == u'\r')
            QTest::keyClick(w.windowHandle(), Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, w.windowHandle(), Qt::Key_unknown, QString(key), Qt::NoModifier);
}

// Opens with its own line break because it follows the last listed line directly. The refusals
// that list order lines end with this text.
const QString kNothingSaved =
    "\r\nNothing was saved. By-pass them and save again, or close the window and open it again.";
}  // namespace

// The unit-dose window: its lists, the save end to end, by-pass and
// discontinue, the slip and the refusals.
class UnitDoseWindow : public QObject {
    Q_OBJECT
private slots:
    // Covers both drug kinds and the patient labels, with the issued injection as the line that
    // must not count.
    void theListsFollowTheDrugKind() {
        UnitDoseFixture f;
        frmUDEntry w;
        open(w);
        QCOMPARE(w.windowTitle(), QString("Automatic Dispensing ( Unit Dose )"));
        QVERIFY(w.Option2->isChecked());
        // Rows() includes the headings, so 2 means a single order.
        QCOMPARE(w.lines->Rows(), 2);  // by mouth only; the ended order never shows
        // After the dosage come the quantity to issue, the stock on hand (50) and the order's
        // amount.
        QCOMPARE(row(w, 1),
                 (QStringList{"1", "I01", "PARACETAMOL 500 MG", "OD", "2", "50", "20.00", "AFTER BREAKFAST"}));
        // Label 7 carries the admission with a leading blank, and label 5 the slip number the next
        // save will use; code that reads them back has to allow for that blank.
        QCOMPARE(w.lblPatInfo[7]->text(), " " + kPatient);
        QCOMPARE(w.lblPatInfo[5]->text(), QString(" 00000001"));
        QCOMPARE(w.lblPatInfo[6]->text(), QString("20.00"));
        w.Option1->click();
        QCOMPARE(w.lines->Rows(), 3);
        QCOMPARE(row(w, 2), (QStringList{"2", "00077", "CEFUROXIME 750 MG", "XXX", "XXX", "XXX", "XXX", "--Issued--"}));
        // An injection already issued today adds nothing to the total: it stays 20.00, not 20.00 +
        // 301.50 = 321.50.
        QCOMPARE(w.lblPatInfo[6]->text(), QString("20.00"));
        // The issued line is neither taken for a by-passed one nor reported as incomplete.
        QVERIFY(!w.AllByPassed());
        QCOMPARE(w.EntryCheck(), 0);
    }

    // The orders' drugs are read together as the window opens and again as it saves: on the hospital's server
    // every statement is a round trip, and a search per order would cost one each.
    void theOrdersDrugsAreReadInOneStatement() {
        UnitDoseFixture f;
        f.order("I02", "BID", 2, 8, "");
        // Counts two kinds of statement by how they begin: first the one-drug search (TOP 1),
        // second the read of the orders' drugs together. The two beginnings cannot both match one
        // text. The expected pair (0, 1) means no single searches and one joint read, however many
        // orders there are.
        const auto searchesAndReads = [](const test::SentToServer& sent) {
            QPair<int, int> counted;
            for (const QString& text : sent.texts()) {
                if (text.startsWith("SELECT TOP 1 m.ItemID")) ++counted.first;
                if (text.startsWith("SELECT m.ItemID")) ++counted.second;
            }
            return counted;
        };
        frmUDEntry w;
        {
            // The block ends this recording once the window is open, so the save further down is
            // counted from zero on a recorder of its own.
            test::SentToServer sent;
            open(w);
            QCOMPARE(searchesAndReads(sent), qMakePair(0, 1));
        }
        QCOMPARE(row(w, 1),
                 (QStringList{"1", "I01", "PARACETAMOL 500 MG", "OD", "2", "50", "20.00", "AFTER BREAKFAST"}));
        QCOMPARE(row(w, 2), (QStringList{"2", "I02", "AMOXICILLIN 500 MG", "BID", "2", "100", "8.00", ""}));
        pick(w, 1);
        test::SentToServer sent;
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        // Both orders are posted, so the single read counted below served two drugs and not just
        // the picked one.
        QCOMPARE(f.count("tbInvStockCard", "RefNum = '00000001'"), 2);
        QCOMPARE(searchesAndReads(sent), qMakePair(0, 1));
    }

    void thePreviousOrdersShowTheirHeadingsAndLinesWhole() {
        UnitDoseFixture f;
        // Gives the previous-orders grid a line with a dosage and a remark to lay out. It is dated
        // two days back, so it does not count as issued today.
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, TransDate, RefNum, Quantity, DosageID, Remark) "
            "VALUES ('PH', ?, 'I01', '2026-12-10 08:00:00', 'OLD', 2, 'TID', 'AFTER MEALS')",
            {kPatient});
        frmUDEntry w;
        // Sized before it is shown, so the column widths under test are those of a window 1366
        // wide.
        w.resize(1366, 800);
        open(w);
        const FlexGrid& p = *w.flexMSHPrevious;
        QCOMPARE(p.TextMatrix(1, 3), QString("THREE TIMES A DAY"));
        // Starts at row 0 to take in the headings. cutShort gives an empty text for a cell shown
        // whole, and otherwise the text that serves as the failure message.
        for (int row = 0; row < p.Rows(); ++row)
            for (int col = 0; col < p.Cols(); ++col)
                QVERIFY2(test::cutShort(p, row, col).isEmpty(), qPrintable(test::cutShort(p, row, col)));
        // The remark keeps twice a column's share of the grid.
        QVERIFY(p.columnWidth(4) >= 2 * p.columnWidth(1));
    }

    void aSavePostsUnderOneSlipAndEndsDiscontinuedOrders() {
        UnitDoseFixture f;
        // A second, open order of I02. The fixture's own I02 order, dosage TID, was ended by the
        // ward and stays off the list, so the grid has the headings and two lines.
        f.order("I02", "BID", 2, 8, "");
        frmUDEntry w;
        open(w);
        QCOMPARE(w.lines->Rows(), 3);
        pick(w, 2);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdDiscontinue, Qt::LeftButton);
        QCOMPARE(row(w, 2), (QStringList{"2", "I02", "AMOXICILLIN 500 MG", "DISCONTINUED", "!!!", "!!!", "!!!",
                                         "--Discontinued--"}));
        // Nothing is written to the ward's table at the click; until the save, the discontinue
        // exists only in the window.
        QCOMPARE(f.count("STATION..tbNurseUnitDose", "ItemID = 'I02' AND ISNULL(PharmaStatus, '') = 'R'"), 0);
        pick(w, 1);
        QVERIFY(w.cmdSave->isEnabled());
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(w.isSaveDone);
        // One row: the paracetamol. The discontinued line takes no part in the slip.
        QCOMPARE(f.count("tbInvStockCard", "RefNum = '00000001'"), 1);
        Recordset rs = f.db().open("SELECT * FROM tbInvStockCard WHERE RefNum = '00000001'");
        QCOMPARE(rs.text("ItemID"), QString("I01"));
        QCOMPARE(rs.value("Quantity").toDouble(), 2.0);
        QCOMPARE(rs.value("Amount").toDouble(), 20.0);
        QCOMPARE(rs.text("ClinicID"), QString("UD"));
        QCOMPARE(rs.value("Communication").toInt(), 2);
        QCOMPARE(rs.text("Remark"), QString("AFTER BREAKFAST"));
        // Sequence holds the workstation's name, not the user's.
        QCOMPARE(rs.text("Sequence"), QString("WS-TEST"));
        // A completed save uses up its number, so the next slip moves from 00000001 to 00000002.
        QCOMPARE(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QString("00000002"));
        // Looked up by the dosage BID, because the TID order of the same drug already had
        // RecordStatus 'R' from the fixture. The user is recorded in PharmaStatusBy.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM STATION..tbNurseUnitDose WHERE DosageID = 'BID' AND RecordStatus = 'R' "
                          "AND PharmaStatus = 'R' AND PharmaStatusBy = '1001'")
                     .toInt(),
                 1);
    }

    void byPassedOrdersPostNothingAndCloseWithoutAsking() {
        UnitDoseFixture f;
        frmUDEntry w;
        open(w);
        pick(w, 1);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdCancel_Click();
        QCOMPARE(Prompt::shownTexts(), QStringList{"Are you sure to by pass the request?"});
        QCOMPARE(row(w, 1),
                 (QStringList{"1", "I01", "PARACETAMOL 500 MG", "BYPASSED", "XXX", "XXX", "XXX", "BYPASSED"}));
        QVERIFY(w.AllByPassed());
        // A line already by-passed cannot be by-passed again.
        QVERIFY(!w.cmdCancel->isEnabled());
        w.cmdClose_Click();
        // Still the one question from the by-pass. With no line left to issue, closing asks
        // nothing.
        QCOMPARE(Prompt::shownTexts().size(), 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(f.count("tbInvStockCard", "RefNum <> 'OLD'"), 0);
    }

    // Qt Test feeds a slot from the slot of the same name ending in _data, once per row, so the
    // two names must change together.
    void refusedSavesSpendNothing_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("no amount")
            << "amount"
            << "There is incomplete entry in line # 1. Please the following information:  Dosage, "
               "Quantity, Amount.";
        QTest::newRow("nothing savable") << "nothing"
                                         << "Entries has incomplete information.  Please check.";
    }

    void refusedSavesSpendNothing() {
        QFETCH(QString, setup);
        UnitDoseFixture f;
        test::useSourceReports();
        Printed printed;
        frmUDEntry w;
        open(w);
        // A copy of the whole line, taken before the setup spoils it, so that it can be put back
        // later.
        const EntryLine kept = w.lines->line(1);
        // A default Currency is zero, which the check reports as a missing amount. Editing through
        // lines skips the entry box and its own checks, so the refusal comes from the save.
        if (setup == "amount") w.lines->edit(1, [](EntryLine& l) { l.amount = Currency(); });
        if (setup == "nothing")
            w.lines->edit(1, [](EntryLine& l) {
                // The only line is by-passed and has no dosage, which leaves the save with nothing
                // to post.
                l.dosage.clear();
                l.mark = LineMark::ByPassed;
            });
        w.cmdPrintSave_Click();
        QTEST(Prompt::shownTexts().join("|"), "message");
        QVERIFY(!w.isSaveDone);
        QVERIFY(printed.texts.isEmpty());
        QVERIFY(w.isVisible());
        // Put right, the same opening still saves.
        Prompt::reset();
        // Posting under 00000001 after the line is restored shows that the refused save used up no
        // slip number and left the window fit to save again.
        w.lines->setLine(1, kept);
        w.cmdPrintSave_Click();
        QCOMPARE(f.count("tbInvStockCard", "RefNum = '00000001'"), 1);
        QCOMPARE(printed.texts.size(), 1);
    }

    void printPostsThenPrintsTheSlipOfTheWorkstation() {
        UnitDoseFixture f;
        test::useSourceReports();
        Printed printed;
        // Rows of this workstation's earlier slip under that number are replaced, another owner's stay.
        f.exec(
            "INSERT INTO tbPharmaChargePrint (UserID, RefNum, Idnum, ItemID, Description, Quantity, Amount) VALUES "
            "('WS-TEST', '00000001', ?, 'X', 'STALE LINE', 1, 1), ('1001', '00000001', ?, 'Y', 'USER LINE', 1, 1)",
            {kPatient, kPatient});
        frmUDEntry w;
        open(w);
        pick(w, 1);
        // Posts first and prints after: the slip is built from rows kept per owner and number, and
        // the window closes once it is done.
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(printed.texts.size(), 1);
        const QString& slip = printed.texts.first();
        QVERIFY(slip.contains("Charge Slip No.: 00000001"));
        QVERIFY(slip.contains("UD"));
        // The columns are description, quantity, unit price and amount; the unit price comes from
        // the order, 20.00 / 2 = 10.00.
        QVERIFY(slip.contains("PARACETAMOL 500 MG  2  10.00  20.00"));
        QVERIFY(!slip.contains("STALE LINE"));
        // This row has the same slip number but belongs to user 1001, so the slip has to be picked
        // by workstation as well as by number.
        QVERIFY(!slip.contains("USER LINE"));
        QVERIFY(slip.contains("Room: 101 - ROOM 101"));
        QVERIFY(slip.contains("Date: " + test::counterNow().toString("MM/dd/yyyy")));
    }

    void printBarcodePostsNothing() {
        UnitDoseFixture f;
        test::useSourceReports();
        Printed printed;
        frmUDEntry w;
        open(w);
        w.cmdPrintBarcode_Click();
        QCOMPARE(printed.texts.size(), 1);
        // A barcode is printed from the list as loaded, without a save, so the seeded row remains
        // the only one in the stock card.
        QCOMPARE(f.count("tbInvStockCard", "RefNum <> 'OLD'"), 0);
    }

    // The ward ended an order after the list was loaded: the save issues and charges nothing, names the
    // line, and keeps the lines; by-passed, the other orders are issued.
    void anOrderEndedSinceTheLoadRefusesTheSave() {
        UnitDoseFixture f;
        f.order("I02", "BID", 2, 8, "");
        frmUDEntry w;
        open(w);
        QCOMPARE(w.lines->Rows(), 3);
        // Taken before the ward's change, to compare with the lines after the refusal.
        const QStringList first = row(w, 1), second = row(w, 2);
        // Written straight to the table after the load, so the window still shows the order as
        // open.
        f.exec("UPDATE STATION..tbNurseUnitDose SET RecordStatus = 'R' WHERE ItemID = 'I01'");
        pick(w, 1);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(test::shownTexts(),
                 QStringList{"The ward has ended these orders since the list was loaded:\r\nline 1: PARACETAMOL 500 "
                             "MG\r\nNothing was saved. By-pass them and save again, or close the window and open it "
                             "again."});
        QCOMPARE(f.count("tbInvStockCard", "RefNum <> 'OLD'"), 0);
        QCOMPARE(f.onHand("I01"), 50.0);
        QCOMPARE(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QString("00000001"));
        QVERIFY(w.isVisible());
        QVERIFY(!w.isSaveDone);
        QCOMPARE(row(w, 1), first);
        QCOMPARE(row(w, 2), second);
        // A line marked posted without a row behind it would be missing from the next save.
        QVERIFY(!w.lines->line(1).posted && !w.lines->line(2).posted);

        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdCancel_Click();
        pick(w, 2);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(f.count("tbInvStockCard", "RefNum = '00000001' AND ItemID = 'I02'"), 1);
        // Together with the count above, this shows that the by-passed paracetamol was not posted
        // beside the amoxicillin.
        QCOMPARE(f.count("tbInvStockCard", "RefNum <> 'OLD'"), 1);
    }

    // Two workstations list the patient's orders under "All"; the first issues the injection, the
    // second's save of the same order is refused under its lock, though its list showed it unissued.
    void anInjectionIssuedElsewhereSinceTheLoadIsNotIssuedAgain() {
        UnitDoseFixture f;
        // Removes today's earlier issue, so both windows load the injection as still to be given.
        f.exec("DELETE FROM tbInvStockCard WHERE RefNum = 'OLD'");
        frmUDEntry first, second;
        for (frmUDEntry* w : {&first, &second}) {
            open(*w);
            w->Option1->click();
            QCOMPARE(row(*w, 2), (QStringList{"2", "00077", "CEFUROXIME 750 MG", "TID", "3", "20", "301.50", ""}));
        }
        // The picked row does not limit the save: the first window issues both of its lines, which
        // is why the second is later told of the paracetamol as well.
        pick(first, 2);
        QTest::mouseClick(first.cmdSave, Qt::LeftButton);
        QVERIFY(!first.isVisible());
        QCOMPARE(f.count("tbInvStockCard", "ItemID = '00077'"), 1);

        pick(second, 2);
        QTest::mouseClick(second.cmdSave, Qt::LeftButton);
        QCOMPARE(test::shownTexts(),
                 QStringList{"These medicines were issued to the patient today since the list was loaded:\r\nline "
                             "1: PARACETAMOL 500 MG --Issued--\r\nline 2: CEFUROXIME 750 MG --Issued--" +
                             kNothingSaved});
        QVERIFY(second.isVisible());
        QCOMPARE(f.count("tbInvStockCard", "ItemID = '00077'"), 1);
        // Charged once, at 301.50. A second issue would bring the sum to 603.00.
        QCOMPARE(f.scalar("SELECT SUM(Amount) FROM tbInvStockCard WHERE ItemID = '00077'").toDouble(), 301.5);
        QCOMPARE(f.count("tbInvStockCard", "ItemID = 'I01'"), 1);
        // Of the two saves only the first used up a number.
        QCOMPARE(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QString("00000002"));
    }

    // The ward re-doses an order after the list was loaded: the save issues nothing of the old dose;
    // opened again, the window issues the order as it now stands.
    void aReDosedOrderIsIssuedAtItsNewDose_data() {
        // A change may hold several statements, parted by "; ", which the test splits and runs one
        // by one, so no single statement may contain that pair itself. The admission is written
        // out and has to match kPatient. The new dose keeps the price of 10.00 each: 6 for 60.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("changed in place")
            << "UPDATE STATION..tbNurseUnitDose SET DosageID = 'TID', Quantity = 6, Amount = 60 WHERE ItemID = 'I01'"
            << "The ward has changed these orders since the list was loaded:\r\nline 1: PARACETAMOL 500 MG";
        QTest::newRow("ended and written anew")
            << "UPDATE STATION..tbNurseUnitDose SET RecordStatus = 'R' WHERE ItemID = 'I01'; "
               "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, DosageID, Quantity, Amount, StationID) "
               "VALUES ('2026000201', 'I01', 'TID', 6, 60, 'NS1')"
            << "The ward has ended these orders since the list was loaded:\r\nline 1: PARACETAMOL 500 MG";
    }

    void aReDosedOrderIsIssuedAtItsNewDose() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        UnitDoseFixture f;
        frmUDEntry w;
        open(w);
        QCOMPARE(row(w, 1),
                 (QStringList{"1", "I01", "PARACETAMOL 500 MG", "OD", "2", "50", "20.00", "AFTER BREAKFAST"}));
        // An update in place keeps the order's row, and the refusal says the order was changed. An
        // order ended and written anew is told as ended, because the window looks for the row it
        // loaded.
        for (const QString& statement : change.split("; ")) f.exec(statement);
        pick(w, 1);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(test::shownTexts(), QStringList{message + kNothingSaved});
        QCOMPARE(f.count("tbInvStockCard", "RefNum <> 'OLD'"), 0);
        QVERIFY(w.isVisible());

        Prompt::reset();
        // Loads the same window object again, as closing and reopening would, and clears the texts
        // first so that old prompts do not linger.
        open(w);
        pick(w, 1);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        Recordset rs = f.db().open("SELECT * FROM tbInvStockCard WHERE RefNum = '00000001'");
        QVERIFY(!rs.eof());
        // Dosage, quantity and amount are those of the new order, and the slip is still 00000001,
        // since the refusal spent nothing.
        QCOMPARE(rs.text("DosageID"), QString("TID"));
        QCOMPARE(rs.value("Quantity").toDouble(), 6.0);
        QCOMPARE(rs.value("Amount").toDouble(), 60.0);
        QCOMPARE(f.count("tbInvStockCard", "RefNum <> 'OLD'"), 1);
    }

    // A morning and a bedtime order of one drug: the bedtime one discontinued ends alone, and the
    // morning one is issued.
    void discontinuingOneOfTwoOrdersOfADrugEndsThatOrderOnly() {
        UnitDoseFixture f;
        f.order("I01", "HS", 1, 10, "AT BEDTIME");
        frmUDEntry w;
        open(w);
        QCOMPARE(row(w, 2), (QStringList{"2", "I01", "PARACETAMOL 500 MG", "HS", "1", "50", "10.00", "AT BEDTIME"}));
        discontinue(w, 2);
        pick(w, 1);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // Had the order been ended by drug code, the open "OD:" order would have been ended with
        // it.
        QCOMPARE(ordersOf(f, "I01"), (QStringList{"OD:", "HS:RR"}));
        // Only the morning quantity of 2 was issued; with the bedtime one the sum would be 3.
        QCOMPARE(f.scalar("SELECT SUM(Quantity) FROM tbInvStockCard WHERE ItemID = 'I01'").toDouble(), 2.0);
    }

    // The station wrote the order's code padded with blanks: its discontinue ends it by its key all the same.
    void aPaddedOrderIsEndedByItsKey() {
        UnitDoseFixture f;
        f.order("I01  ", "HS", 1, 10, "AT BEDTIME");
        frmUDEntry w;
        open(w);
        QCOMPARE(cell(w, 2, udcol::Dosage), QString("HS"));
        discontinue(w, 2);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // Found by its dosage, as the item code in the table carries the trailing blanks.
        QCOMPARE(f.scalar("SELECT ISNULL(RecordStatus, '') || ISNULL(PharmaStatus, '') FROM STATION..tbNurseUnitDose "
                          "WHERE DosageID = 'HS'")
                     .toString(),
                 QString("RR"));
    }

    // Another workstation discontinued the order since the load: the save ends nothing, saves nothing and
    // says so after its rollback.
    void anOrderDiscontinuedElsewhereRefusesTheSave() {
        UnitDoseFixture f;
        f.order("I01", "HS", 1, 10, "AT BEDTIME");
        frmUDEntry w;
        open(w);
        discontinue(w, 2);
        pick(w, 1);
        // Plays the other workstation: the pharmacy status is set by user 1009 while this window
        // still holds its own unsaved discontinue.
        f.exec("UPDATE STATION..tbNurseUnitDose SET PharmaStatus = 'R', PharmaStatusBy = '1009' WHERE DosageID = 'HS'");
        Prompt::reset();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(test::shownTexts(),
                 QStringList{"The unit-dose order of I01 was already discontinued at another workstation. Nothing was "
                             "saved; please close the window and open it again."});
        QVERIFY(w.isVisible());
        // The message comes after the rollback, so no transaction is left open behind it.
        QCOMPARE(f.db().transactionDepth(), 0);
        // The morning order was fit to issue but goes back with the failed discontinue; both
        // belong to one transaction.
        QCOMPARE(f.count("tbInvStockCard", "RefNum <> 'OLD'"), 0);
        QCOMPARE(ordersOf(f, "I01"), (QStringList{"OD:", "HS:R"}));
        // The first user's mark remains; this window's user does not replace it.
        QCOMPARE(f.scalar("SELECT PharmaStatusBy FROM STATION..tbNurseUnitDose WHERE DosageID = 'HS'").toString(),
                 QString("1009"));
    }

    // The pharmacist typed another drug over the ordered one, then discontinued the line: the order
    // ended is the one the line was loaded from, not another order of the drug typed.
    void aDiscontinueEndsTheOrderWhateverDrugWasTypedOverIt() {
        UnitDoseFixture f;
        frmUDEntry w;
        open(w);
        // The grid's row 0 and the editor's row 1 are the same line, as the editor counts the
        // headings.
        w.flexMSEntry->setCurrentCell(0, udcol::Code);
        w.editor->openOn(1, udcol::Code);
        w.txtEntry->clear();
        // This drug has an open order of its own, so ending by the code now in the line would hit
        // the wrong order.
        QTest::keyClicks(w.txtEntry, "00077");
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QCOMPARE(cell(w, 1, udcol::Code), QString("00077"));
        discontinue(w, 1);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(ordersOf(f, "I01"), QStringList{"OD:RR"});
        QCOMPARE(ordersOf(f, "00077"), QStringList{"TID:"});
        QCOMPARE(f.count("tbInvStockCard", "RefNum <> 'OLD'"), 0);
    }

    // A discontinue answered Yes outlives a switch of the list's drug kind and back, and is saved.
    void aConfirmedDiscontinueOutlivesTheDrugKindSwitch() {
        UnitDoseFixture f;
        frmUDEntry w;
        open(w);
        discontinue(w, 1);
        // Switching the kind lists the orders anew, so the mark has to be carried over to the line
        // by its order.
        w.Option1->click();
        QCOMPARE(cell(w, 1, udcol::Dosage), QString("DISCONTINUED"));
        w.Option2->click();
        QCOMPARE(row(w, 1), (QStringList{"1", "I01", "PARACETAMOL 500 MG", "DISCONTINUED", "!!!", "!!!", "!!!",
                                         "--Discontinued--"}));
        // A discontinue alone is enough to save: no line is left to issue, but an order is still
        // to be ended.
        QVERIFY(w.cmdSave->isEnabled());
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(ordersOf(f, "I01"), QStringList{"OD:RR"});
        QCOMPARE(f.count("tbInvStockCard", "RefNum <> 'OLD'"), 0);
    }

    // A line discontinued, then by-passed, is by-passed: its order stands and the other line is issued.
    void aDiscontinuedLineByPassedEndsNoOrder() {
        UnitDoseFixture f;
        f.order("I02", "BID", 2, 8, "");
        frmUDEntry w;
        open(w);
        discontinue(w, 1);
        // The by-pass asks its own question, so it needs an answer besides the one the discontinue
        // used.
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        QCOMPARE(cell(w, 1, udcol::Dosage), QString("BYPASSED"));
        pick(w, 2);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(ordersOf(f, "I01"), QStringList{"OD:"});
        QCOMPARE(f.count("tbInvStockCard", "RefNum = '00000001' AND ItemID = 'I02'"), 1);
        QCOMPARE(f.count("tbInvStockCard", "RefNum <> 'OLD'"), 1);
    }

    // Billing put the patient on cash basis, the ward sent its discharge notice, or billing cleared
    // the patient after the window opened: the save tells it as the main window would have, and
    // neither issues nor ends anything.
    // Billing's procedures hold nothing on the server: the save holds the patient's row before it asks
    // them, so billing's clearance waits for the save instead of slipping in under it.
    void theSaveHoldsThePatientBeforeAskingBilling() {
        UnitDoseFixture f;
        frmUDEntry w;
        open(w);
        pick(w, 1);
        // Started after the opening, so the statements read are those of the save alone.
        const test::SentToServer sent;
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        const QStringList texts = sent.texts();
        // Gives the place of the first statement from a given position on that contains the part,
        // in any letter case, or -1 if there is none.
        const auto first = [&texts](const QString& part, qsizetype from) {
            for (qsizetype i = from; i < texts.size(); ++i)
                if (texts[i].contains(part, Qt::CaseInsensitive)) return i;
            return qsizetype(-1);
        };
        const qsizetype begun = first("BEGIN TRANSACTION", 0);
        const qsizetype held = first("tbPatient WITH (UPDLOCK", begun);
        QVERIFY2(begun >= 0 && held > begun, qPrintable(texts.join('\n')));
        for (const char* procedure :
             {"Pharma_OkeyCharge", "Pharma_LoadDischargeNoticeWarning", "Pharma_CheckClearance"})
            QVERIFY2(first(procedure, begun) > held, procedure);
    }

    void aPatientNoLongerDispensableSinceTheLoadRefusesTheSave_data() {
        // The messages are the ends of sentences; the test puts the patient's name and admission
        // in front. The double blank after the bracket in two of them is part of the expected
        // text.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("cash basis") << "INSERT INTO BILLING..tbBillPatientStatus (IDNum, OkeyCharge) VALUES "
                                       "('2026000201', 0)"
                                    << " ) is for cash basis only. Please verify with the billing section.";
        QTest::newRow("discharge notice") << "INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RevenueID, "
                                             "NoticeDate) VALUES ('2026000201', 'PH', '2026-12-12 08:00:00')"
                                          << " )  is with discharge notice. Please verify with the billing section.";
        QTest::newRow("cleared") << "INSERT INTO BILLING..tbBillPatientStatus (IDNum, ClearanceDate) VALUES "
                                    "('2026000201', '2026-12-12 08:00:00')"
                                 << " )  is already cleared. Please verify with the billing section.";
    }

    void aPatientNoLongerDispensableSinceTheLoadRefusesTheSave() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        UnitDoseFixture f;
        f.order("I02", "BID", 2, 8, "");
        frmUDEntry w;
        open(w);
        QCOMPARE(w.lines->Rows(), 3);
        // A pending discontinue beside a line to issue, so the refusal is tested on both things a
        // save writes.
        discontinue(w, 2);
        f.exec(change);
        pick(w, 1);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        const QString name = w.lblPatInfo[2]->text().trimmed();
        QCOMPARE(test::shownTexts(), (QStringList{"Are you sure to discontinue the drug?",
                                                  name + " ( with Admission # " + kPatient + message}));
        QVERIFY(w.isVisible());
        QCOMPARE(f.count("tbInvStockCard", "RefNum <> 'OLD'"), 0);
        // The BID order is still open in spite of the discontinue marked on its line; the TID one
        // was ended by the fixture.
        QCOMPARE(ordersOf(f, "I02"), (QStringList{"TID:R", "BID:"}));
        QCOMPARE(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QString("00000001"));
    }

    void aTypedQuantityPricesTheLine() {
        UnitDoseFixture f;
        frmUDEntry w;
        open(w);
        w.flexMSEntry->setCurrentCell(0, udcol::Issued);
        w.editor->openOn(1, udcol::Issued);
        w.txtEntry->clear();
        QTest::keyClicks(w.txtEntry, "4");
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QCOMPARE(cell(w, 1, udcol::Issued), QString("4"));
        QCOMPARE(cell(w, 1, udcol::Amount), QString("40.00"));
        // The unit price is the order's 20.00 / 2 = 10.00, so 4 make 40.00. After an edit the
        // total has a leading blank, which it lacks right after the load.
        QCOMPARE(w.lblPatInfo[6]->text(), QString(" 40.00"));
    }

    // A quantity the box cannot read, typed or pasted, is told at once whichever way it is committed or left: the
    // box keeps it and the keyboard, the line stays as loaded and nothing is posted.
    void aQuantityItCannotReadIsToldAndSavesNothing_data() {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("commit");
        // A decimal comma, an exponent, full-width digits, zero and a negative. Some of these a
        // general number parser would accept, but none is a quantity to issue.
        const QStringList forms{"1,5", "1e1", QString::fromUtf16(u"\uFF11\uFF12"), "0", "-1"};
        const QStringList commits{"Enter",           "Tab",   "Shift+Tab", "focus to the next control",
                                  "click elsewhere", "Alt+S", "Print"};
        // Each form is typed and pasted, each way of committing meeting both.
        for (qsizetype i = 0; i < forms.size(); ++i)
            for (qsizetype c = 0; c < commits.size(); ++c) {
                // The sum's parity alternates the entry: "1,5" is typed for Enter and pasted for
                // Tab, while "1e1" is pasted for Enter. Five forms by seven commits give 35 rows.
                const bool pasted = (i + c) % 2 == 1;
                QTest::addRow("%s, %s, %s", qPrintable(forms[i]), pasted ? "pasted" : "typed", qPrintable(commits[c]))
                    << forms[i] << pasted << commits[c];
            }
    }

    void aQuantityItCannotReadIsToldAndSavesNothing() {
        QFETCH(QString, entered);
        QFETCH(bool, pasted);
        QFETCH(QString, commit);
        UnitDoseFixture f;
        Printed printed;
        frmUDEntry w;
        open(w);
        const QStringList loaded = row(w, 1);
        // Moving to the Issued cell opens the box there and gives it the keyboard; no call to the
        // editor is needed.
        w.flexMSEntry->setCurrentCell(0, udcol::Issued);
        QVERIFY(w.txtEntry->hasFocus());
        enter(w.txtEntry, entered, pasted);
        // The box turns letters into capitals, so "1e1" shows as "1E1"; the other forms stay as
        // they are.
        const QString shown = entered.toUpper();
        QCOMPARE(w.txtEntry->text(), shown);
        Prompt::reset();
        if (commit == "Enter") {
            QTest::keyClick(w.txtEntry, Qt::Key_Return);
        } else if (commit == "Tab" || commit == "Shift+Tab") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            commit == "Tab" ? Qt::NoModifier : Qt::ShiftModifier);
        } else if (commit == "focus to the next control") {
            w.flexMSHPrevious->setFocus(Qt::TabFocusReason);
        } else if (commit == "click elsewhere") {
            QTest::mouseClick(w.flexMSHPrevious->viewport(), Qt::LeftButton);
        } else if (commit == "Alt+S") {
            QTest::keyClick(w.txtEntry, Qt::Key_S, Qt::AltModifier);
        } else {
            // A click on a disabled button would do nothing, and the failure would then look like
            // a missing message.
            QVERIFY(w.cmdPrintSave->isEnabled());
            QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        }
        // An access key clicks its button a moment after it is pressed.
        QTRY_VERIFY(!Prompt::shownTexts().isEmpty());
        // Told exactly once, even where a single click both takes the focus away and starts a
        // save.
        QCOMPARE(Prompt::shownTexts(), QStringList{"Quantity is invalid."});
        QVERIFY(w.isVisible());
        QVERIFY(w.txtEntry->isVisible());
        // The focus may come back only after the prompt is done, so this waits for it.
        QTRY_VERIFY(w.txtEntry->hasFocus());
        QCOMPARE(w.txtEntry->text(), shown);
        QCOMPARE(row(w, 1), loaded);
        QCOMPARE(w.lblPatInfo[6]->text(), QString("20.00"));
        QCOMPARE(f.count("tbInvStockCard", "RefNum <> 'OLD'"), 0);
        QVERIFY(printed.texts.isEmpty());
        QVERIFY(!w.isSaveDone);
    }

    // A quantity the box reads lets the keyboard move on by Tab either way, untold and not yet taken.
    void aReadableQuantityLetsTabMoveOn_data() {
        QTest::addColumn<bool>("back");
        QTest::newRow("Tab") << false;
        QTest::newRow("Shift+Tab") << true;
    }

    void aReadableQuantityLetsTabMoveOn() {
        QFETCH(bool, back);
        UnitDoseFixture f;
        frmUDEntry w;
        open(w);
        const QStringList loaded = row(w, 1);
        w.flexMSEntry->setCurrentCell(0, udcol::Issued);
        enter(w.txtEntry, "3", false);
        QTest::keyClick(w.txtEntry, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        // Lets queued events run first, so a late message or a focus pulled back would be seen by
        // the checks below.
        QApplication::processEvents();
        QCOMPARE(Prompt::shownTexts(), QStringList());
        QVERIFY(!w.txtEntry->hasFocus());
        // The box still holds 3 while the line keeps its loaded 2: leaving by Tab checks the entry
        // but does not take it.
        QCOMPARE(w.txtEntry->text(), QString("3"));
        QCOMPARE(row(w, 1), loaded);
    }

    // A code the look-up refused stays in the box, not taken: a save takes what the box shows, refuses it
    // again and posts nothing, never the line's old item under it.
    void aRefusedCodeIsNotSaved_data() {
        QTest::addColumn<QString>("save");
        QTest::newRow("Alt+S") << "Alt+S";
        QTest::newRow("Save") << "Save";
        QTest::newRow("Print") << "Print";
    }

    void aRefusedCodeIsNotSaved() {
        QFETCH(QString, save);
        UnitDoseFixture f;
        Printed printed;
        frmUDEntry w;
        open(w);
        const QStringList loaded = row(w, 1);
        const double onHand = f.scalar("SELECT SUM(OnHand) FROM tbInvent WHERE ItemID = 'I01'").toDouble();
        w.flexMSEntry->setCurrentCell(0, udcol::Code);
        QVERIFY(w.txtEntry->hasFocus());
        enter(w.txtEntry, "7", false);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QCOMPARE(Prompt::shownTexts(), QStringList{"Drug code not found."});
        // Clears the first refusal, so the text found after the save must come from the save's own
        // look-up.
        Prompt::reset();
        if (save == "Alt+S")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        else
            QTest::mouseClick(save == "Save" ? w.cmdSave : w.cmdPrintSave, Qt::LeftButton);
        QTRY_VERIFY(!Prompt::shownTexts().isEmpty());
        QCOMPARE(Prompt::shownTexts(), QStringList{"Drug code not found."});
        QVERIFY(w.isVisible());
        QVERIFY(!w.isSaveDone);
        QCOMPARE(w.txtEntry->text(), QString("7"));
        // The line still holds I01, which would be issued if the save went by the line and not by
        // the box.
        QCOMPARE(row(w, 1), loaded);
        QCOMPARE(f.count("tbInvStockCard", "RefNum <> 'OLD'"), 0);
        QCOMPARE(f.scalar("SELECT SUM(OnHand) FROM tbInvent WHERE ItemID = 'I01'").toDouble(), onHand);
        QVERIFY(printed.texts.isEmpty());
    }

    // The window opens with the box on the first order's code: what the pharmacist types as it shows, before it
    // is even active, is the box's, however long the load took; the save keys work from the first.
    void theKeysTypedAsItOpensReachTheBox() {
        UnitDoseFixture f;
        frmUDEntry w;
        openUnwaited(w);
        // No line has been picked and the window need not be active; loading alone has to enable
        // the button.
        QVERIFY(w.cmdSave->isEnabled());
        keysToWindow(w, "2");
        QCOMPARE(w.txtEntry->text(), QString("2"));
        // Becoming active must neither move the focus off the box nor clear what was typed before.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.txtEntry->hasFocus());
        keysToWindow(w, "\r");
        QCOMPARE(Prompt::shownTexts(), QStringList{"Drug code not found."});
        // The early key was taken as a drug code, looked up and refused, so the line keeps its
        // own.
        QCOMPARE(cell(w, 1, udcol::Code), QString("I01"));
    }

    void theSaveKeyTypedAsItOpensSaves() {
        UnitDoseFixture f;
        frmUDEntry w;
        openUnwaited(w);
        QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::AltModifier);
        // The access key clicks its button after a short delay, so the save is waited for.
        QTRY_VERIFY(w.isSaveDone);
        // The box is open on the code as loaded; a save takes it without a message.
        QCOMPARE(Prompt::shownTexts(), QStringList());
        QVERIFY(!w.isVisible());
        QCOMPARE(f.count("tbInvStockCard", "RefNum = '00000001' AND ItemID = 'I01' AND Quantity = 2"), 1);
    }

    void theDiscontinueRowShowsInThePreviousOrders() {
        UnitDoseFixture f;
        // An earlier issue of the same drug, two days back, so that the history has a line of its
        // own and the order can still be discontinued today.
        f.exec(
            "INSERT INTO tbInvStockCard (IdNum, ItemID, RefNum, RevenueID, SummaryCode, Quantity, Amount, LocationID, "
            "TransDate) VALUES (?, 'I01', 'OLD2', 'PH', 'PH', 2, 20, '20', '2026-12-10 06:00:00')",
            {kPatient});
        frmUDEntry w;
        open(w);
        pick(w, 1);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdDiscontinue_Click();
        // The admission is passed trimmed, not with its label's leading blank.
        w.LoadListProfile(w.lblPatInfo[7]->text(), "I01", 1);
        // The headings, the earlier issue and, last, the discontinue. That one has not been saved
        // yet, so its row comes from the window and not from the stock card.
        QCOMPARE(w.flexMSHPrevious->Rows(), 3);
        QCOMPARE(w.flexMSHPrevious->TextMatrix(2, 0), QString("Discontinued"));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included after it, under
// this file's own name; without it the class would not link.
TABLORA_TEST(UnitDoseWindow)
#include "tst_UnitDoseWindow.moc"
