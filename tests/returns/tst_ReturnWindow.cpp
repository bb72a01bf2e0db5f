/*
 * Drives the medicine return window through simulated keys, clicks and handler calls against a
 * test database, then checks the stock card, billing charges, number counters, prompts and printed
 * memos it leaves behind. A test builds its ReturnFixture first, usually issues stock to a
 * patient, opens the window in mode 1 (return) or 2 (correction), finds the patient, fills lines
 * and saves. The helpers at the top carry those steps in the order the window needs: patient, then
 * slip and item, then quantity and remarks. Refusal and failure tests compare row counts, stock
 * and counters with their values before the save, to show that nothing was half written.
 */
#include "ReturnFixture.h"
#include "app/AccountChecks.h"
#include "app/clsPharmaSwitches.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "posting/employee/EmployeeGrid.h"
#include "posting/employee/EmployeePosting.h"
#include "posting/posted/frmListPostedOP.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "returns/return/ReturnGrid.h"
#include "returns/return/frmReturn.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/PostingSequence.h"
#include "support/Guards.h"
#include "support/ServerForm.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace tablora;

namespace {
const QString kInPatient = QString::fromLatin1(test::ReturnFixture::kInPatient);
const QString kOutPatient = QString::fromLatin1(test::ReturnFixture::kOutPatient);

// Collects the text of the reports printed while it lives, in printing order. The sink is a single
// global hook, so keep one of these at a time: a second would take the first one's place, and its
// destructor would remove the hook for both.
struct Printed {
    QStringList texts;
    Printed() {
        // The sink holds a pointer to this object, so the object must stay where it was built; a
        // copy would leave the sink filling the first one's list.
        setPrintSink([this](Report& r) { texts << r.document().text(); });
    }
    // An empty sink goes back in, so a later print does not write to a list that no longer exists.
    ~Printed() { setPrintSink({}); }
};

const ReturnTwin& twinOf(bool inPatient) {
    return inPatient ? ReturnTwin::inPatientWindow() : ReturnTwin::outPatientWindow();
}

// The mode is set before Form_Load, so the load already sees it. A failed QVERIFY returns from
// this helper alone: Qt Test marks the test as failed, but the caller's next lines still run.
void open(frmReturn& w, int mode) {
    w.ReturnOrAdjustment = qint16(mode);
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Looks up a patient as a user would: the old number is selected so that the typed one replaces
// it, and Return starts the search. Real key events are used so that the box's own edit handling
// runs too.
void find(frmReturn& w, const QString& id) {
    w.txtFind->setFocus();
    w.txtFind->selectAll();
    QTest::keyClicks(w.txtFind, id);
    QTest::keyClick(w.txtFind, Qt::Key_Return);
}

// Chooses a charge slip on a line through its "..." list.
void chooseSlip(frmReturn& w, int row, const QString& slip) {
    // Lines are numbered from 1, as in w.lines, while setCurrentCell counts from 0, hence row - 1.
    // The pick is arranged before the click, because the list is opened and answered inside the
    // click.
    w.flexMSEntry->setCurrentCell(row - 1, rcol::ChargeSlip);
    test::pickRow(slip);
    w.cmdEntry->click();
}

// Chooses an item on a line through its "..." list (of the line's slip, or of every slip).
void chooseItem(frmReturn& w, int row, const QString& words) {
    w.flexMSEntry->setCurrentCell(row - 1, rcol::Code);
    test::pickRow(words);
    w.cmdEntry->click();
}

// Replaces the quantity that choosing the item filled in, so the editor is cleared before typing.
// Return confirms the entry; a refused quantity leaves the line's earlier one in place, so callers
// that expect a refusal check both the prompt and the line.
void typeQuantity(frmReturn& w, int row, const QString& quantity) {
    w.flexMSEntry->setCurrentCell(row - 1, rcol::Quantity);
    w.txtEntry->clear();
    QTest::keyClicks(w.txtEntry, quantity);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
}

// Finds the patient and fills line 1 with the quantity of I01 from slip CS0001.
void fillReturn(frmReturn& w, bool inPatient, const QString& quantity = "2") {
    // The order matters: a look-up clears the lines, so the patient comes first. The in-patient
    // list shows slip and item in one row, so one pick fills both; in the out-patient window the
    // slip is chosen first and the item list then holds that slip's items.
    find(w, inPatient ? kInPatient : kOutPatient);
    if (inPatient) {
        chooseItem(w, 1, "CS0001  I01");
    } else {
        chooseSlip(w, 1, "CS0001");
        chooseItem(w, 1, "I01");
    }
    typeQuantity(w, 1, quantity);
    w.txtRemarks->setPlainText("WRONG STRENGTH");
}

// Counts the issued rows as well as the returns, so a refused save on one issued line leaves 1
// here, not 0.
int stockCardLines(test::Fixture& f) { return f.count("tbInvStockCard"); }

// What a save says when another workstation took back some of its lines since they were read.
QString takenBackMeanwhile(const QString& left) {
    return "Quantity returned is greater than quantity issued.\r\nAnother workstation returned or corrected some "
           "since the list was read. Left to take back, as the window now shows: " +
           left + ". Nothing was saved.";
}

// Gives the number the next save will take, without using it up: CM0000001 before the first return
// and CM0000002 after it. Returns and corrections count separately, so the mode picks the counter.
QString currentNumber(int mode) {
    return mode == 1 ? gDrug->Drug.Chargeslip.CurrentCreditMemo() : gDrug->Drug.Chargeslip.CurrentAdjustmentSlip();
}

// Employee medicines charged to the account through the employee window's
// posting: the quantity of I01 for the amount, the discount sent to billing;
// gives the slip's number.
QString chargeToAccount(test::Fixture& f, const QString& account, double quantity, double amount, double discount) {
    f.exec("INSERT INTO tbChargeSlipTerminal (UserID, ChargeSlip) VALUES (?, 41)", {gUserCode});
    EntryLines lines(employeeColumns(11400));
    EntryLine line;
    line.itemCode = QStringLiteral("I01");
    line.issued = quantity;
    line.dosage = QStringLiteral("OD");
    // The amount covers the whole quantity, not one unit: 30 units for 750 make 25.00 each.
    line.grossAmount = Currency::fromDouble(amount);
    lines.setLines({line});
    EmployeePostingHeader header;
    header.hospitalNumber = QStringLiteral("H2");
    header.visitNumber = header.patientKey = kOutPatient;
    header.accountNumber = account;
    header.locationId = QStringLiteral("20");
    header.discountCode = QStringLiteral("ED");
    header.discount = Currency::fromDouble(discount);
    // Holding the stock and posting both happen inside this unit of work, so the slip, its stock
    // and its billing rows stand or fall together.
    UnitOfWork work(f.db());
    holdStock({{QStringLiteral("I01"), header.locationId}});
    EmployeePosting posting(lines, header);
    // A true result means the posting was refused. The function then leaves without a commit and
    // gives an empty string, which the caller must check before it uses the slip number.
    if (posting.post()) return {};
    work.commit();
    return posting.number();
}
}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. Fixture and windows are locals of the test body, so a row starts from its
// own database contents and an empty window.
class ReturnWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test row, so the report setting is in place before a window
    // is built.
    void init() { test::useSourceReports(); }

    // Covers both windows in both modes, with the print button used in two of the four rows. Other
    // tests borrow these rows and fetch just inPatient and mode, so changing a row here changes
    // what they cover as well.
    void returnsAndCorrectionsPostEndToEnd_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("print");
        QTest::newRow("in-patient return, print") << true << 1 << true;
        QTest::newRow("in-patient correction") << true << 2 << false;
        QTest::newRow("out-patient return") << false << 1 << false;
        QTest::newRow("out-patient correction, print") << false << 2 << true;
    }
    // Takes 2 back from a line of 5 and follows the save through all it touches: the stock card
    // row, the stock on hand, the number counter, the late charges flag, the emptied window and
    // the memo.
    void returnsAndCorrectionsPostEndToEnd() {
        QFETCH(bool, inPatient);
        QFETCH(int, mode);
        QFETCH(bool, print);
        test::ReturnFixture f;
        const QString id = inPatient ? kInPatient : kOutPatient;
        f.issue("CS0001", "I01", 5, 10.5, id);
        // A discharged account that billing opened for late charges.
        f.exec(inPatient
                   ? "UPDATE PATIENT_DATA..tbPatient SET DCRDate = '2026-12-11', LateCharges = 1 WHERE IDNum = ?"
                   : "UPDATE PATIENT_DATA..tbOutPatient SET dcrdate = '2026-12-11', LateCharges = 1 WHERE IDNum = ?",
               {id});
        // Declared before the window, so it is destroyed after it, and the sink stays valid for as
        // long as the window could print.
        Printed printed;
        frmReturn w(twinOf(inPatient));
        open(w, mode);
        fillReturn(w, inPatient);
        // 2 units at 10.50 make 21.00, shown before anything is saved.
        QCOMPARE(w.lines->text(1, rcol::Amount), QString("21.00"));
        QVERIFY(w.cmdSave->isEnabled());
        if (print)
            QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        else
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);

        // The fixture's counters start at 1, and the mode picks the series: CM for a return, AS
        // for a correction.
        const QString number = mode == 1 ? "CM0000001" : "AS0000001";
        Recordset rs = f.db().open("SELECT * FROM tbInvStockCard WHERE CreditMemoNum = CAST(? AS VARCHAR(255))",
                                   {number});
        QVERIFY(!rs.eof());
        QCOMPARE(rs.RecordCount(), 1);
        // The stock card stores the mode plus one: 2 for a return, 3 for a correction. The queries
        // further down that bind mode + 1 rest on this.
        QCOMPARE(rs.value("PostOrReturn").toInt(), mode == 1 ? 2 : 3);
        // A correction leaves RevenueID, ItemType and SummaryCode blank, while a return carries
        // them; code that picks rows by these columns will therefore not find corrections.
        QCOMPARE(rs.text("RevenueID"), QString(mode == 1 ? "PC" : ""));
        QCOMPARE(rs.text("ItemType"), QString(mode == 1 ? "C" : ""));
        QCOMPARE(rs.text("RefNum"), QString("CS0001"));
        // Quantity is what came back in this save, while QuantityRec keeps the 5 that the slip
        // issued.
        QCOMPARE(rs.value("Quantity").toDouble(), 2.0);
        QCOMPARE(rs.value("QuantityRec").toDouble(), 5.0);
        QCOMPARE(rs.value("Amount").toDouble(), 21.0);
        QCOMPARE(rs.text("RequestByID"), QString("D1"));
        QCOMPARE(rs.text("RoomID"), QString(inPatient ? "101" : "OPD"));
        QCOMPARE(rs.text("InOut"), QString(inPatient ? "" : "O"));
        QCOMPARE(rs.text("Remarks"), QString("WRONG STRENGTH"));
        QCOMPARE(rs.text("Sequence"), QString("WS-TEST"));
        // A return brings the stock back; a correction adjusts the charge and moves no stock.
        QCOMPARE(f.onHand("I01"), mode == 1 ? 52.0 : 50.0);
        QCOMPARE(rs.text("SummaryCode"), QString(mode == 1 ? "PC" : ""));
        // The save used up exactly one number, so the counter now stands at 2.
        QCOMPARE(
            mode == 1 ? gDrug->Drug.Chargeslip.CurrentCreditMemo() : gDrug->Drug.Chargeslip.CurrentAdjustmentSlip(),
            QString(mode == 1 ? "CM0000002" : "AS0000002"));
        // The setup opened the account with LateCharges = 1; a successful save closes it again.
        // The mid-save failure test relies on this to see whether the flag was rolled back.
        QCOMPARE(f.scalar(inPatient ? "SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"
                                    : "SELECT LateCharges FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?",
                          {id})
                     .toInt(),
                 0);
        // Ready for the next patient.
        QVERIFY(w.lines->allBlank());
        QVERIFY(!w.cmdSave->isEnabled());
        QVERIFY(w.txtFind->text().isEmpty());
        // The print button gives one memo, while a plain save gives none.
        QCOMPARE(printed.texts.size(), print ? 1 : 0);
        if (print) {
            const QString slip = printed.texts.first();
            QVERIFY2(slip.contains(mode == 1 ? "CREDIT MEMO" : "ADJUSTMENT SLIP"), qPrintable(slip));
            QVERIFY(slip.contains("Date: " + test::counterNow().toString("MM/dd/yyyy")));
            QVERIFY(slip.contains(number));
            QVERIFY(slip.contains("PARACETAMOL 500 MG"));
            QVERIFY(slip.contains("WRONG STRENGTH"));
            QVERIFY(slip.contains(inPatient ? "O'BRIEN, MARK T" : "REYES, LIZA M"));
        }
    }

    // On workstations named longer than the memo's buffer keeps (10 characters), each memo prints
    // its own lines, date, total and remarks: another workstation of the same prefix saves the
    // next one.
    void aMemoPrintsWholeOnALongWorkstationName_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<int>("mode");
        QTest::newRow("counter return") << true << 1;
        QTest::newRow("out-patient return") << false << 1;
        QTest::newRow("in-patient correction") << true << 2;
        QTest::newRow("out-patient correction") << false << 2;
    }
    // Saves 2 units from one workstation and 1 from another, then checks that neither memo holds
    // the other's figures.
    void aMemoPrintsWholeOnALongWorkstationName() {
        QFETCH(bool, inPatient);
        QFETCH(int, mode);
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10.5, inPatient ? kInPatient : kOutPatient);
        Printed printed;
        const QString date = "Date: " + test::counterNow().toString("MM/dd/yyyy");
        // The two names share their first ten characters, "WS-PHARMA-", and differ in the last
        // one, so a name cut to ten is the same for both. The global is set before the window is
        // built, so all the window does runs under that name.
        for (const auto& [host, quantity] : {std::pair{"WS-PHARMA-01", "2"}, std::pair{"WS-PHARMA-02", "1"}}) {
            gHostID = QString::fromLatin1(host);
            frmReturn w(twinOf(inPatient));
            open(w, mode);
            fillReturn(w, inPatient, QString::fromLatin1(quantity));
            QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        }
        QCOMPARE(printed.texts.size(), 2);
        const QString first = printed.texts.at(0), second = printed.texts.at(1);
        for (const QString& memo : {first, second})
            for (const QString& part : {date, QString("Remarks: WRONG STRENGTH")})
                QVERIFY2(memo.contains(part), qPrintable(memo));
        // 2 x 10.50 = 21.00 on the first memo and 1 x 10.50 = 10.50 on the second. Had the lines
        // of the first stayed in the buffer, the second would list both and total 31.50.
        QVERIFY2(first.contains("PARACETAMOL 500 MG  2  21.00") && first.contains("TOTAL  21.00"), qPrintable(first));
        QVERIFY2(second.contains("PARACETAMOL 500 MG  1  10.50") && second.contains("TOTAL  10.50"),
                 qPrintable(second));
    }

    // Medicines an employee's account was charged, a tenth of them sent to
    // billing as the employee's discount, come back through the out-patient
    // window: the return or correction carries the account, the account's used
    // credit for the year goes down by what it credits, its line stands undiscounted as the
    // issue does, and it gives its share of the discount back on billing's
    // side, under its own number.
    void anEmployeesUsedCreditGoesDownByWhatComesBack_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("return") << 1;
        QTest::newRow("correction") << 2;
    }
    // Charges 30 units to an account, takes 20 back, and checks the used credit and the billing
    // rows on both sides of the take-back.
    void anEmployeesUsedCreditGoesDownByWhatComesBack() {
        QFETCH(int, mode);
        test::ReturnFixture f;
        f.exec(
            "INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class, CreditLimit) VALUES ('QVX', "
            "'HOSPITAL EMPLOYEES', 'Y', 1000)");
        const QString slip = chargeToAccount(f, "QVX", 30, 750, 75);
        QVERIFY(!slip.isEmpty());
        // The used credit counts the charge less its discount: 750 - 75 = 675.
        QCOMPARE(GetChargesAccount("QVX").toDouble(), 675.0);

        frmReturn w(twinOf(false));
        open(w, mode);
        find(w, kOutPatient);
        chooseSlip(w, 1, slip);
        chooseItem(w, 1, "I01");
        typeQuantity(w, 1, "20");
        QCOMPARE(w.lines->text(1, rcol::Amount), QString("500.00"));
        w.txtRemarks->setPlainText("NOT TAKEN");
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);

        Recordset line = f.db().open(
            "SELECT AcctNum, CreditMemoNum, Amount, Discount FROM tbInvStockCard WHERE PostOrReturn = ?", {mode + 1});
        QCOMPARE(line.RecordCount(), 1);
        QCOMPARE(line.text("AcctNum"), QString("QVX"));
        // 20 of the 30 units come back: 500.00 gross, less 75 x 20 / 30 = 50.00 of discount,
        // credits 450.00, and 675 - 450 = 225.
        QCOMPARE(GetChargesAccount("QVX").toDouble(), 225.0);
        QCOMPARE(line.value("Amount").toDouble(), 500.0);
        QCOMPARE(line.value("Discount").toDouble(), 0.0);
        QStringList billed;
        // Ordered by BillChargeID, so the discount of the issue comes before the part given back.
        for (Recordset rs = f.db().open("SELECT RefNum, RevenueID, Amount, DrCr, IDNum FROM BILLING..tbBillCharges "
                                        "ORDER BY BillChargeID");
             !rs.eof(); rs.MoveNext())
            billed << QStringList{rs.text("RefNum"), rs.text("RevenueID"), plainNumber(rs.value("Amount").toDouble()),
                                  rs.text("DrCr"), rs.text("IDNum")}
                          .join(' ');
        // The give-back stays on the same side, C, with its sign turned: 75 for the issue, then
        // -50 under the number of the return or correction. A sum over the rows leaves 25, the
        // discount on the 10 units kept.
        QCOMPARE(billed, (QStringList{slip + " ED 75 C " + kOutPatient,
                                      line.text("CreditMemoNum") + " ED -50 C " + kOutPatient}));
    }

    // The memo of a take-back from an employee's slip adds up to what billing credits: the 500.00 taken
    // back, less the 50.00 of the slip's discount given back; its reprint prints the same.
    void anEmployeesMemoShowsTheDiscountGivenBack() {
        test::ReturnFixture f;
        // Gives code ED the name that the memo's discount line is expected to show.
        f.exec("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName) VALUES ('ED', 'EMPLOYEE DISCOUNT')");
        // 30 units at 25 with 75 discount. Taking back 20 makes 500.00, with a discount share of
        // 75 x 20 / 30 = 50.00, so the memo must total 450.00.
        f.issueToEmployee("CS0001", "I01", 30, 25, 75, kOutPatient);
        Printed printed;
        frmReturn w(twinOf(false));
        open(w, 1);
        fillReturn(w, false, "20");
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        QCOMPARE(f.scalar("SELECT SUM(Amount) FROM BILLING..tbBillCharges WHERE RefNum = 'CM0000001'").toDouble(),
                 -50.0);

        frmListPostedOP list(kOutPatient);
        list.show();
        // The search starts below the heading row and selects the row holding the memo's number,
        // so that the print button reprints that memo and not whichever row was current.
        for (int row = 1; row < list.flexMSHList->Rows(); ++row)
            if (list.flexMSHList->TextMatrix(row, 1) == QLatin1String("CM0000001")) list.flexMSHList->setRow(row);
        QTest::mouseClick(list.cmdPrint, Qt::LeftButton);
        // The first text is the memo printed by the save and the second is the reprint; the loop
        // below holds both to the same three lines.
        QCOMPARE(printed.texts.size(), 2);
        for (const QString& memo : printed.texts)
            for (const char* part : {"PARACETAMOL 500 MG  20  500.00", "EMPLOYEE DISCOUNT  1  -50.00", "TOTAL  450.00"})
                QVERIFY2(memo.contains(QLatin1String(part)), qPrintable(memo));
    }

    // 3 units charged as one line come back in parts, each part priced at the slip's unit price to four
    // places: the part that takes back the last units gives what is left of the line's charge, so the
    // take-backs on the stock card add up to it to the centavo, and so does the discount given back.
    void aLineReturnedInPartsGivesBackWhatItCharged_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("charged");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QStringList>("shown");
        const QStringList single{"1", "1", "1"};
        // 10.00 over 3 units is 3.3333 each. The first two parts round to 3.33, and the last gets
        // 10.00 - 6.66 = 3.34 instead of a third 3.33, which would lose a centavo.
        QTest::newRow("10.00, one at a time")
            << true << 1 << 10.0 << 0.0 << single << QStringList{"3.33", "3.33", "3.34"};
        QTest::newRow("10.00, corrected one at a time")
            << false << 2 << 10.0 << 0.0 << single << QStringList{"3.33", "3.33", "3.34"};
        QTest::newRow("10.00, one then two")
            << false << 1 << 10.0 << 0.0 << QStringList{"1", "2"} << QStringList{"3.33", "6.67"};
        QTest::newRow("10.00, all at once") << true << 2 << 10.0 << 0.0 << QStringList{"3"} << QStringList{"10.00"};
        // Here the remainder goes the other way: 10.01 / 3 = 3.3367 rounds to 3.34 twice, and the
        // last part gets 10.01 - 6.68 = 3.33.
        QTest::newRow("10.01, one at a time")
            << false << 1 << 10.01 << 0.0 << single << QStringList{"3.34", "3.34", "3.33"};
        // The line's amounts match the undiscounted row, since the discount is kept out of them;
        // the 1.00 is checked separately through billing.
        QTest::newRow("employee's 10.00, one at a time")
            << false << 1 << 10.0 << 1.0 << single << QStringList{"3.33", "3.33", "3.34"};
    }
    void aLineReturnedInPartsGivesBackWhatItCharged() {
        QFETCH(bool, inPatient);
        QFETCH(int, mode);
        QFETCH(double, charged);
        QFETCH(double, discount);
        QFETCH(QStringList, parts);
        QFETCH(QStringList, shown);
        test::ReturnFixture f;
        const QString id = inPatient ? kInPatient : kOutPatient;
        // The fixture takes a unit price, so the line's charge is divided by its 3 units here.
        if (discount > 0)
            f.issueToEmployee("CS0001", "I01", 3, charged / 3, discount, id);
        else
            f.issue("CS0001", "I01", 3, charged / 3, id);
        frmReturn w(twinOf(inPatient));
        open(w, mode);
        QStringList entered;
        // A save empties the window, so each part looks up the patient and picks the item again,
        // and thereby reads afresh what the earlier parts left.
        for (const QString& part : parts) {
            fillReturn(w, inPatient, part);
            // Read before the click, because a successful save clears the line.
            entered << w.lines->text(1, rcol::Amount);
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            QVERIFY(w.lines->allBlank());
        }
        QCOMPARE(entered, shown);
        QStringList posted;
        // StockCardID puts the rows in posting order, so they can be compared one by one with the
        // amounts the window showed.
        for (Recordset rs = f.db().open("SELECT Amount FROM tbInvStockCard WHERE PostOrReturn = ? ORDER BY StockCardID",
                                        {mode + 1});
             !rs.eof(); rs.MoveNext())
            posted << QString::number(rs.value("Amount").toDouble(), 'f', 2);
        QCOMPARE(posted, shown);
        // The sum comes back as a binary fraction, so it is rounded to centavos before it is
        // compared with the charge.
        const double takenBack = f.scalar("SELECT SUM(Amount) FROM tbInvStockCard WHERE PostOrReturn = ?", {mode + 1})
                                     .toDouble();
        QCOMPARE(roundHalfAway(takenBack, 2), charged);
        // Leaving out CS0001 drops the discount billed with the issue, so what remains is the part
        // given back, which is negative. Without a discount there are no rows, and ISNULL turns
        // the missing sum into 0.
        const double given =
            f.scalar("SELECT ISNULL(SUM(Amount), 0) FROM BILLING..tbBillCharges WHERE RefNum <> 'CS0001'").toDouble();
        QCOMPARE(roundHalfAway(given, 2), -discount);
    }

    // The window shows 1 of 3 units charged 10.00 at the unit price; another workstation takes back the
    // other two before the save, which then takes back the last unit: it posts and prints what is left.
    void theSaveValuesTheLastUnitsUnderItsLock() {
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 3, 10.0 / 3);
        Printed printed;
        frmReturn w(twinOf(true));
        open(w, 1);
        fillReturn(w, true, "1");
        QCOMPARE(w.lines->text(1, rcol::Amount), QString("3.33"));
        // These rows arrive after the window read the slip, as if saved elsewhere. Their numbers
        // lie far from CM0000001, which the save below will take.
        for (const char* memo : {"CM0000098", "CM0000099"})
            f.exec(
                "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, RefNum, Quantity, Amount, PostOrReturn, "
                "CreditMemoNum) VALUES ('PC', ?, 'I01', 'CS0001', 1, 3.33, 2, ?)",
                {kInPatient, memo});
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        // The two rows took 3.33 + 3.33 = 6.66, so the last unit is worth 10.00 - 6.66 = 3.34,
        // although the window still showed 3.33. Stock card and memo must both carry the later
        // figure.
        QCOMPARE(f.scalar("SELECT Amount FROM tbInvStockCard WHERE CreditMemoNum = 'CM0000001'").toDouble(), 3.34);
        QCOMPARE(printed.texts.size(), 1);
        QVERIFY2(printed.texts.first().contains("3.34"), qPrintable(printed.texts.first()));
    }

    void whatIsTypedFirstGoesToTheNumberBox_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<int>("mode");
        QTest::newRow("in-patient return") << true << 1;
        QTest::newRow("in-patient correction") << true << 2;
        QTest::newRow("out-patient return") << false << 1;
        QTest::newRow("out-patient correction") << false << 2;
    }
    void whatIsTypedFirstGoesToTheNumberBox() {
        QFETCH(bool, inPatient);
        QFETCH(int, mode);
        test::ReturnFixture f;
        const QString id = inPatient ? kInPatient : kOutPatient;
        frmReturn w(twinOf(inPatient));
        open(w, mode);
        // The window is made active so that its focus is the one a user would meet. The keys below
        // go to focusWidget() and not to txtFind by name, so the test fails if another control
        // takes them.
        QApplication::setActiveWindow(&w);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.txtFind));
        // Typed straight away, the number and Enter find the patient; the window stays.
        QTest::keyClicks(w.focusWidget(), id);
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QCOMPARE(w.txtFind->text().trimmed(), id);
        // An enabled entry grid is the sign that the look-up succeeded; the refused look-ups
        // further down check that it is disabled.
        QVERIFY(w.flexMSEntry->isEnabled());
        QVERIFY(w.isVisible());
    }

    // Follows one slip down from 5 units: 3 come back, then 2 are left, then another workstation
    // takes 1 more. The limit is checked both when a quantity is typed and again when it is saved.
    void aLineReturnsNoMoreThanIsLeftOnItsSlip() {
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        f.issue("CS0002", "I01", 4, 10);
        frmReturn w(ReturnTwin::inPatientWindow());
        open(w, 1);
        find(w, kInPatient);
        chooseItem(w, 1, "CS0001  I01");
        // Choosing an item offers all that is left on its slip: 5 at first, and 5 - 3 = 2 after
        // the first return.
        QCOMPARE(w.lines->text(1, rcol::Quantity), QString("5"));
        typeQuantity(w, 1, "3");
        w.txtRemarks->setPlainText("EXTRA");
        w.cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard", "PostOrReturn = 2"), 1);

        find(w, kInPatient);
        chooseItem(w, 1, "CS0001  I01");
        QCOMPARE(w.lines->text(1, rcol::Quantity), QString("2"));
        // 3 is more than the 2 left, so the entry is refused and the line keeps its 2.
        typeQuantity(w, 1, "3");
        QCOMPARE(Prompt::shownTexts().last(), QString("Quantity returned is greater than quantity issued."));
        QCOMPARE(w.lines->text(1, rcol::Quantity), QString("2"));
        // The other slip of the same item has its own limit.
        chooseItem(w, 2, "CS0002  I01");
        typeQuantity(w, 2, "4");
        QCOMPARE(w.lines->text(2, rcol::Quantity), QString("4"));

        // Another workstation takes back one more of the first slip before this save.
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, RefNum, Quantity, PostOrReturn, CreditMemoNum) "
            "VALUES ('PC', ?, 'I01', 'CS0001', 1, 2, 'CM0000099')",
            {kInPatient});
        // Counted after the other workstation's row went in, so that row is not mistaken for
        // something this save wrote.
        const int before = stockCardLines(f);
        const QString counter = f.creditMemoCounter();
        w.txtRemarks->setPlainText("EXTRA");
        w.cmdSave_Click();
        QCOMPARE(Prompt::shownTexts().last(), takenBackMeanwhile("PARACETAMOL 500 MG (CS0001) 1"));
        QCOMPARE(stockCardLines(f), before);
        QCOMPARE(f.creditMemoCounter(), counter);
        QCOMPARE(w.flexMSEntry->Row(), 1);
        // The line over its limit drops to the 1 still left, while the line on the other slip
        // keeps its 4. One short line stops the whole save, so neither was posted.
        QCOMPARE(w.lines->text(1, rcol::Quantity), QString("1"));
        QCOMPARE(w.lines->text(2, rcol::Quantity), QString("4"));
        QVERIFY(w.cmdSave->isEnabled());
    }

    // Two workstations return the same line of a slip that issued 3, 2 each: the first save takes 2
    // back; the second is refused after its rollback, its window shows the 1 left, and a save then posts it.
    void theSecondOfTwoWindowsOnOneLineShowsWhatIsLeft_data() { returnsAndCorrectionsPostEndToEnd_data(); }
    void theSecondOfTwoWindowsOnOneLineShowsWhatIsLeft() {
        QFETCH(bool, inPatient);
        QFETCH(int, mode);
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 3, 10.5, inPatient ? kInPatient : kOutPatient);
        // This window is filled before the other one opens, so it still believes that 3 units are
        // left when the other saves.
        frmReturn here(twinOf(inPatient));
        open(here, mode);
        fillReturn(here, inPatient);
        {
            frmReturn there(twinOf(inPatient));
            open(there, mode);
            fillReturn(there, inPatient);
            QTest::mouseClick(there.cmdSave, Qt::LeftButton);
        }
        // These figures are taken after the other window's save, so any difference later on comes
        // from the refused save.
        const int before = stockCardLines(f);
        const double onHand = f.onHand("I01");
        QCOMPARE(currentNumber(mode), QString(mode == 1 ? "CM0000002" : "AS0000002"));

        QApplication::setActiveWindow(&here);
        // Earlier prompts are dropped, so the comparison below shows that the save gave this one
        // message and no other.
        Prompt::reset();
        QTest::mouseClick(here.cmdSave, Qt::LeftButton);
        QCOMPARE(test::shownTexts(), QStringList{takenBackMeanwhile("PARACETAMOL 500 MG (CS0001) 1")});
        QCOMPARE(stockCardLines(f), before);
        QCOMPARE(f.onHand("I01"), onHand);
        QCOMPARE(currentNumber(mode), QString(mode == 1 ? "CM0000002" : "AS0000002"));
        // 3 issued less 2 taken back leaves 1, and the amount follows it: 1 x 10.50.
        QCOMPARE(here.lines->text(1, rcol::Quantity), QString("1"));
        QCOMPARE(here.lines->text(1, rcol::Amount), QString("10.50"));
        QVERIFY(here.cmdSave->isEnabled());

        QTest::mouseClick(here.cmdSave, Qt::LeftButton);
        // The other window's 2 and this one's 1 add up to the 3 issued, so nothing came back
        // twice.
        QCOMPARE(f.scalar("SELECT SUM(Quantity) FROM tbInvStockCard WHERE PostOrReturn = ?", {mode + 1}).toDouble(),
                 3.0);
        // Stock starts at 50, and issuing through the fixture does not lower it: returns bring it
        // to 53, while corrections leave it alone.
        QCOMPARE(f.onHand("I01"), mode == 1 ? 53.0 : 50.0);
        QVERIFY(here.lines->allBlank());
    }

    // What the find checked of the account is checked again under the save's lock: billing
    // discharged, billed or cleared the patient after the find, and the save posts nothing.
    void theAccountChangedAfterTheFindRefusesTheSave_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        const QString notOpen =
            "The Patient's account is not open for Late Charges. Kindly coordinate with the PARS Section!";
        // The billed and cleared rows are for the in-patient window alone; the out-patient window
        // is tested with a discharge.
        for (int mode : {1, 2}) {
            const char* kind = mode == 1 ? "return" : "correction";
            QTest::addRow("in-patient %s, discharged", kind)
                << true << mode << "UPDATE PATIENT_DATA..tbPatient SET DCRDate = '2026-12-12', LateCharges = 0"
                << notOpen;
            // A bill dated 2026-12-12 draws the "closed today" message and one dated a day earlier
            // draws the other, so these rows depend on the test's current day being 2026-12-12.
            QTest::addRow("in-patient %s, billed today", kind)
                << true << mode << "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-12 08:00:00'"
                << "Patient's bill has been closed today.  Please verify with Billing section.";
            QTest::addRow("in-patient %s, billed before today", kind)
                << true << mode << "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-11 08:00:00'"
                << "Patient bill is closed.  You are not allowed to enter charges.";
            // The patient number is written out in the statement, so it must stay the same as the
            // fixture's in-patient number.
            QTest::addRow("in-patient %s, cleared", kind)
                << true << mode
                << "INSERT INTO BILLING..tbBillPatientStatus (IDNum, ClearanceDate) VALUES ('2026000201', "
                   "'2026-12-12')"
                << "The Patient is already cleared.  Please verify with Billing section.";
            QTest::addRow("out-patient %s, discharged", kind)
                << false << mode << "UPDATE PATIENT_DATA..tbOutPatient SET dcrdate = '2026-12-12', LateCharges = 0"
                << notOpen;
        }
    }
    void theAccountChangedAfterTheFindRefusesTheSave() {
        QFETCH(bool, inPatient);
        QFETCH(int, mode);
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10.5, inPatient ? kInPatient : kOutPatient);
        frmReturn w(twinOf(inPatient));
        open(w, mode);
        fillReturn(w, inPatient);
        // Run after the patient was found and the line filled, so the look-up passes and the save
        // is the one to meet the change.
        f.exec(meanwhile);
        Prompt::reset();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(test::shownTexts(), QStringList{message});
        // The single row is the issue itself. The counter checked below has not moved either, so
        // the refusal leaves no gap in the numbers.
        QCOMPARE(stockCardLines(f), 1);
        QCOMPARE(f.onHand("I01"), 50.0);
        QCOMPARE(currentNumber(mode), QString(mode == 1 ? "CM0000001" : "AS0000001"));
        // The entry stays in the window, so it can be saved once billing has reopened the account.
        QCOMPARE(w.lines->line(1).itemCode, QString("I01"));
        QVERIFY(w.cmdSave->isEnabled());
    }

    // On the hospital's server a return, a correction and a station return of one issued line take
    // different counters: the save holds the patient's row first, as the issues do, then locks the issued
    // line's rows before it reads what is left of it, so the second save waits for the first and then
    // reads what the first took back.
    void theSaveHoldsThePatientThenTheIssuedLineBeforeReadingWhatIsLeft_data() {
        returnsAndCorrectionsPostEndToEnd_data();
    }
    void theSaveHoldsThePatientThenTheIssuedLineBeforeReadingWhatIsLeft() {
        QFETCH(bool, inPatient);
        QFETCH(int, mode);
        test::ReturnFixture f;
        const QString id = inPatient ? kInPatient : kOutPatient;
        f.issue("CS0001", "I01", 5, 10.5, id);
        frmReturn w(twinOf(inPatient));
        open(w, mode);
        fillReturn(w, inPatient);
        // Created after the line is filled, so that the statements examined are those of the save
        // and not the reads of the look-up.
        test::SentToServer sent;
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        // Shows that the save went through before its statements are judged; the order of a
        // refused save would prove nothing.
        QCOMPARE(f.count("tbInvStockCard", "PostOrReturn = ?", {mode + 1}), 1);
        test::issuedLineLockedBeforeRead(sent, id);
        test::admissionHeldBeforeIssuedLines(sent,
                                             inPatient ? "PATIENT_DATA..tbPatient" : "PATIENT_DATA..tbOutPatient");
    }

    // 2.5 units issued at 4.00 come back in the fractions left, to the last half unit and the whole 10.00;
    // a line issued whole still takes no fraction.
    void aLineIssuedWithAFractionComesBackInFractions_data() { returnsAndCorrectionsPostEndToEnd_data(); }
    void aLineIssuedWithAFractionComesBackInFractions() {
        QFETCH(bool, inPatient);
        QFETCH(int, mode);
        test::ReturnFixture f;
        const QString id = inPatient ? kInPatient : kOutPatient;
        f.issue("CS0001", "I01", 2.5, 4, id);
        f.issue("CS0002", "I01", 3, 4, id);
        frmReturn w(twinOf(inPatient));
        open(w, mode);
        // 2.5 x 4.00 = 10.00, and the parts give 5.00, 3.00 and 2.00. Each lies within what is
        // left at its turn: 2.5, then 1.25, then 0.5.
        for (const QString part : {"1.25", "0.75", "0.5"}) {
            fillReturn(w, inPatient, part);
            QCOMPARE(w.lines->text(1, rcol::Quantity), part);
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            QVERIFY2(w.lines->allBlank(), qPrintable(Prompt::shownTexts().join('\n')));
        }
        QCOMPARE(f.scalar("SELECT SUM(Quantity) FROM tbInvStockCard WHERE PostOrReturn = ?", {mode + 1}).toDouble(),
                 2.5);
        QCOMPARE(
            roundHalfAway(
                f.scalar("SELECT SUM(Amount) FROM tbInvStockCard WHERE PostOrReturn = ?", {mode + 1}).toDouble(), 2),
            10.0);
        find(w, id);
        if (inPatient) {
            chooseItem(w, 1, "CS0002  I01");
        } else {
            chooseSlip(w, 1, "CS0002");
            chooseItem(w, 1, "I01");
        }
        // 1.5 is below the 3 issued, so the refusal comes from the fraction and not from the
        // limit.
        typeQuantity(w, 1, "1.5");
        QCOMPARE(Prompt::shownTexts().last(), QString("Invalid quantity because of the decimal."));
        // The three rows are the three parts saved from the first slip; the refused fraction added
        // none.
        QCOMPARE(f.count("tbInvStockCard", "PostOrReturn = ?", {mode + 1}), 3);
    }

    // The refusal word tells the test which one thing to spoil in an otherwise complete entry, so
    // the message can come from that cause alone. A new word needs a matching branch in the test
    // below.
    void refusalsWriteNothing_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("message");
        const QString zero = "Please check the quantity or amount of the entered items. Some entries have zero value!";
        for (bool in : {true, false}) {
            const char* who = in ? "in-patient" : "out-patient";
            QTest::addRow("%s no remarks", who) << in << "remarks"
                                                << "Please enter reason/remarks for returning the Medicine(s).";
            QTest::addRow("%s no doctor", who) << in << "doctor"
                                               << "pls add requesting doctor..";
            QTest::addRow("%s NUL in the remarks", who)
                << in << "control"
                << "The remarks hold a character that cannot be stored: U+0000. Please remove it.";
            QTest::addRow("%s right-to-left override in the remarks", who)
                << in << "bidi"
                << "The remarks hold a character that cannot be stored: U+202E RIGHT-TO-LEFT OVERRIDE. Please remove "
                   "it.";
            QTest::addRow("%s remarks too long", who)
                << in << "long"
                << "The remarks are too long: at most 100 characters. Please shorten them.";
            QTest::addRow("%s zero amount", who) << in << "zero" << zero;
            QTest::addRow("%s access code refused", who) << in << "access"
                                                         << "Invalid Password.";
        }
    }
    void refusalsWriteNothing() {
        QFETCH(bool, inPatient);
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        test::ReturnFixture f;
        const QString id = inPatient ? kInPatient : kOutPatient;
        // With a price of 0 the line has a quantity of 2 but an amount of 0, which reaches the
        // zero check without touching the quantity.
        f.issue("CS0001", "I01", 5, refusal == "zero" ? 0 : 10.5, id);
        // The access code is asked for in its own row alone; left on, it would put a further
        // prompt into the other cases.
        gHasValidation = refusal == "access";
        frmReturn w(twinOf(inPatient));
        open(w, 1);
        fillReturn(w, inPatient);
        if (refusal == "remarks") w.txtRemarks->clear();
        if (refusal == "control") w.txtRemarks->setPlainText(QStringLiteral("DAMAGED") + QChar(0) + "VIAL");
        if (refusal == "bidi") w.txtRemarks->setPlainText(QStringLiteral("DAMAGED \u202ELAIV"));
        // One character over the limit of 100.
        if (refusal == "long") w.txtRemarks->setPlainText(QString(101, u'X'));
        if (refusal == "doctor") w.txtDocCode->clear();
        if (refusal == "access") test::accessCode(false);
        const QString counter = f.creditMemoCounter();
        // The print variant is used so that the check on tbPharmaCMPrint has a meaning: a refusal
        // must come before the memo's lines are put there.
        w.cmdPrintSave_Click();
        // Put back right after the save, ahead of the checks, because a failing QCOMPARE leaves
        // the test at once and the global would stay on for later ones.
        gHasValidation = false;
        QCOMPARE(Prompt::shownTexts().last(), message);
        QCOMPARE(stockCardLines(f), 1);
        QCOMPARE(f.count("tbPharmaCMPrint"), 0);
        QCOMPARE(f.creditMemoCounter(), counter);
        QCOMPARE(w.lines->line(1).itemCode, QString("I01"));
    }

    void aRefusedLookUpOrAnEditedIdClearsTheLines() {
        // Lines belong to the patient they were read for. Both a refused look-up and an edit of
        // the number must therefore drop them, or they could be saved under another patient.
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        f.exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, DoctorID, RoomID, BillingDate) "
            "VALUES ('2026000202', 'H1', 'H1', 'D1', '101', '2026-12-12')");
        frmReturn w(ReturnTwin::inPatientWindow());
        open(w, 1);
        find(w, kInPatient);
        chooseItem(w, 1, "CS0001  I01");
        QVERIFY(w.cmdSave->isEnabled());
        find(w, "2026000202");
        QCOMPARE(Prompt::shownTexts().last(),
                 QString("Patient's bill has been closed today.  Please verify with Billing section."));
        QVERIFY(w.lines->allBlank());
        QVERIFY(!w.cmdSave->isEnabled());
        QVERIFY(w.patientId().isEmpty());
        // Calling the handler directly passes by the disabled button and shows that the handler
        // itself posts nothing without a patient.
        w.cmdSave_Click();
        QCOMPARE(stockCardLines(f), 1);

        find(w, kInPatient);
        chooseItem(w, 1, "CS0001  I01");
        QVERIFY(!w.lines->allBlank());
        // One more digit after the number is enough: it no longer names the patient whose lines
        // are shown, so they go, and the find button comes back for a new search.
        QTest::keyClicks(w.txtFind, "9");
        QVERIFY(w.lines->allBlank());
        QVERIFY(!w.cmdSave->isEnabled());
        QVERIFY(w.cmdFind->isEnabled());
    }

    void lookUpChecks_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        // An empty setup stands for the unknown number: the test then searches for one the fixture
        // does not hold, and leaves the tables as they are.
        QTest::newRow("not found") << ""
                                   << "Patient number not found!";
        QTest::newRow("discharged, closed")
            << "UPDATE PATIENT_DATA..tbPatient SET DCRDate = '2026-12-10', LateCharges = 0"
            << "The Patient's account is not open for Late Charges. Kindly coordinate with "
               "the PARS Section!";
        QTest::newRow("billed, no supervisor") << "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-01'"
                                               << "Patient bill is closed.  You are not allowed to enter charges.";
        QTest::newRow("cleared") << "INSERT INTO BILLING..tbBillPatientStatus (IDNum, ClearanceDate) VALUES "
                                    "('2026000201', '2026-12-11')"
                                 << "The Patient is already cleared.  Please verify with Billing section.";
    }
    void lookUpChecks() {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        test::ReturnFixture f;
        if (!setup.isEmpty()) f.exec(setup);
        frmReturn w(ReturnTwin::inPatientWindow());
        open(w, 1);
        // Matches "Patient bill is closed" and not the other messages, such as those starting with
        // "The Patient". That look-up asks for a supervisor's code, which is refused here.
        if (message.startsWith("Patient bill")) test::accessCode(false);
        find(w, setup.isEmpty() ? "2026999999" : kInPatient);
        QCOMPARE(Prompt::shownTexts().last(), message);
        QVERIFY(!w.flexMSEntry->isEnabled());
        QVERIFY(w.patientId().isEmpty());
    }

    void theVerifierIsTheSupervisorOfThisLookUpOnly() {
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        // This update has no WHERE, so it must run before the second patient is inserted; that one
        // then stays unbilled and needs no supervisor.
        f.exec("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-01'");
        f.exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, DoctorID, RoomID) "
            "VALUES ('2026000203', 'H1', 'H1', 'D1', '101')");
        f.issue("CS0003", "I02", 2, 10, "2026000203");
        frmReturn w(ReturnTwin::inPatientWindow());
        open(w, 1);
        // Arranged before the look-up, which asks for the code because the bill is closed. The
        // save then records who approved it, S01, as VerifyID.
        test::accessCode(true);
        find(w, kInPatient);
        QVERIFY(w.flexMSEntry->isEnabled());
        chooseItem(w, 1, "CS0001  I01");
        w.txtRemarks->setPlainText("BILLED");
        w.cmdSave_Click();
        QCOMPARE(f.scalar("SELECT VerifyID FROM tbInvStockCard WHERE CreditMemoNum = 'CM0000001'").toString(),
                 QString("S01"));

        // This patient needs no approval, so a VerifyID on the second memo could only be left over
        // from the first look-up.
        find(w, "2026000203");
        chooseItem(w, 1, "CS0003  I02");
        w.txtRemarks->setPlainText("NOT BILLED");
        w.cmdSave_Click();
        // ISNULL makes a null and an empty VerifyID compare alike, since both mean that nobody
        // verified.
        QCOMPARE(
            f.scalar("SELECT ISNULL(VerifyID, '') FROM tbInvStockCard WHERE CreditMemoNum = 'CM0000002'").toString(),
            QString());
    }

    void aFailureMidSaveLeavesNothing() {
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        f.issue("CS0001", "I02", 5, 10);
        // The flag is set to 1 because a completed save would make it 0; finding 1 afterwards
        // shows that this step was undone, or never reached.
        f.exec("UPDATE PATIENT_DATA..tbPatient SET DCRDate = '2026-12-11', LateCharges = 1");
        frmReturn w(ReturnTwin::inPatientWindow());
        open(w, 1);
        find(w, kInPatient);
        chooseItem(w, 1, "CS0001  I01");
        chooseItem(w, 2, "CS0001  I02");
        w.txtRemarks->setPlainText("FAULT");
        // The trigger fails the insert for I02 while I01 meets no obstacle, so the save breaks
        // between its lines. Rows, stock, counter, flag and print lines must then all be as they
        // were.
        f.exec(
            "CREATE TRIGGER trNoAmoxicillin BEFORE INSERT ON tbInvStockCard WHEN NEW.ItemID = 'I02' "
            "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        w.cmdPrintSave_Click();
        QVERIFY(!programEndRequested());
        QVERIFY(Prompt::shown().last().text.startsWith("The save failed: disk full\r\nNothing was saved."));
        QCOMPARE(w.lines->line(2).itemCode, QString("I02"));
        QVERIFY(w.cmdPrintSave->isEnabled());
        // The two rows are the issues from the setup, so the line for I01 did not survive the
        // failure of I02.
        QCOMPARE(stockCardLines(f), 2);
        QCOMPARE(f.onHand("I01"), 50.0);
        QCOMPARE(f.creditMemoCounter(), QString("CM0000001"));
        QCOMPARE(f.scalar("SELECT LateCharges FROM PATIENT_DATA..tbPatient").toInt(), 1);
        QCOMPARE(f.count("tbPharmaCMPrint"), 0);
    }

    void linesNotKeptAtTheLocationAreReportedAndKept() {
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        f.issue("CS0001", "I02", 5, 10);
        Printed printed;
        frmReturn w(ReturnTwin::outPatientWindow());
        open(w, 1);
        // The fixture issued both lines to its default patient, so they are moved to the
        // out-patient before the look-up reads them.
        f.exec("UPDATE tbInvStockCard SET IdNum = ?", {kOutPatient});
        find(w, kOutPatient);
        chooseSlip(w, 1, "CS0001");
        chooseItem(w, 1, "I01");
        typeQuantity(w, 1, "1");
        chooseSlip(w, 2, "CS0001");
        chooseItem(w, 2, "I02");
        typeQuantity(w, 2, "2");
        // Removed after both lines were accepted, so it is the save that finds I02 without a stock
        // row at the location.
        f.exec("DELETE FROM tbInvent WHERE ItemID = 'I02'");
        w.txtRemarks->setPlainText("MOVED");
        w.cmdPrintSave_Click();
        // Unlike a database failure, this does not stop the save: I01 is posted, printed and
        // cleared, while I02 is reported and stays in the window.
        QCOMPARE(f.count("tbInvStockCard", "PostOrReturn = 2"), 1);
        QVERIFY(Prompt::shownTexts().last().contains("I02"));
        QVERIFY(w.lines->line(1).isBlank());
        QCOMPARE(w.lines->line(2).itemCode, QString("I02"));
        QCOMPARE(printed.texts.size(), 1);
        QVERIFY(printed.texts.first().contains("PARACETAMOL"));
        QVERIFY(!printed.texts.first().contains("AMOXICILLIN"));

        // With nothing left to post, nothing is saved or printed.
        w.cmdPrintSave_Click();
        QCOMPARE(Prompt::shownTexts().last(), QString("Not successfully saved. pls check the encoded data."));
        QCOMPARE(f.count("tbInvStockCard", "PostOrReturn = 2"), 1);
        QCOMPARE(printed.texts.size(), 1);
        // The counter moved once, for the memo that was posted; the second attempt used no number.
        QCOMPARE(f.creditMemoCounter(), QString("CM0000002"));
    }

    void theEditorTakesOnlyWhatEachColumnAllows_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::newRow("in-patient") << true;
        QTest::newRow("out-patient") << false;
    }
    void theEditorTakesOnlyWhatEachColumnAllows() {
        QFETCH(bool, inPatient);
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 50, 10, inPatient ? kInPatient : kOutPatient);
        frmReturn w(twinOf(inPatient));
        open(w, 1);
        fillReturn(w, inPatient);
        w.flexMSEntry->setCurrentCell(0, rcol::Quantity);
        w.txtEntry->clear();
        // The quantity cell drops the percent sign and the letter, so "1%a2" leaves 12. It also
        // stops at five characters: typing 3456 after 12 gives 12345.
        QTest::keyClicks(w.txtEntry, "1%a2");
        QCOMPARE(w.txtEntry->text(), QString("12"));
        QTest::keyClicks(w.txtEntry, "3456");
        QCOMPARE(w.txtEntry->text(), QString("12345"));
        // A code cell that is already filled ignores typing, so the item cannot drift away from
        // the slip and price read with it.
        w.flexMSEntry->setCurrentCell(0, rcol::Code);
        QTest::keyClicks(w.txtEntry, "x");
        QCOMPARE(w.txtEntry->text(), QString("I01"));
        w.flexMSEntry->setCurrentCell(1, rcol::ChargeSlip);
        QTest::keyClicks(w.txtEntry, "cs9");
        QCOMPARE(w.txtEntry->text(), QString(inPatient ? "CS9" : ""));
        QCOMPARE(w.txtEntry->isReadOnly(), !inPatient);
    }

    void aFilledCodeConfirmedAgainKeepsItsLine() {
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        // A second slip holds the same item at another price. If confirming the code looked it up
        // again and landed on CS0001, the amount would be 20.00 and not 2 x 12 = 24.00.
        f.issue("CS0002", "I01", 3, 12);
        frmReturn w(ReturnTwin::inPatientWindow());
        open(w, 1);
        find(w, kInPatient);
        chooseItem(w, 1, "CS0002  I01");
        typeQuantity(w, 1, "2");
        // The prompt count is taken here so that the Return key below can be shown to ask nothing.
        const int shown = Prompt::shown().size();
        w.flexMSEntry->setCurrentCell(0, rcol::Code);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QCOMPARE(Prompt::shown().size(), shown);
        const EntryLine& line = w.lines->line(1);
        QCOMPARE(line.chargeSlip, QString("CS0002"));
        QCOMPARE(line.issuedQuantity(), 2.0);
        QCOMPARE(w.lines->text(1, rcol::Amount), QString("24.00"));
    }

    void cancelRequestAndClosingWithUnsavedLines() {
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        frmReturn w(ReturnTwin::inPatientWindow());
        open(w, 1);
        find(w, kInPatient);
        chooseItem(w, 1, "CS0001  I01");
        // The answer is queued before the key press, because the prompt is answered while the key
        // is being handled.
        Prompt::queueAnswer(Prompt::Answer::No);
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(Prompt::shownTexts().last(), QString("You have unsaved entry.  Do you wish to exit?"));
        QVERIFY(w.isVisible());
        w.flexMSEntry->setCurrentCell(0, rcol::Description);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdClearRow_Click();
        QCOMPARE(Prompt::shownTexts().last(), QString("Are you sure to delete the request?"));
        QVERIFY(w.lines->line(1).isBlank());
        QCOMPARE(w.lines->line(1).chargeSlip, QString());
        QVERIFY(!w.cmdSave->isEnabled());
        // With the last line gone there is nothing to lose, so Escape closes the window without a
        // question and the count stays the same.
        const int shown = Prompt::shown().size();
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(Prompt::shown().size(), shown);
        QVERIFY(!w.isVisible());
    }

    void aQuantityScrolledAwayIsDropped() {
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        frmReturn w(ReturnTwin::inPatientWindow());
        open(w, 1);
        find(w, kInPatient);
        chooseItem(w, 1, "CS0001  I01");
        w.flexMSEntry->setCurrentCell(0, rcol::Quantity);
        w.txtEntry->clear();
        // No Return follows, so the 4 exists in the editor alone. Scrolling its cell away hides
        // the editor, and the line keeps its 5; a half-typed quantity is not taken over.
        QTest::keyClicks(w.txtEntry, "4");
        w.flexMSEntry->verticalScrollBar()->setValue(w.flexMSEntry->verticalScrollBar()->maximum());
        QVERIFY(!w.txtEntry->isVisible());
        QCOMPARE(w.lines->text(1, rcol::Quantity), QString("5"));
    }

    void theUpDownStepsWithinTheEditorsRange_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("result");
        QTest::newRow("up") << "3" << true << "4";
        QTest::newRow("down") << "3" << false << "2";
        QTest::newRow("down from 0") << "0" << false << "0";
        QTest::newRow("up from empty") << "" << true << "1";
        QTest::newRow("down keeps a fraction") << "2.5" << false << "1.5";
        QTest::newRow("past 16 bits") << "40000" << true << "40001";
        // One more would be 100000, six digits, which the five-character editor cannot hold, so
        // the value stays. At the other end 0 is the floor.
        QTest::newRow("at the longest") << "99999" << true << "99999";
    }
    void theUpDownStepsWithinTheEditorsRange() {
        QFETCH(QString, start);
        QFETCH(bool, up);
        QFETCH(QString, result);
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        frmReturn w(ReturnTwin::inPatientWindow());
        open(w, 1);
        find(w, kInPatient);
        chooseItem(w, 1, "CS0001  I01");
        w.flexMSEntry->setCurrentCell(0, rcol::Quantity);
        // The start value is set without being confirmed. Stepping therefore works on the editor's
        // text alone and is not held to the 5 units issued, which is why 40000 can be used here.
        w.txtEntry->setText(start);
        (up ? w.UpDown->upButton : w.UpDown->downButton)->click();
        QCOMPARE(w.txtEntry->text(), result);
    }

    void thePharmacyChooserSetsTheLinesLocationOnly() {
        test::ReturnFixture f;
        f.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Seafarer) VALUES (1)");
        // The switches are loaded into an object shared by the program, so the new row has no
        // effect until they are loaded again, and that must happen before the window opens.
        PharmaSwitches().Load(f.db(), QString());
        f.issue("CS0001", "I01", 5, 10);
        f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('I01', '109', 7)");
        frmReturn w(ReturnTwin::inPatientWindow());
        open(w, 1);
        find(w, kInPatient);
        w.flexMSEntry->setCurrentCell(0, rcol::Code);
        // The steps of chooseItem are written out because the click opens two dialogs, the item
        // list and the pharmacy chooser, and both answers must be waiting before it.
        test::pickRow("CS0001  I01");
        Prompt::queueDialog([](QDialog* d) {
            d->findChild<QWidget*>("Option1_1")->setProperty("checked", true);
            QMetaObject::invokeMethod(d->findChild<QPushButton*>("Command1"), "click");
        });
        w.cmdEntry->click();
        // The line now uses location 109 with its own stock of 7, while the workstation's global
        // location stays at 20; the saved row follows the line and not the global.
        QCOMPARE(w.lines->line(1).locationId, QString("109"));
        QCOMPARE(w.lines->text(1, rcol::Stock), QString("7"));
        QCOMPARE(gLocationID, QString("20"));
        w.txtRemarks->setPlainText("SPECIAL");
        w.cmdSave_Click();
        QCOMPARE(f.scalar("SELECT LocationID FROM tbInvStockCard WHERE PostOrReturn = 2").toString(), QString("109"));
        // The row is removed and the switches are loaded again, so that the chooser does not
        // appear in tests that run after this one.
        f.exec("DELETE FROM PATIENT_DATA..tbHospitalInfo");
        PharmaSwitches().Load(f.db(), QString());
    }
};

// Because the class uses Q_OBJECT inside a .cpp file, the moc output has to be included at the
// end, after the full class definition.
TABLORA_TEST(ReturnWindow)
#include "tst_ReturnWindow.moc"
