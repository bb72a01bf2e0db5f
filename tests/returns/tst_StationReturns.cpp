/*
 * Drives the station return windows through their widgets and handlers, then reads the database,
 * the prompts and the reports to see what came of it. A test typically issues lines to a patient
 * through ReturnFixture, files request rows in tbPharmaCommunication, and opens frmPostReturn to
 * post them or frmListPharmaCommunication to confirm them. Posted returns are then looked for as
 * tbInvStockCard rows with PostOrReturn = 2, next to the state of the request rows, the stock on
 * hand and the credit memo counter. Answers to prompts are queued before the click that asks for
 * them. The prompt queue, the print sink and gShift are shared by the whole program, so tests
 * reset or restore them where a leftover would matter.
 */
#include "ReturnFixture.h"
#include "app/frmShift.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/frmView.h"
#include "returns/return/ReturnGrid.h"
#include "returns/return/ReturnRules.h"
#include "returns/return/frmReturn.h"
#include "returns/station/frmListPharmaCommunication.h"
#include "returns/station/frmPostReturn.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "support/AtTheLock.h"
#include "support/EscapeKey.h"
#include "support/Guards.h"
#include "support/ServerForm.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace tablora;

namespace {
// The fixture's ids become QStrings once, so they can be bound as SQL values, compared with grid
// text and used as the default patient of request().
const QString kInPatient = QString::fromLatin1(test::ReturnFixture::kInPatient);
const QString kOutPatient = QString::fromLatin1(test::ReturnFixture::kOutPatient);

// Collects the text of printed reports for as long as it lives. Only one may be alive at a time,
// because the destructor clears the one sink they would share.
struct Printed {
    QStringList texts;
    Printed() {
        // The sink keeps a pointer to this object, so the object must stay where it was built
        // until the destructor has taken the sink away.
        setPrintSink([this](Report& r) { texts << r.document().text(); });
    }
    // An empty sink is put back, otherwise a later print would write into a destroyed list.
    ~Printed() { setPrintSink({}); }
};

// One row of a station's return request.
void request(test::Fixture& f, const QString& memo, const QString& slip, const QString& item, double issued,
             double returned, const QString& patient = kInPatient, const QVariant& status = QString(), int posted = 0) {
    // The values follow the order of the columns, not of the parameters: posted is bound before
    // status. An omitted status is stored as an empty string, while a null QVariant stores NULL,
    // and both count as open. The Amount of 99 matches no test's prices, so an amount taken from
    // the request instead of the issued line would show up at once.
    f.exec(
        "INSERT INTO tbPharmaCommunication (CreditMemo, ChargeSlip, ItemID, HospNum, IDNum, RevenueID, qtyi, qtyr, "
        "Amount, "
        "userid, Remarks, isPosted, RecordStatus, StationID, TransDate) "
        "VALUES (?, ?, ?, 'H1', ?, 'PC', ?, ?, 99, 'N01', 'NOT GIVEN', ?, ?, 'NS1', '2026-12-12 06:40:00')",
        {memo, slip, item, patient, issued, returned, posted, status});
}

// Gives a name to N01, the userid that request() writes on its rows. It must run before the window
// is opened where a test checks the nurse's name.
void nurse(test::Fixture& f) {
    f.exec(
        "INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName) "
        "VALUES ('N01', 'LOPEZ', 'ANA', 'M')");
}

// Sets the keys of the request before Form_Load, which reads the request by them, and waits until
// the window is on screen so that simulated clicks reach it. The apostrophe in the name would
// break a statement that pasted it in unescaped.
void open(frmPostReturn& w, const QString& memo = "NCM1", const QString& patient = kInPatient) {
    w.IDNum = patient;
    w.HospNum = "H1";
    w.CMSlip = memo;
    w.PatientName = "O'BRIEN, MARK";
    w.Form_Load();
    w.show();
    // A failed check here leaves only this helper; the calling test runs on with the failure
    // recorded.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Finds the first line with the item and returns its row counted from 1, since row 0 is the
// heading. 0 means the item is not listed, which lets a test use the result as a yes or no.
int rowOf(frmPostReturn& w, const QString& item) {
    for (int row = 1; row < w.lines->Rows(); ++row)
        if (w.lines->line(row).itemCode == item) return row;
    // Callers that subtract 1 to reach the view would get -1 from this, so they use it only for
    // items they expect to be listed.
    return 0;
}

// Changes a quantity as a user does: click the cell, clear the editor, type, press Return. The row
// counts from 1 as in lines, the view's model from 0, hence row - 1. The cell clicked is column 2
// of the view, while the tests read the quantity back from column 5 of lines.
void typeReturned(frmPostReturn& w, int row, const QString& quantity) {
    QTest::mouseClick(w.flexMSEntry->viewport(), Qt::LeftButton, {},
                      w.flexMSEntry->visualRect(w.flexMSEntry->model()->index(row - 1, 2)).center());
    // The click must have opened the editor; without this check the keys would go to a hidden
    // field and the test would fail later, for a less clear reason.
    QVERIFY(w.txtEntry->isVisible());
    w.txtEntry->clear();
    QTest::keyClicks(w.txtEntry, quantity);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
}

// Five each of two items issued on one slip; the station sends three of each back.
void twoItemsBack(test::ReturnFixture& f) {
    // Both lines share one slip and one memo, so a single save has to handle them together. At
    // 10.00 a unit the request comes to 3 x 10 + 3 x 10 = 60.00.
    f.issue("CS0001", "I01", 5, 10);
    f.issue("CS0001", "I02", 5, 10);
    request(f, "NCM1", "CS0001", "I01", 5, 3);
    request(f, "NCM1", "CS0001", "I02", 5, 3);
}

// The condition is placed in the statement as it stands, so its values are written as SQL
// literals. Without a condition it counts the whole table.
int requestRows(test::Fixture& f, const QString& where = "1 = 1") { return f.count("tbPharmaCommunication", where); }

// The return window takes the quantity of I01 on slip CS0001 back from the in-patient, at the counter.
void returnAtTheCounter(const QString& quantity) {
    // Runs a complete save in a second kind of window, so it leaves its own prompts behind and
    // adds rows to the stock card. A caller that checks either must reset or count after this
    // call.
    frmReturn w(ReturnTwin::inPatientWindow());
    // Chosen before Form_Load, so the window loads already set to this mode.
    w.ReturnOrAdjustment = 1;
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.txtFind->setText(kInPatient);
    w.cmdFind_Click();
    w.flexMSEntry->setCurrentCell(0, rcol::Code);
    // The pick is arranged before the click on cmdEntry that makes use of it.
    test::pickRow("CS0001  I01");
    w.cmdEntry->click();
    w.flexMSEntry->setCurrentCell(0, rcol::Quantity);
    w.txtEntry->clear();
    QTest::keyClicks(w.txtEntry, quantity);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    w.txtRemarks->setPlainText("NOT GIVEN");
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    // A successful save leaves the grid blank. If lines remain, the prompts shown so far are
    // printed as the reason.
    QVERIFY2(w.lines->allBlank(), qPrintable(Prompt::shownTexts().join('\n')));
}

// What a save or a confirmation says of a slip line asked back beyond what is left of it.
QString alreadyReturned(const QString& left, const QString& nothingDone = "Nothing was saved.") {
    // Builds the whole message, so that tests compare it exactly, line break included. With left =
    // "2" it ends in "(CS0001): 2. Nothing was saved."; a confirmation passes its own last
    // sentence.
    return "Some items are already returned.\r\nLeft to take back of PARACETAMOL 500 MG (CS0001): " + left + ". " +
           nothingDone;
}
}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it supplies the rows for the slot of the same name, which then runs once for each row and reads
// the values with QFETCH.
class StationReturns : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and again before each data row, so no test depends on an
    // earlier one having set the reports.
    void init() { test::useSourceReports(); }

    // Follows one request from opening to paper: two lines are loaded, one quantity is lowered by
    // hand, and the save must leave its mark on the stock card, the stock, the counter, the
    // request rows and the printed memo.
    void aStationReturnPostsEndToEnd() {
        test::ReturnFixture f;
        nurse(f);
        // A program-wide value, set to something other than 0 so that it can be recognised in the
        // Shift column, and put back to 0 at the end for the tests that follow.
        gShift = 2;
        f.issue("CS0001", "I01", 5, 10.5);
        f.issue("CS0001", "I02", 4, 20);
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        request(f, "NCM1", "CS0001", "I02", 4, 1);
        Printed printed;
        frmPostReturn w;
        open(w);
        QCOMPARE(w.lblPatientType->text(), QString("IN PATIENT"));
        QCOMPARE(w.lblPatInfo[0]->text(), QString("LOPEZ, ANA M"));
        QCOMPARE(w.txtRemarks->toPlainText(), QString("NOT GIVEN"));
        const int paracetamol = rowOf(w, "I01");
        // 3 of the units at 10.50 make 31.5; with 1 unit of the other item at 20.00 the total is
        // 51.5.
        QCOMPARE(w.lines->text(paracetamol, 7), QString("31.5"));
        QCOMPARE(w.txtTotal->text(), QString("51.5"));
        typeReturned(w, paracetamol, "2");
        QCOMPARE(w.lines->text(paracetamol, 5), QString("2"));
        // The total follows the edit at once: 2 x 10.50 + 1 x 20.00 = 41.
        QCOMPARE(w.txtTotal->text(), QString("41"));
        Prompt::queueAnswer(Prompt::Answer::Ok);
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));

        // Ordered by item, so the record set stands on I01 after opening and the field checks
        // below read that row without moving.
        Recordset rs = f.db().open("SELECT * FROM tbInvStockCard WHERE PostOrReturn = 2 ORDER BY ItemID");
        QCOMPARE(rs.RecordCount(), 2);
        // The posted row carries the station's own memo number, not one from the pharmacy's
        // counter.
        QCOMPARE(rs.text("CreditMemoNum"), QString("NCM1"));
        QCOMPARE(rs.text("SummaryCode"), QString("PC"));
        QCOMPARE(rs.value("Quantity").toDouble(), 2.0);
        // Quantity is what came back, 2, and QuantityRec what was issued, 5. The amount follows
        // the returned quantity: 2 x 10.50 = 21.00.
        QCOMPARE(rs.value("QuantityRec").toDouble(), 5.0);
        QCOMPARE(rs.value("Amount").toDouble(), 21.0);
        QCOMPARE(rs.value("Shift").toInt(), 2);
        QCOMPARE(rs.text("RoomID"), QString("101"));
        QCOMPARE(rs.text("RequestByID"), QString("D1"));
        QCOMPARE(rs.text("Remarks"), QString("NOT GIVEN"));
        // The fixture starts the item at 50, and only the 2 units accepted are added, not the 3
        // the station asked for.
        QCOMPARE(f.onHand("I01"), 52.0);
        // The counter moves on by one even though the return was posted under NCM1.
        QCOMPARE(f.creditMemoCounter(), QString("CM0000002"));
        QCOMPARE(requestRows(f, "isPosted = 1 AND RecordStatus = 'C' AND ProcessBy = '1001' AND CreditMemo = 'NCM1'"),
                 2);
        // Lowering the quantity in the window changes what is posted, while the request row keeps
        // the 3 the station filed.
        QCOMPARE(f.scalar("SELECT qtyr FROM tbPharmaCommunication WHERE ItemID = 'I01'").toDouble(), 3.0);
        QCOMPARE(printed.texts.size(), 1);
        QVERIFY2(printed.texts.first().contains("NCM1"), qPrintable(printed.texts.first()));
        QVERIFY(printed.texts.first().contains("PARACETAMOL 500 MG"));
        QVERIFY(printed.texts.first().contains("NOT GIVEN"));
        gShift = 0;
    }

    // The station sends back 3 of an employee's slip of 5 x 10.00 that sent 5.00 to billing as its
    // discount: the return stands undiscounted, as the issue does, on the account, and gives its share
    // back on the bill under the credit memo.
    void anEmployeeSlipsReturnGivesItsShareOfTheDiscountBackOnTheBill() {
        test::ReturnFixture f;
        nurse(f);
        // The last argument is the discount: 5.00 on a line of 50.00.
        f.issueToEmployee("CS0001", "I01", 5, 10, 5);
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        frmPostReturn w;
        open(w);
        Prompt::queueAnswer(Prompt::Answer::Ok);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        Recordset rs = f.db().open(
            "SELECT Amount, AcctNum, ISNULL(Discount, 0) AS Discount FROM tbInvStockCard WHERE PostOrReturn = 2");
        QCOMPARE(rs.RecordCount(), 1);
        // 3 x 10.00 in full; the discount is kept off the stock card row, whose Discount stays 0.
        QCOMPARE(rs.value("Amount").toDouble(), 30.0);
        QCOMPARE(rs.value("Discount").toDouble(), 0.0);
        QCOMPARE(rs.text("AcctNum"), QString("E100"));
        // 3 of the 5 units carry 3/5 of the 5.00 discount, which is 3.00, negative because it
        // takes back a credit. RefNum ties it to the memo of the return.
        QCOMPARE(f.scalar("SELECT Amount FROM BILLING..tbBillCharges WHERE RefNum = 'NCM1' AND DrCr = 'C'").toDouble(),
                 -3.0);
    }

    // Its memo shows what billing credits: the take-back, the share of the discount given back and the net.
    void anEmployeeSlipsMemoShowsTheDiscountGivenBack() {
        test::ReturnFixture f;
        nurse(f);
        // Gives the discount's revenue code the name that the memo prints on its line.
        f.exec("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName) VALUES ('ED', 'EMPLOYEE DISCOUNT')");
        f.issueToEmployee("CS0001", "I01", 5, 10, 5);
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        Printed printed;
        frmPostReturn w;
        open(w);
        Prompt::queueAnswer(Prompt::Answer::Ok);
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        QCOMPARE(printed.texts.size(), 1);
        const QString memo = printed.texts.first();
        // 30.00 for the goods less 3.00 of discount gives the net of 27.00. Quantity and amounts
        // are checked together with the name, so a figure on the wrong line fails.
        for (const char* part : {"PARACETAMOL 500 MG  3  30.00", "EMPLOYEE DISCOUNT  1  -3.00", "TOTAL  27.00"})
            QVERIFY2(memo.contains(QLatin1String(part)), qPrintable(memo));
    }

    // 3 units charged as one line, some corrected away before, come back from the station one unit to a
    // request row: the row that takes back the last units gives what is left of the line's charge, as it
    // is shown and, where the save meets it last among its rows, as the save values it under its lock.
    void aLineReturnedInPartsGivesBackWhatItCharged_data() {
        // "shown" is the amount of the first grid row on opening; "posted" lists the amounts of
        // all rows written by the save, in order.
        QTest::addColumn<double>("charged");
        QTest::addColumn<QList<double>>("corrected");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("posted");
        // 10.00 / 3 rounds to 3.33. Two corrections took 6.66, so the last unit must give back
        // 3.34, not another 3.33.
        QTest::newRow("10.00, two corrected")
            << 10.0 << QList<double>{3.33, 3.33} << 1 << "3.34" << QStringList{"3.34"};
        // The remainder can also be smaller: 10.01 / 3 rounds to 3.34, two corrections took 6.68,
        // and 3.33 is left.
        QTest::newRow("10.01, two corrected")
            << 10.01 << QList<double>{3.34, 3.34} << 1 << "3.33" << QStringList{"3.33"};
        // Nothing was taken before, so the first row shows a plain 3.33. The save then posts 3.33,
        // 3.33 and lets the third row close the line with 3.34.
        QTest::newRow("10.00, three rows")
            << 10.0 << QList<double>{} << 3 << "3.33" << QStringList{"3.33", "3.33", "3.34"};
    }
    void aLineReturnedInPartsGivesBackWhatItCharged() {
        QFETCH(double, charged);
        QFETCH(QList<double>, corrected);
        QFETCH(int, rows);
        QFETCH(QString, shown);
        QFETCH(QStringList, posted);
        test::ReturnFixture f;
        nurse(f);
        // The price is a third of the charge and not a whole number of cents, which is what forces
        // the rounding under test.
        f.issue("CS0001", "I01", 3, charged / 3);
        // Rows with PostOrReturn = 3 are corrections. They use up quantity and charge of the slip
        // line just as returns do, one unit each here.
        for (double amount : corrected)
            f.exec(
                "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, RefNum, Quantity, Amount, PostOrReturn, "
                "CreditMemoNum) VALUES ('', ?, 'I01', 'CS0001', 1, ?, 3, 'AS0000077')",
                {kInPatient, amount});
        // The same item and slip are filed once per unit, so the save has to count the rows before
        // it in the same request as well as those already stored.
        for (int i = 0; i < rows; ++i) request(f, "NCM1", "CS0001", "I01", 3, 1);
        frmPostReturn w;
        open(w);
        QCOMPARE(w.lines->text(1, 7), shown);
        Prompt::queueAnswer(Prompt::Answer::Ok);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QStringList amounts;
        // StockCardID gives the order of writing, which shows that the remainder falls on the last
        // row.
        for (Recordset rs =
                 f.db().open("SELECT Amount FROM tbInvStockCard WHERE PostOrReturn = 2 ORDER BY StockCardID");
             !rs.eof(); rs.MoveNext())
            amounts << QString::number(rs.value("Amount").toDouble(), 'f', 2);
        QCOMPARE(amounts, posted);
        // Corrections and returns together must equal the charge to the cent, for example 3.33 +
        // 3.33 + 3.34 = 10.00. The rounding removes the noise of adding doubles.
        QCOMPARE(roundHalfAway(
                     f.scalar("SELECT SUM(Amount) FROM tbInvStockCard WHERE PostOrReturn IN (2, 3)").toDouble(), 2),
                 charged);
    }

    // 3 units at 10.00; the return window takes some back at the counter, before the station's request
    // is opened or while it is open; the station's return takes what is left and refuses only beyond it.
    void aPartReturnedAtTheCounterLeavesTheRestToTheStation_data() {
        // An empty refusal means that the save is expected to succeed.
        QTest::addColumn<QString>("atTheCounter");
        QTest::addColumn<bool>("whileOpen");
        QTest::addColumn<double>("sentBack");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("the rest sent back") << "1" << false << 2.0 << QString();
        // 3 issued less 1 taken at the counter leaves 2, and the station asks for 3.
        QTest::newRow("more than the rest sent back") << "1" << false << 3.0 << alreadyReturned("2");
        // 3 less 2 leaves 1. The window was opened while all 3 were free, so its own figures
        // cannot reveal this.
        QTest::newRow("taken at the counter while open") << "2" << true << 2.0 << alreadyReturned("1");
    }
    void aPartReturnedAtTheCounterLeavesTheRestToTheStation() {
        QFETCH(QString, atTheCounter);
        QFETCH(bool, whileOpen);
        QFETCH(double, sentBack);
        QFETCH(QString, refusal);
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 3, 10);
        request(f, "NCM1", "CS0001", "I01", 3, sentBack);
        if (!whileOpen) returnAtTheCounter(atTheCounter);
        frmPostReturn w;
        open(w);
        // The counter's return happens after the request was loaded, so the save can refuse it
        // only by reading the issued line again.
        if (whileOpen) returnAtTheCounter(atTheCounter);
        // Counted after the counter's return, which adds a line of its own.
        const int cardLines = f.count("tbInvStockCard");
        // Clears the prompts of the counter's window, so that those checked below come from this
        // save alone. It stands before the queued answer, which a reset would put at risk.
        Prompt::reset();
        Prompt::queueAnswer(Prompt::Answer::Ok);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        if (!refusal.isEmpty()) {
            QCOMPARE(test::shownTexts().last(), refusal);
            QVERIFY(w.isVisible());
            QCOMPARE(f.count("tbInvStockCard"), cardLines);
            // A refused request stays open: neither posted nor marked, so the station's return can
            // still be handled later.
            QCOMPARE(requestRows(f, "ISNULL(isPosted, 0) = 0 AND ISNULL(RecordStatus, '') = ''"), 1);
            return;
        }
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(Prompt::shownTexts().filter(QRegularExpression("^Some items are already returned")).isEmpty());
        // The two units left come back at 20.00; with the 10.00 from the counter the whole charge
        // of 30.00 has been returned.
        QCOMPARE(f.scalar("SELECT Quantity FROM tbInvStockCard WHERE CreditMemoNum = 'NCM1'").toDouble(), 2.0);
        QCOMPARE(f.scalar("SELECT Amount FROM tbInvStockCard WHERE CreditMemoNum = 'NCM1'").toDouble(), 20.0);
        QCOMPARE(f.scalar("SELECT SUM(Amount) FROM tbInvStockCard WHERE PostOrReturn = 2").toDouble(), 30.0);
        QCOMPARE(requestRows(f, "isPosted = 1 AND RecordStatus = 'C'"), 1);
    }

    // 2.5 units at 4.00 come back from the station in the fractions left; a line issued whole takes none.
    void aLineIssuedWithAFractionComesBackInFractions() {
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 2.5, 4);
        f.issue("CS0001", "I02", 3, 4);
        request(f, "NCM1", "CS0001", "I01", 2.5, 2.5);
        request(f, "NCM1", "CS0001", "I02", 3, 3);
        frmPostReturn w;
        open(w);
        // This line was issued as a whole 3, so 1.5 is refused and the quantity falls back to 3.
        typeReturned(w, rowOf(w, "I02"), "1.5");
        QCOMPARE(Prompt::shownTexts().last(), QString("Invalid quantity because of the decimal."));
        QCOMPARE(w.lines->text(rowOf(w, "I02"), 5), QString("3"));
        // This one was issued as 2.5, so quarters are accepted: 1.75 x 4.00 = 7.
        typeReturned(w, rowOf(w, "I01"), "1.75");
        QCOMPARE(w.lines->text(rowOf(w, "I01"), 5), QString("1.75"));
        QCOMPARE(w.lines->text(rowOf(w, "I01"), 7), QString("7"));
        Prompt::queueAnswer(Prompt::Answer::Ok);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // 2.5 issued less 1.75 posted leaves 0.75 for a second request.
        QCOMPARE(returnableQuantity(kInPatient, "CS0001", "I01"), 0.75);

        // The station sends back the three quarters left.
        request(f, "NCM2", "CS0001", "I01", 2.5, 0.75);
        frmPostReturn rest;
        open(rest, "NCM2");
        // 0.75 x 4.00 = 3, which with the earlier 7 gives back the 10.00 charged for the 2.5
        // units.
        QCOMPARE(rest.lines->text(1, 7), QString("3"));
        Prompt::queueAnswer(Prompt::Answer::Ok);
        QTest::mouseClick(rest.cmdSave, Qt::LeftButton);
        QCOMPARE(rest.result(), int(QDialog::Accepted));
        QCOMPARE(
            f.scalar("SELECT SUM(Quantity) FROM tbInvStockCard WHERE PostOrReturn = 2 AND ItemID = 'I01'").toDouble(),
            2.5);
        QCOMPARE(
            f.scalar("SELECT SUM(Amount) FROM tbInvStockCard WHERE PostOrReturn = 2 AND ItemID = 'I01'").toDouble(),
            10.0);
    }

    // A station return holds the patient's row before the issued lines, as the issues do, and, as the
    // return window's save does, locks the issued line's rows before it reads what is left of it: on the
    // server a return of the same line waits for it.
    void theSaveHoldsThePatientThenTheIssuedLineBeforeReadingWhatIsLeft_data() {
        // The row that has to be held lies in a different table for each kind of patient.
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("table");
        QTest::newRow("in-patient") << kInPatient << "PATIENT_DATA..tbPatient";
        QTest::newRow("out-patient") << kOutPatient << "PATIENT_DATA..tbOutPatient";
    }
    void theSaveHoldsThePatientThenTheIssuedLineBeforeReadingWhatIsLeft() {
        QFETCH(QString, patient);
        QFETCH(QString, table);
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10, patient);
        request(f, "NCM1", "CS0001", "I01", 5, 3, patient);
        frmPostReturn w;
        open(w, "NCM1", patient);
        // Recording starts after the window has loaded, so the reads made on opening cannot be
        // mistaken for those of the save.
        test::SentToServer sent;
        Prompt::queueAnswer(Prompt::Answer::Ok);
        w.cmdSave_Click();
        // Makes sure the save really posted before the order of its statements is judged; an
        // abandoned save would prove nothing.
        QCOMPARE(f.count("tbInvStockCard", "PostOrReturn = 2"), 1);
        test::admissionHeldBeforeIssuedLines(sent, table);
        test::issuedLineLockedBeforeRead(sent, patient);
    }

    // 5 of 6 units of one slip line (302.40) were returned at the counter (252.00): the station's
    // return of 2 more is refused with what is left, before the question or under the lock; 1 is confirmed.
    void aConfirmationTakesNoMoreThanIsLeft_data() {
        // The refusal at the lock is expected with 0 left: 6 issued, 5 returned before, and the
        // last unit taken while the confirmation is under way.
        QTest::addColumn<double>("sentBack");
        QTest::addColumn<bool>("atTheLock");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("beyond what is left") << 2.0 << false << alreadyReturned("1", "Nothing was confirmed.");
        QTest::newRow("taken at the counter at the lock")
            << 1.0 << true << alreadyReturned("0", "Nothing was confirmed.");
        QTest::newRow("what is left") << 1.0 << false << QString();
    }
    void aConfirmationTakesNoMoreThanIsLeft() {
        QFETCH(double, sentBack);
        QFETCH(bool, atTheLock);
        QFETCH(QString, refusal);
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 6, 50.4);
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, RefNum, Quantity, Amount, PostOrReturn, "
            "CreditMemoNum) VALUES ('PC', ?, 'I01', 'CS0001', 5, 252, 2, 'CM0000077')",
            {kInPatient});
        request(f, "NCM1", "CS0001", "I01", 6, sentBack);
        frmListPharmaCommunication w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The view counts from 0, so this selects the only request listed.
        w.gdList->setCurrentCell(0, 0);
        bool reportShown = false;
        Prompt::queueAnswer(Prompt::Answer::Yes);
        // A successful confirmation opens a report. The dialog handler is queued only when one is
        // expected, so that none is left waiting after a refusal.
        if (refusal.isEmpty()) Prompt::queueDialog([&](QDialog*) { reportShown = true; });
        {
            // Held in an optional so that the interruption is set up only for the rows that need
            // it, and gone at the end of the block before the checks begin.
            std::optional<test::AtTheLock> meanwhile;
            if (atTheLock)
                meanwhile.emplace(f, [&] {
                    // Stands for the counter taking the last unit at 50.40 after the request had
                    // passed any earlier check.
                    f.exec(
                        "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, RefNum, Quantity, Amount, "
                        "PostOrReturn, CreditMemoNum) VALUES ('PC', ?, 'I01', 'CS0001', 1, 50.4, 2, 'CM0000078')",
                        {kInPatient});
                });
            test::SentToServer sent;
            w.cmdConfirm_Click();
            if (refusal.isEmpty()) test::admissionHeldBeforeIssuedLines(sent, "PATIENT_DATA..tbPatient");
        }
        if (refusal.isEmpty()) {
            QVERIFY(Prompt::shownTexts().contains("Transaction successfully confirmed."));
            QVERIFY(reportShown);
            // Confirming only marks the request row; posting the return is the work of the other
            // window.
            QCOMPARE(requestRows(f, "RecordStatus = 'C'"), 1);
            return;
        }
        QCOMPARE(test::shownTexts().last(), refusal);
        QVERIFY(!Prompt::shownTexts().contains("Transaction successfully confirmed."));
        // After a refusal the row must still be open, with no trace of a half-made confirmation.
        QCOMPARE(requestRows(f, "ISNULL(RecordStatus, '') = ''"), 1);
    }

    // One station return confirmed here while another workstation cancels or confirms it: the
    // pharmacist is told which happened, and nothing is taken back as confirmed.
    void aConfirmationTellsWhetherTheRequestWasCancelledOrConfirmed_data() {
        QTest::addColumn<QString>("there");
        QTest::addColumn<bool>("atTheLock");
        QTest::addColumn<QString>("told");
        // The message starts with the memo and item of the line. The space before the line break
        // belongs to the expected text.
        const QString line = "(NCM1) I01-PARACETAMOL 500 MG \r\n";
        QTest::newRow("cancelled before the click")
            << "cancel" << false << line + "was cancelled. Nothing was confirmed.";
        QTest::newRow("cancelled at the lock") << "cancel" << true << line + "was cancelled. Nothing was confirmed.";
        QTest::newRow("confirmed at the lock") << "confirm" << true << line + "is already confirmed.";
    }
    void aConfirmationTellsWhetherTheRequestWasCancelledOrConfirmed() {
        QFETCH(QString, there);
        QFETCH(bool, atTheLock);
        QFETCH(QString, told);
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        frmListPharmaCommunication w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.gdList->setCurrentCell(0, 0);
        // Acts as the other workstation. Confirming is a direct update by another user, 1002;
        // cancelling goes through a real frmPostReturn and its question.
        const auto elsewhere = [&] {
            if (there == "confirm") {
                f.exec("UPDATE tbPharmaCommunication SET RecordStatus = 'C', ProcessBy = '1002'");
                return;
            }
            frmPostReturn station;
            open(station);
            Prompt::queueAnswer(Prompt::Answer::Ok);
            station.cmdClearRow_Click();
        };
        if (!atTheLock) elsewhere();
        // Done after elsewhere(), which may have queued and shown prompts of its own, and before
        // queueing the Yes, which belongs to the confirmation.
        Prompt::reset();
        Prompt::queueAnswer(Prompt::Answer::Yes);
        {
            std::optional<test::AtTheLock> meanwhile;
            if (atTheLock)
                meanwhile.emplace(f, [&] {
                    // At the lock the cancellation is a bare DELETE. Calling elsewhere() for it
                    // would open a second window and queue an answer in the middle of this
                    // confirmation.
                    if (there == "confirm") return elsewhere();
                    f.exec("DELETE FROM tbPharmaCommunication WHERE CreditMemo = 'NCM1'");
                });
            w.cmdConfirm_Click();
        }
        QCOMPARE(test::shownTexts().last(), told);
        QVERIFY(!Prompt::shownTexts().contains("Transaction successfully confirmed."));
        // 1001 is the user of this workstation: the row must be gone or carry the other user's
        // mark, not this one's.
        QCOMPARE(requestRows(f, "ProcessBy = '1001'"), 0);
    }

    // Checks that the save is one transaction: when the line for I02 fails, whatever was already
    // written for I01 must be undone with it.
    void aFailureMidSaveLeavesNothing() {
        test::ReturnFixture f;
        twoItemsBack(f);
        frmPostReturn w;
        open(w);
        // Created after the window has loaded and aimed at I02 only. RAISE(ABORT) makes the insert
        // fail with a text that the test can find again in the message.
        f.exec(
            "CREATE TRIGGER trNoAmoxicillin BEFORE INSERT ON tbInvStockCard WHEN NEW.ItemID = 'I02' "
            "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        Prompt::queueAnswer(Prompt::Answer::Ok);
        w.cmdSave_Click();
        // A database error during the save is reported to the user and must not end the program.
        QVERIFY(!programEndRequested());
        QVERIFY(Prompt::shown().last().text.startsWith("The save failed: disk full\r\nNothing was saved."));
        QVERIFY(w.isVisible());
        QCOMPARE(f.count("tbInvStockCard", "PostOrReturn = 2"), 0);
        // Both request rows are still open, the counter has not moved and the stock is at its
        // starting 50, so the save can be tried again.
        QCOMPARE(requestRows(f, "ISNULL(isPosted, 0) = 0 AND ISNULL(RecordStatus, '') = ''"), 2);
        QCOMPARE(f.creditMemoCounter(), QString("CM0000001"));
        QCOMPARE(f.onHand("I01"), 50.0);
    }

    // The expected text is the same in all three cases and names the item of I02, even where the
    // line for I01 is gone too.
    void aSecondWorkstationPostsNothing_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("message");
        const QString elsewhere =
            "The return of AMOXICILLIN 500 MG was already posted or cancelled at another "
            "workstation. Nothing was saved; please close the window and open the request again.";
        // The request was posted there: the save says so before what is left of its lines.
        QTest::newRow("posted there") << "save" << elsewhere;
        QTest::newRow("cancelled there") << "cancel" << elsewhere;
        QTest::newRow("a line removed there, the rest posted") << "remove" << elsewhere;
    }
    void aSecondWorkstationPostsNothing() {
        QFETCH(QString, first);
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        f.issue("CS0001", "I02", 4, 20);
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        request(f, "NCM1", "CS0001", "I02", 4, 1);
        // Loaded first, so this window holds rows that the other one is about to post, cancel or
        // remove.
        frmPostReturn here;
        open(here);
        {
            frmPostReturn there;
            open(there);
            if (first == "remove") {
                // Makes I02 the current row, which is the one cmdRemoveItem_Click takes out; the
                // view counts from 0.
                there.flexMSEntry->setCurrentCell(rowOf(there, "I02") - 1, 1);
                Prompt::queueAnswer(Prompt::Answer::Ok);
                there.cmdRemoveItem_Click();
            }
            Prompt::queueAnswer(Prompt::Answer::Ok);
            // "remove" goes on to the save as well, so in that case I01 is posted there and I02 no
            // longer exists.
            first == "cancel" ? there.cmdClearRow_Click() : there.cmdSave_Click();
        }
        // Taken after the other window has finished, because its save may have changed all three
        // figures. Only a change made by the stale window would show against them.
        const int cardLines = f.count("tbInvStockCard");
        const double onHand = f.onHand("I01") + f.onHand("I02");
        const QString counter = f.creditMemoCounter();

        Prompt::queueAnswer(Prompt::Answer::Ok);
        here.cmdSave_Click();
        QFETCH(QString, message);
        QCOMPARE(test::shownTexts().last(), message);
        QVERIFY(here.isVisible());
        QCOMPARE(f.count("tbInvStockCard"), cardLines);
        QCOMPARE(f.onHand("I01") + f.onHand("I02"), onHand);
        QCOMPARE(f.creditMemoCounter(), counter);
        // No request row was given another memo number by the refused save.
        QCOMPARE(requestRows(f, "CreditMemo <> 'NCM1'"), 0);
    }

    // However many lines the request has, the save re-checks its rows and reads their slip once each.
    void theSaveRechecksTheRequestAndItsSlipOnce() {
        test::ReturnFixture f;
        twoItemsBack(f);
        frmPostReturn w;
        open(w);
        test::SentToServer sent;
        Prompt::queueAnswer(Prompt::Answer::Ok);
        w.cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard", "PostOrReturn = 2"), 2);
        // Counts the statements that begin with the given text. The text is escaped because dots
        // in the SQL would otherwise match any character.
        const auto sentStarting = [&](const QString& start) {
            return sent.texts().filter(QRegularExpression("^" + QRegularExpression::escape(start))).size();
        };
        QCOMPARE(sentStarting("SELECT CommunicationID FROM tbPharmaCommunication WHERE"), 1);
        QCOMPARE(sentStarting("SELECT s.ItemID, s.Quantity, s.Amount"), 1);
        // The updates do grow with the request, one for each of the two lines; only the two reads
        // stay at one.
        QCOMPARE(sentStarting("UPDATE tbPharmaCommunication SET CreditMemo"), 2);
    }

    // Files five rows that differ in status, patient and stock record. Two are listed: the one
    // with a NULL status and the one whose item has no stock record. Left out are the row marked
    // R, the posted one marked C and the row of another patient.
    void hiddenRowsAreListedOrLeftOut() {
        test::ReturnFixture f;
        f.item("I03", "CEFALEXIN", "250 MG", 0);
        // Keeps the item's name but removes its stock record, so a listing that required both
        // would lose the line.
        f.exec("DELETE FROM tbInvent WHERE ItemID = 'I03'");
        request(f, "NCM1", "CS0001", "I01", 5, 3, kInPatient, QVariant());
        request(f, "NCM1", "CS0001", "I03", 2, 2);
        request(f, "NCM1", "CS0001", "I02", 2, 2, kInPatient, "R");
        request(f, "NCM1", "CS0002", "I02", 2, 2, kInPatient, "C", 1);
        request(f, "NCM1", "CS0001", "I02", 2, 2, "2026000299");
        frmPostReturn w;
        open(w);
        QCOMPARE(w.lines->Rows() - 1, 2);
        QVERIFY(rowOf(w, "I01"));
        QVERIFY(rowOf(w, "I03"));
        // With no stock record this column stays blank, but the line is still shown.
        QCOMPARE(w.lines->text(rowOf(w, "I03"), 6), QString());
    }

    // Each row names one condition that must stop the save, with the exact message. The test body
    // changes only what that condition needs and leaves the rest of the request valid.
    void refusalsWriteNothing_data() {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("message");
        QTest::newRow("closed for late charges") << "late"
                                                 << "Account is not available for late charges. Contact PARS section!";
        QTest::newRow("no remarks") << "remarks"
                                    << "Input remarks!";
        QTest::newRow("control character in the remarks")
            << "control"
            << "The remarks hold a character that cannot be stored: U+0000. Please remove it.";
        QTest::newRow("remarks too long") << "long"
                                          << "The remarks are too long: at most 100 characters. Please shorten them.";
        QTest::newRow("nothing returned") << "zero"
                                          << "Invalid quantity!";
        QTest::newRow("no charged amount") << "amount"
                                           << "Please check the quantity or amount of the entered items. Some entries "
                                              "have zero value!";
        // 5 issued less 3 taken elsewhere leaves 2, while the request asks for 3.
        QTest::newRow("more than is left") << "limit" << alreadyReturned("2");
        QTest::newRow("no credit memo") << "memo"
                                        << "The request has no credit memo number. Nothing was saved.";
        // The return window refuses such an item as well.
        QTest::newRow("an item the pharmacy does not keep") << "not kept"
                                                            << "PARACETAMOL 500 MG is not kept at this pharmacy and "
                                                               "cannot be returned to it. Nothing was saved; remove "
                                                               "the line to post the others.";
    }
    void refusalsWriteNothing() {
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        test::ReturnFixture f;
        // A price of 0 gives a line that has a quantity but no amount, which is refused apart from
        // a quantity of 0.
        f.issue("CS0001", "I01", 5, refusal == "amount" ? 0 : 10);
        const QString memo = refusal == "memo" ? "" : "NCM1";
        request(f, memo, "CS0001", "I01", 5, refusal == "zero" ? 0 : 3);
        // A discharge date together with LateCharges = 0 closes the account.
        if (refusal == "late") f.exec("UPDATE PATIENT_DATA..tbPatient SET DCRDate = '2026-12-10', LateCharges = 0");
        frmPostReturn w;
        open(w, memo);
        // Blanks alone count as no remarks.
        if (refusal == "remarks") w.txtRemarks->setPlainText("  ");
        if (refusal == "control") w.txtRemarks->setPlainText(QStringLiteral("DAMAGED") + QChar(0) + "VIAL");
        // One character more than the 100 allowed, so the limit itself is tested.
        if (refusal == "long") w.txtRemarks->setPlainText(QString(101, u'X'));
        // Deleted after opening, so the line is on screen and the save has to discover that the
        // item is no longer kept.
        if (refusal == "not kept") f.exec("DELETE FROM tbInvent WHERE ItemID = 'I01'");
        // Another workstation took back 3 of the 5 meanwhile.
        if (refusal == "limit")
            f.exec(
                "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, RefNum, Quantity, PostOrReturn, "
                "CreditMemoNum) "
                "VALUES ('PH', ?, 'I01', 'CS0001', 3, 3, 'AS0000009')",
                {kInPatient});
        // Counted after the row that the "limit" case adds itself.
        const int lines = f.count("tbInvStockCard");
        Prompt::queueAnswer(Prompt::Answer::Ok);
        w.cmdSave_Click();
        // Looks among all prompts shown, because for some refusals the save asks its question
        // first.
        QVERIFY(Prompt::shownTexts().contains(message));
        QCOMPARE(f.count("tbInvStockCard"), lines);
        // Whatever the reason, the request stays unposted, the counter stays at its first number
        // and the window stays open for a correction.
        QCOMPARE(requestRows(f, "ISNULL(isPosted, 0) = 0"), 1);
        QCOMPARE(f.creditMemoCounter(), QString("CM0000001"));
        QVERIFY(w.isVisible());
    }

    // Billing closes the account for late charges after the save's own check, before its lock: the
    // save checks it again under the lock and posts nothing.
    void lateChargesClosedBeforeTheLockRefuseTheSave_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::newRow("in-patient") << true;
        QTest::newRow("out-patient") << false;
    }
    void lateChargesClosedBeforeTheLockRefuseTheSave() {
        QFETCH(bool, inPatient);
        test::ReturnFixture f;
        const QString id = inPatient ? kInPatient : kOutPatient;
        const QString table = inPatient ? "PATIENT_DATA..tbPatient" : "PATIENT_DATA..tbOutPatient";
        f.issue("CS0001", "I01", 5, 10, id);
        request(f, "NCM1", "CS0001", "I01", 5, 3, id);
        // Discharged but still open for late charges, so the first check of the account lets the
        // save through.
        f.exec("UPDATE " + table + " SET DCRDate = '2026-12-11', LateCharges = 1 WHERE IDNum = ?", {id});
        frmPostReturn w;
        open(w, "NCM1", id);
        Prompt::reset();
        Prompt::queueAnswer(Prompt::Answer::Ok);
        // Closes the account at the moment the save takes its lock. The object must stay alive
        // during the save for this to happen.
        const test::AtTheLock closed(f,
                                     [&] { f.exec("UPDATE " + table + " SET LateCharges = 0 WHERE IDNum = ?", {id}); });
        w.cmdSave_Click();
        // The complete list is compared: the question shows that the first check passed, and the
        // refusal right after it shows that the second one did not.
        QCOMPARE(test::shownTexts(),
                 (QStringList{"Save Entries?", "Account is not available for late charges. Contact PARS section!"}));
        // The one row is the original issue.
        QCOMPARE(f.count("tbInvStockCard"), 1);
        QCOMPARE(requestRows(f, "ISNULL(isPosted, 0) = 0"), 1);
        QCOMPARE(f.creditMemoCounter(), QString("CM0000001"));
        QCOMPARE(f.onHand("I01"), 50.0);
        QVERIFY(w.isVisible());
    }

    // One of five went back under another credit memo: the station's three of the four left post.
    void anEarlierReturnLeavesTheRestToPost() {
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        // This earlier return leaves 5 - 1 = 4 units, so the station's 3 fit.
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, RefNum, Quantity, PostOrReturn, CreditMemoNum) "
            "VALUES ('PC', ?, 'I01', 'CS0001', 1, 2, 'CM0000077')",
            {kInPatient});
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        Printed printed;
        frmPostReturn w;
        open(w);
        Prompt::queueAnswer(Prompt::Answer::Ok);
        w.cmdPrintSave_Click();
        QCOMPARE(w.lines->text(1, 8), QString());
        // An earlier return alone is no reason to refuse; only asking for more than what is left
        // would be.
        QVERIFY(Prompt::shownTexts().filter(QRegularExpression("^Some items are already returned")).isEmpty());
        QCOMPARE(f.scalar("SELECT Quantity FROM tbInvStockCard WHERE CreditMemoNum = 'NCM1'").toDouble(), 3.0);
        QCOMPARE(requestRows(f, "isPosted = 1 AND CreditMemo = 'NCM1'"), 1);
        QCOMPARE(f.creditMemoCounter(), QString("CM0000002"));
        QCOMPARE(printed.texts.size(), 1);
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    // The memo number filed by the station already stands on another patient's return. The save
    // must not add to that memo, so it takes the next number from the counter instead.
    void aStationNumberInUseGivesWayToTheCounter() {
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, RefNum, Quantity, PostOrReturn, CreditMemoNum) "
            "VALUES ('PC', 'OTHER', 'I02', 'CS0009', 1, 2, 'NCM1')");
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        frmPostReturn w;
        open(w);
        Prompt::queueAnswer(Prompt::Answer::Ok);
        w.cmdSave_Click();
        // Narrowed to this patient, because the other patient's row under NCM1 is also a return.
        QCOMPARE(f.scalar("SELECT CreditMemoNum FROM tbInvStockCard WHERE IdNum = ? AND PostOrReturn = 2", {kInPatient})
                     .toString(),
                 QString("CM0000001"));
        QCOMPARE(f.creditMemoCounter(), QString("CM0000002"));
        // The request row takes over the new number, so that it can still be matched with the
        // posted return.
        QCOMPARE(requestRows(f, "CreditMemo = 'CM0000001' AND isPosted = 1"), 1);
        // The window shows the number actually used. The trailing space is part of the expected
        // text.
        QCOMPARE(w.txtCMSlip->text(), QString("CM0000001 "));
    }

    // Surrounds the request with rows that look alike: the same memo for another patient, and the
    // same item already marked R. Neither removing a line nor cancelling the request may reach
    // them.
    void removedLinesAndCancelledRequestsTouchOnlyThisPatientsOpenRows() {
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        f.issue("CS0001", "I02", 5, 10);
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        request(f, "NCM1", "CS0001", "I02", 5, 3);
        request(f, "NCM1", "CS0001", "I01", 5, 3, "2026000299");
        request(f, "NCM1", "CS0001", "I02", 5, 3, kInPatient, "R");
        {
            frmPostReturn w;
            open(w);
            w.flexMSEntry->setCurrentCell(rowOf(w, "I02") - 1, 1);
            Prompt::queueAnswer(Prompt::Answer::Ok);
            w.cmdRemoveItem_Click();
            // The line leaves the grid at once, so the save that follows posts only I01.
            QCOMPARE(w.lines->Rows() - 1, 1);
            Prompt::queueAnswer(Prompt::Answer::Ok);
            w.cmdSave_Click();
        }
        // The open row for I02 is deleted, while the one marked R, with the same memo, patient and
        // item, survives.
        QCOMPARE(requestRows(f, "ItemID = 'I02' AND ISNULL(RecordStatus, '') = ''"), 0);
        QCOMPARE(requestRows(f, "ItemID = 'I02' AND RecordStatus = 'R'"), 1);
        QCOMPARE(requestRows(f, "IDNum = '2026000299'"), 1);

        // The second memo is filed for two patients, so a delete by memo number alone would take
        // both rows.
        request(f, "NCM2", "CS0001", "I02", 5, 1);
        request(f, "NCM2", "CS0001", "I02", 5, 1, "2026000299");
        frmPostReturn w;
        open(w, "NCM2");
        Prompt::queueAnswer(Prompt::Answer::Ok);
        // Recording starts here so that only the statements of the cancellation are examined.
        test::SentToServer sent;
        w.cmdClearRow_Click();
        // The memo's trimmed key is compared in its column's type, as every key of the guarded delete.
        QCOMPARE(test::faultsOfWhatWasSent(sent), QStringList());
        QCOMPARE(requestRows(f, "CreditMemo = 'NCM2'"), 1);
        QCOMPARE(requestRows(f, "CreditMemo = 'NCM2' AND IDNum = '2026000299'"), 1);
        // The single return is I01 from the first window; cancelling posts nothing.
        QCOMPARE(f.count("tbInvStockCard", "PostOrReturn = 2"), 1);
    }

    void theQuantityEditorTakesWholeNumbersUpToTheIssued() {
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        frmPostReturn w;
        open(w);
        // Amounts are plain numbers, as the request's total is.
        QCOMPARE(w.lines->text(1, 7), QString("30"));
        // 6 exceeds the 5 issued. The refused entry leaves the requested 3 in place.
        typeReturned(w, 1, "6");
        QCOMPARE(Prompt::shownTexts().last(), QString("Invalid Qty"));
        QCOMPARE(w.lines->text(1, 5), QString("3"));
        typeReturned(w, 1, "0");
        QCOMPARE(Prompt::shownTexts().last(), QString("Invalid Qty"));
        // The editor is still open after the refusal, so the next quantity is typed without
        // clicking the cell again.
        w.txtEntry->clear();
        // Letters and signs are dropped while typing, so "4a-" leaves 4.
        QTest::keyClicks(w.txtEntry, "4a-");
        QCOMPARE(w.txtEntry->text(), QString("4"));
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QCOMPARE(w.lines->text(1, 5), QString("4"));
        // 4 x 10.00 = 40, and as the only line it is the total as well.
        QCOMPARE(w.lines->text(1, 7), QString("40"));
        QCOMPARE(w.txtTotal->text(), QString("40"));
        QVERIFY(!w.txtEntry->isVisible());
    }

    // Esc leads to Close: the window stays open with the quantities changed and the one being typed.
    void escapeGivesTheFocusToClose() {
        test::ReturnFixture f;
        twoItemsBack(f);
        frmPostReturn w;
        open(w);
        const int paracetamol = rowOf(w, "I01");
        typeReturned(w, paracetamol, "2");
        // Opens the editor on the second line without committing anything, so that Esc meets a
        // half-finished entry.
        QTest::mouseClick(w.flexMSEntry->viewport(), Qt::LeftButton, {},
                          w.flexMSEntry->visualRect(w.flexMSEntry->model()->index(rowOf(w, "I02") - 1, 2)).center());
        w.txtEntry->clear();
        QTest::keyClicks(w.txtEntry, "4");
        // The first Esc is pressed in the editor, the second in the grid; both must lead to the
        // same button.
        test::escapeLeadsToClose(w.txtEntry, w.cmdClose);
        QCOMPARE(w.txtEntry->text(), QString("4"));
        test::escapeLeadsToClose(w.flexMSEntry, w.cmdClose);
        QCOMPARE(w.lines->text(paracetamol, 5), QString("2"));
        // 2 x 10 + 3 x 10 = 50. The typed 4 was not committed, otherwise the total would be 60.
        QCOMPARE(w.txtTotal->text(), QString("50"));
        QCOMPARE(requestRows(f, "isPosted = 1"), 0);
    }

    // A request's lines may carry different nurses and remarks: the window
    // shows the line the station filed last, on the server as here.
    void theNurseAndRemarksAreThoseOfTheLatestLine() {
        test::ReturnFixture f;
        nurse(f);
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName) "
            "VALUES ('N02', 'CRUZ', 'BEA', 'L')");
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        request(f, "NCM1", "CS0001", "I02", 4, 1);
        // Changes the line filed second, so taking the first line found would show LOPEZ and the
        // old remarks.
        f.exec("UPDATE tbPharmaCommunication SET userid = 'N02', Remarks = 'WRONG DOSE' WHERE ItemID = 'I02'");
        frmPostReturn w;
        // Recording starts before the window opens, because the nurse and remarks are looked up
        // while it loads.
        test::SentToServer sent;
        open(w);
        QCOMPARE(w.lblPatInfo[0]->text(), QString("CRUZ, BEA L"));
        QCOMPARE(w.txtRemarks->toPlainText(), QString("WRONG DOSE"));
        const QStringList lookUps = sent.texts().filter("a.Remarks FROM tbPharmaCommunication");
        QCOMPARE(lookUps.size(), 1);
        // The order is checked in the statement itself: with the highest CommunicationID first,
        // the first record is the latest line. Without it the test might pass by the luck of the
        // storage order.
        QVERIFY2(lookUps.first().endsWith("ORDER BY a.CommunicationID DESC"), qPrintable(lookUps.first()));
    }

    // The list asks for the chosen day as a date, which the server reads in no login's format.
    void theListAsksForItsDayAsADate() {
        test::ReturnFixture f;
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        request(f, "NCM2", "CS0002", "I02", 4, 1);
        // Moves one request to the day before, late in the afternoon, so that a time of day is
        // present in the column being searched.
        f.exec("UPDATE tbPharmaCommunication SET TransDate = '2026-12-11 17:30:00' WHERE CreditMemo = 'NCM2'");
        frmListPharmaCommunication w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // At first the list shows the request of 12 December only, the date that request() writes.
        QCOMPARE(w.gdList->Rows() - 1, 1);
        QCOMPARE(w.gdList->TextMatrix(1, 3), QString("NCM1"));
        test::SentToServer sent;
        w.dtDate->setDate(QDate(2026, 12, 11));
        w.cmdSearch_Click();
        QCOMPARE(w.gdList->Rows() - 1, 1);
        QCOMPARE(w.gdList->TextMatrix(1, 3), QString("NCM2"));
        const QVariantList values = sent.valuesOf("EXEC Pharma_CreditMemoCommunication ?, ?, ?, ?");
        // The same day is sent as both ends of the range, and as QDate values. Text in their place
        // would not compare equal.
        QCOMPARE(values, (QVariantList{"1", "", QDate(2026, 12, 11), QDate(2026, 12, 11)}));
    }

    // Confirms one patient's memo among rows of two patients that share its number, then switches
    // to the confirmed list, tries to confirm again and prints.
    void confirmingACreditMemoAndPrintingTheList() {
        test::ReturnFixture f;
        nurse(f);
        f.issue("CS0001", "I01", 5, 10);
        f.issue("CS0001", "I02", 4, 10);
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        request(f, "NCM1", "CS0001", "I02", 4, 1);
        request(f, "NCM1", "CS0001", "I01", 5, 3, "2026000299");
        frmListPharmaCommunication w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.gdList->Rows() - 1, 3);
        QCOMPARE(w.gdList->TextMatrix(0, 3), QString("CreditMemo"));
        // Rows may come in any order, so the patient is searched for. The loop relies on the
        // patient being listed.
        int row = 1;
        while (w.gdList->TextMatrix(row, 0) != kInPatient) ++row;
        w.gdList->setCurrentCell(row - 1, 0);
        QString memoReport;
        Prompt::queueAnswer(Prompt::Answer::Yes);
        // The cast holds because the dialog a successful confirmation opens is the report view.
        // Its text is copied here, while the dialog still exists.
        Prompt::queueDialog([&](QDialog* d) { memoReport = static_cast<frmView*>(d)->report()->document().text(); });
        w.cmdConfirm_Click();
        QVERIFY(Prompt::shownTexts().contains("Transaction successfully confirmed."));
        // One row was selected, yet both lines of the patient's memo are confirmed. The other
        // patient's row under the same number stays open.
        QCOMPARE(
            f.count("tbPharmaCommunication", "IDNum = ? AND RecordStatus = 'C' AND ProcessBy = '1001'", {kInPatient}),
            2);
        QCOMPARE(f.count("tbPharmaCommunication", "IDNum = '2026000299' AND ISNULL(RecordStatus, '') = ''"), 1);
        QVERIFY2(memoReport.contains("NCM1") && memoReport.contains("PARACETAMOL"), qPrintable(memoReport));
        // Confirmed lines leave this list: 3 - 2 = 1.
        QCOMPARE(w.gdList->Rows() - 1, 1);

        w.optRet->click();
        // The two lines just confirmed are found under this option.
        QCOMPARE(w.gdList->Rows() - 1, 2);
        w.gdList->setCurrentCell(0, 0);
        // No answer is queued, since a request that is already confirmed is turned away with a
        // message.
        w.cmdConfirm_Click();
        QVERIFY(Prompt::shownTexts().last().endsWith("is already confirmed."));

        QString listReport;
        Prompt::queueDialog([&](QDialog* d) { listReport = static_cast<frmView*>(d)->report()->document().text(); });
        w.cmdPrint_Click();
        // With the confirmed lines chosen, the printout has to be the list of returned memos, not
        // that of open requests.
        QCOMPARE(w.ReportType, QString("2"));
        QVERIFY2(listReport.contains("List of Returned Credit Memo by Station"), qPrintable(listReport));
        QVERIFY(listReport.contains("NCM1"));
    }
};

// Registers the class with the test program. The moc file is included after it because a class
// with Q_OBJECT defined in a .cpp file needs its generated code in the same file, once the class
// is complete.
TABLORA_TEST(StationReturns)
#include "tst_StationReturns.moc"
