#include "ReturnFixture.h"
#include "app/frmShift.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/frmView.h"
#include "returns/station/frmListPharmaCommunication.h"
#include "returns/station/frmPostReturn.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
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
#include <QTest>

using namespace tablora;

namespace {
const QString kInPatient = QString::fromLatin1(test::ReturnFixture::kInPatient);
const QString kOutPatient = QString::fromLatin1(test::ReturnFixture::kOutPatient);

struct Printed {
    QStringList texts;
    Printed() {
        setPrintSink([this](Report& r) { texts << r.document().text(); });
    }
    ~Printed() { setPrintSink({}); }
};

// One row of a station's return request.
void request(test::Fixture& f, const QString& memo, const QString& slip, const QString& item, double issued,
             double returned, const QString& patient = kInPatient, const QVariant& status = QString(), int posted = 0) {
    f.exec(
        "INSERT INTO tbPharmaCommunication (CreditMemo, ChargeSlip, ItemID, HospNum, IDNum, RevenueID, qtyi, qtyr, "
        "Amount, "
        "userid, Remarks, isPosted, RecordStatus, StationID, TransDate) "
        "VALUES (?, ?, ?, 'H1', ?, 'PC', ?, ?, 99, 'N01', 'NOT GIVEN', ?, ?, 'NS1', '2026-12-12 06:40:00')",
        {memo, slip, item, patient, issued, returned, posted, status});
}

void nurse(test::Fixture& f) {
    f.exec(
        "INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName) "
        "VALUES ('N01', 'LOPEZ', 'ANA', 'M')");
}

void open(frmPostReturn& w, const QString& memo = "NCM1", const QString& patient = kInPatient) {
    w.IDNum = patient;
    w.HospNum = "H1";
    w.CMSlip = memo;
    w.PatientName = "O'BRIEN, MARK";
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

int rowOf(frmPostReturn& w, const QString& item) {
    for (int row = 1; row < w.lines->Rows(); ++row)
        if (w.lines->line(row).itemCode == item) return row;
    return 0;
}

void typeReturned(frmPostReturn& w, int row, const QString& quantity) {
    QTest::mouseClick(w.flexMSEntry->viewport(), Qt::LeftButton, {},
                      w.flexMSEntry->visualRect(w.flexMSEntry->model()->index(row - 1, 2)).center());
    QVERIFY(w.txtEntry->isVisible());
    w.txtEntry->clear();
    QTest::keyClicks(w.txtEntry, quantity);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
}

// Five each of two items issued on one slip; the station sends three of each back.
void twoItemsBack(test::ReturnFixture& f) {
    f.issue("CS0001", "I01", 5, 10);
    f.issue("CS0001", "I02", 5, 10);
    request(f, "NCM1", "CS0001", "I01", 5, 3);
    request(f, "NCM1", "CS0001", "I02", 5, 3);
}

int requestRows(test::Fixture& f, const QString& where = "1 = 1") { return f.count("tbPharmaCommunication", where); }
}  // namespace

class StationReturns : public QObject {
    Q_OBJECT
private slots:
    void init() { test::useSourceReports(); }

    void aStationReturnPostsEndToEnd() {
        test::ReturnFixture f;
        nurse(f);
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
        QCOMPARE(w.lines->text(paracetamol, 7), QString("31.5"));
        QCOMPARE(w.txtTotal->text(), QString("51.5"));
        typeReturned(w, paracetamol, "2");
        QCOMPARE(w.lines->text(paracetamol, 5), QString("2"));
        QCOMPARE(w.txtTotal->text(), QString("41"));
        Prompt::queueAnswer(Prompt::Answer::Ok);
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));

        Recordset rs = f.db().open("SELECT * FROM tbInvStockCard WHERE PostOrReturn = 2 ORDER BY ItemID");
        QCOMPARE(rs.RecordCount(), 2);
        QCOMPARE(rs.text("CreditMemoNum"), QString("NCM1"));
        QCOMPARE(rs.text("SummaryCode"), QString("PC"));
        QCOMPARE(rs.value("Quantity").toDouble(), 2.0);
        QCOMPARE(rs.value("QuantityRec").toDouble(), 5.0);
        QCOMPARE(rs.value("Amount").toDouble(), 21.0);
        QCOMPARE(rs.value("Shift").toInt(), 2);
        QCOMPARE(rs.text("RoomID"), QString("101"));
        QCOMPARE(rs.text("RequestByID"), QString("D1"));
        QCOMPARE(rs.text("Remarks"), QString("NOT GIVEN"));
        QCOMPARE(f.onHand("I01"), 52.0);
        QCOMPARE(f.creditMemoCounter(), QString("CM0000002"));
        QCOMPARE(requestRows(f, "isPosted = 1 AND RecordStatus = 'C' AND ProcessBy = '1001' AND CreditMemo = 'NCM1'"),
                 2);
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
        f.issueToEmployee("CS0001", "I01", 5, 10, 5);
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        frmPostReturn w;
        open(w);
        Prompt::queueAnswer(Prompt::Answer::Ok);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        Recordset rs = f.db().open(
            "SELECT Amount, AcctNum, ISNULL(Discount, 0) AS Discount FROM tbInvStockCard WHERE PostOrReturn = 2");
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.value("Amount").toDouble(), 30.0);
        QCOMPARE(rs.value("Discount").toDouble(), 0.0);
        QCOMPARE(rs.text("AcctNum"), QString("E100"));
        QCOMPARE(f.scalar("SELECT Amount FROM BILLING..tbBillCharges WHERE RefNum = 'NCM1' AND DrCr = 'C'").toDouble(),
                 -3.0);
    }

    // Its memo shows what billing credits: the take-back, the share of the discount given back and the net.
    void anEmployeeSlipsMemoShowsTheDiscountGivenBack() {
        test::ReturnFixture f;
        nurse(f);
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
        for (const char* part : {"PARACETAMOL 500 MG  3  30.00", "EMPLOYEE DISCOUNT  1  -3.00", "TOTAL  27.00"})
            QVERIFY2(memo.contains(QLatin1String(part)), qPrintable(memo));
    }

    // 3 units charged as one line, some corrected away before, come back from the station one unit to a
    // request row: the row that takes back the last units gives what is left of the line's charge, as it
    // is shown and, where the save meets it last among its rows, as the save values it under its lock.
    void aLineReturnedInPartsGivesBackWhatItCharged_data() {
        QTest::addColumn<double>("charged");
        QTest::addColumn<QList<double>>("corrected");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("posted");
        QTest::newRow("10.00, two corrected")
            << 10.0 << QList<double>{3.33, 3.33} << 1 << "3.34" << QStringList{"3.34"};
        QTest::newRow("10.01, two corrected")
            << 10.01 << QList<double>{3.34, 3.34} << 1 << "3.33" << QStringList{"3.33"};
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
        f.issue("CS0001", "I01", 3, charged / 3);
        for (double amount : corrected)
            f.exec(
                "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, RefNum, Quantity, Amount, PostOrReturn, "
                "CreditMemoNum) VALUES ('', ?, 'I01', 'CS0001', 1, ?, 3, 'AS0000077')",
                {kInPatient, amount});
        for (int i = 0; i < rows; ++i) request(f, "NCM1", "CS0001", "I01", 3, 1);
        frmPostReturn w;
        open(w);
        QCOMPARE(w.lines->text(1, 7), shown);
        Prompt::queueAnswer(Prompt::Answer::Ok);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QStringList amounts;
        for (Recordset rs =
                 f.db().open("SELECT Amount FROM tbInvStockCard WHERE PostOrReturn = 2 ORDER BY StockCardID");
             !rs.eof(); rs.MoveNext())
            amounts << QString::number(rs.value("Amount").toDouble(), 'f', 2);
        QCOMPARE(amounts, posted);
        QCOMPARE(roundHalfAway(
                     f.scalar("SELECT SUM(Amount) FROM tbInvStockCard WHERE PostOrReturn IN (2, 3)").toDouble(), 2),
                 charged);
    }

    void aFailureMidSaveLeavesNothing() {
        test::ReturnFixture f;
        twoItemsBack(f);
        frmPostReturn w;
        open(w);
        f.exec(
            "CREATE TRIGGER trNoAmoxicillin BEFORE INSERT ON tbInvStockCard WHEN NEW.ItemID = 'I02' "
            "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        Prompt::queueAnswer(Prompt::Answer::Ok);
        w.cmdSave_Click();
        QVERIFY(!programEndRequested());
        QVERIFY(Prompt::shown().last().text.startsWith("The save failed: disk full\r\nNothing was saved."));
        QVERIFY(w.isVisible());
        QCOMPARE(f.count("tbInvStockCard", "PostOrReturn = 2"), 0);
        QCOMPARE(requestRows(f, "ISNULL(isPosted, 0) = 0 AND ISNULL(RecordStatus, '') = ''"), 2);
        QCOMPARE(f.creditMemoCounter(), QString("CM0000001"));
        QCOMPARE(f.onHand("I01"), 50.0);
    }

    void aSecondWorkstationPostsNothing_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("message");
        const QString elsewhere =
            "The return of AMOXICILLIN 500 MG was already posted or cancelled at another "
            "workstation. Nothing was saved; please close the window and open the request again.";
        // The stock card shows the lines returned: the save finds them so and posts none of them.
        QTest::newRow("posted there") << "save"
                                      << "Some items are already returned.";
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
        frmPostReturn here;
        open(here);
        {
            frmPostReturn there;
            open(there);
            if (first == "remove") {
                there.flexMSEntry->setCurrentCell(rowOf(there, "I02") - 1, 1);
                Prompt::queueAnswer(Prompt::Answer::Ok);
                there.cmdRemoveItem_Click();
            }
            Prompt::queueAnswer(Prompt::Answer::Ok);
            first == "cancel" ? there.cmdClearRow_Click() : there.cmdSave_Click();
        }
        const int cardLines = f.count("tbInvStockCard");
        const double onHand = f.onHand("I01") + f.onHand("I02");
        const QString counter = f.creditMemoCounter();

        Prompt::queueAnswer(Prompt::Answer::Ok);
        here.cmdSave_Click();
        QFETCH(QString, message);
        QCOMPARE(test::shownTexts().last(), message);
        QCOMPARE(here.isVisible(), first != "save");
        QCOMPARE(f.count("tbInvStockCard"), cardLines);
        QCOMPARE(f.onHand("I01") + f.onHand("I02"), onHand);
        QCOMPARE(f.creditMemoCounter(), counter);
        QCOMPARE(requestRows(f, "CreditMemo <> 'NCM1'"), 0);
    }

    void hiddenRowsAreListedOrLeftOut() {
        test::ReturnFixture f;
        f.item("I03", "CEFALEXIN", "250 MG", 0);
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
        QCOMPARE(w.lines->text(rowOf(w, "I03"), 6), QString());
    }

    void refusalsWriteNothing_data() {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("message");
        QTest::newRow("closed for late charges") << "late"
                                                 << "Account is not available for late charges. Contact PARS section!";
        QTest::newRow("no remarks") << "remarks"
                                    << "Input remarks!";
        QTest::newRow("control character in the remarks")
            << "control"
            << "The remarks hold a character that cannot be stored. Please remove it.";
        QTest::newRow("remarks too long") << "long"
                                          << "The remarks are too long: at most 100 characters. Please shorten them.";
        QTest::newRow("nothing returned") << "zero"
                                          << "Invalid quantity!";
        QTest::newRow("no charged amount") << "amount"
                                           << "Please check the quantity or amount of the entered items. Some entries "
                                              "have zero value!";
        QTest::newRow("more than is left") << "limit"
                                           << "Invalid Qty";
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
        f.issue("CS0001", "I01", 5, refusal == "amount" ? 0 : 10);
        const QString memo = refusal == "memo" ? "" : "NCM1";
        request(f, memo, "CS0001", "I01", 5, refusal == "zero" ? 0 : 3);
        if (refusal == "late") f.exec("UPDATE PATIENT_DATA..tbPatient SET DCRDate = '2026-12-10', LateCharges = 0");
        frmPostReturn w;
        open(w, memo);
        if (refusal == "remarks") w.txtRemarks->setPlainText("  ");
        if (refusal == "control") w.txtRemarks->setPlainText(QStringLiteral("DAMAGED") + QChar(0) + "VIAL");
        if (refusal == "long") w.txtRemarks->setPlainText(QString(101, u'X'));
        if (refusal == "not kept") f.exec("DELETE FROM tbInvent WHERE ItemID = 'I01'");
        // Another workstation took back 3 of the 5 meanwhile.
        if (refusal == "limit")
            f.exec(
                "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, RefNum, Quantity, PostOrReturn, "
                "CreditMemoNum) "
                "VALUES ('PH', ?, 'I01', 'CS0001', 3, 3, 'AS0000009')",
                {kInPatient});
        const int lines = f.count("tbInvStockCard");
        Prompt::queueAnswer(Prompt::Answer::Ok);
        w.cmdSave_Click();
        QVERIFY(Prompt::shownTexts().contains(message));
        QCOMPARE(f.count("tbInvStockCard"), lines);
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
        f.exec("UPDATE " + table + " SET DCRDate = '2026-12-11', LateCharges = 1 WHERE IDNum = ?", {id});
        frmPostReturn w;
        open(w, "NCM1", id);
        Prompt::reset();
        Prompt::queueAnswer(Prompt::Answer::Ok);
        const test::AtTheLock closed(f,
                                     [&] { f.exec("UPDATE " + table + " SET LateCharges = 0 WHERE IDNum = ?", {id}); });
        w.cmdSave_Click();
        QCOMPARE(test::shownTexts(),
                 (QStringList{"Save Entries?", "Account is not available for late charges. Contact PARS section!"}));
        QCOMPARE(f.count("tbInvStockCard"), 1);
        QCOMPARE(requestRows(f, "ISNULL(isPosted, 0) = 0"), 1);
        QCOMPARE(f.creditMemoCounter(), QString("CM0000001"));
        QCOMPARE(f.onHand("I01"), 50.0);
        QVERIFY(w.isVisible());
    }

    // As the return window's save does, the station return locks the issued line's rows before it
    // reads what is left of it: on the server a return of the same line waits for it.
    void theSaveLocksTheIssuedLineBeforeReadingWhatIsLeft() {
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        frmPostReturn w;
        open(w);
        test::SentToServer sent;
        Prompt::queueAnswer(Prompt::Answer::Ok);
        w.cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard", "PostOrReturn = 2"), 1);
        test::issuedLineLockedBeforeRead(sent, kInPatient);
    }

    void linesReturnedAlreadyAreNotPostedTwice() {
        test::ReturnFixture f;
        f.issue("CS0001", "I01", 5, 10);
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
        QCOMPARE(w.lines->text(1, 8), QString("RETURNED"));
        QVERIFY(Prompt::shownTexts().contains("Some items are already returned."));
        QCOMPARE(f.count("tbInvStockCard", "PostOrReturn = 2"), 1);
        QCOMPARE(requestRows(f), 0);
        QCOMPARE(f.creditMemoCounter(), QString("CM0000001"));
        QCOMPARE(printed.texts.size(), 0);
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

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
        QCOMPARE(f.scalar("SELECT CreditMemoNum FROM tbInvStockCard WHERE IdNum = ? AND PostOrReturn = 2", {kInPatient})
                     .toString(),
                 QString("CM0000001"));
        QCOMPARE(f.creditMemoCounter(), QString("CM0000002"));
        QCOMPARE(requestRows(f, "CreditMemo = 'CM0000001' AND isPosted = 1"), 1);
        QCOMPARE(w.txtCMSlip->text(), QString("CM0000001 "));
    }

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
            QCOMPARE(w.lines->Rows() - 1, 1);
            Prompt::queueAnswer(Prompt::Answer::Ok);
            w.cmdSave_Click();
        }
        QCOMPARE(requestRows(f, "ItemID = 'I02' AND ISNULL(RecordStatus, '') = ''"), 0);
        QCOMPARE(requestRows(f, "ItemID = 'I02' AND RecordStatus = 'R'"), 1);
        QCOMPARE(requestRows(f, "IDNum = '2026000299'"), 1);

        request(f, "NCM2", "CS0001", "I02", 5, 1);
        request(f, "NCM2", "CS0001", "I02", 5, 1, "2026000299");
        frmPostReturn w;
        open(w, "NCM2");
        Prompt::queueAnswer(Prompt::Answer::Ok);
        w.cmdClearRow_Click();
        QCOMPARE(requestRows(f, "CreditMemo = 'NCM2'"), 1);
        QCOMPARE(requestRows(f, "CreditMemo = 'NCM2' AND IDNum = '2026000299'"), 1);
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
        typeReturned(w, 1, "6");
        QCOMPARE(Prompt::shownTexts().last(), QString("Invalid Qty"));
        QCOMPARE(w.lines->text(1, 5), QString("3"));
        typeReturned(w, 1, "0");
        QCOMPARE(Prompt::shownTexts().last(), QString("Invalid Qty"));
        w.txtEntry->clear();
        QTest::keyClicks(w.txtEntry, "4a-");
        QCOMPARE(w.txtEntry->text(), QString("4"));
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QCOMPARE(w.lines->text(1, 5), QString("4"));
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
        QTest::mouseClick(w.flexMSEntry->viewport(), Qt::LeftButton, {},
                          w.flexMSEntry->visualRect(w.flexMSEntry->model()->index(rowOf(w, "I02") - 1, 2)).center());
        w.txtEntry->clear();
        QTest::keyClicks(w.txtEntry, "4");
        test::escapeLeadsToClose(w.txtEntry, w.cmdClose);
        QCOMPARE(w.txtEntry->text(), QString("4"));
        test::escapeLeadsToClose(w.flexMSEntry, w.cmdClose);
        QCOMPARE(w.lines->text(paracetamol, 5), QString("2"));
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
        f.exec("UPDATE tbPharmaCommunication SET userid = 'N02', Remarks = 'WRONG DOSE' WHERE ItemID = 'I02'");
        frmPostReturn w;
        test::SentToServer sent;
        open(w);
        QCOMPARE(w.lblPatInfo[0]->text(), QString("CRUZ, BEA L"));
        QCOMPARE(w.txtRemarks->toPlainText(), QString("WRONG DOSE"));
        const QStringList lookUps = sent.texts().filter("a.Remarks FROM tbPharmaCommunication");
        QCOMPARE(lookUps.size(), 1);
        QVERIFY2(lookUps.first().endsWith("ORDER BY a.CommunicationID DESC"), qPrintable(lookUps.first()));
    }

    // The list asks for the chosen day as a date, which the server reads in no login's format.
    void theListAsksForItsDayAsADate() {
        test::ReturnFixture f;
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        request(f, "NCM2", "CS0002", "I02", 4, 1);
        f.exec("UPDATE tbPharmaCommunication SET TransDate = '2026-12-11 17:30:00' WHERE CreditMemo = 'NCM2'");
        frmListPharmaCommunication w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.gdList->Rows() - 1, 1);
        QCOMPARE(w.gdList->TextMatrix(1, 3), QString("NCM1"));
        test::SentToServer sent;
        w.dtDate->setDate(QDate(2026, 12, 11));
        w.cmdSearch_Click();
        QCOMPARE(w.gdList->Rows() - 1, 1);
        QCOMPARE(w.gdList->TextMatrix(1, 3), QString("NCM2"));
        const QVariantList values = sent.valuesOf("EXEC Pharma_CreditMemoCommunication ?, ?, ?, ?");
        QCOMPARE(values, (QVariantList{"1", "", QDate(2026, 12, 11), QDate(2026, 12, 11)}));
    }

    void confirmingACreditMemoAndPrintingTheList() {
        test::ReturnFixture f;
        nurse(f);
        request(f, "NCM1", "CS0001", "I01", 5, 3);
        request(f, "NCM1", "CS0001", "I02", 4, 1);
        request(f, "NCM1", "CS0001", "I01", 5, 3, "2026000299");
        frmListPharmaCommunication w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.gdList->Rows() - 1, 3);
        QCOMPARE(w.gdList->TextMatrix(0, 3), QString("CreditMemo"));
        int row = 1;
        while (w.gdList->TextMatrix(row, 0) != kInPatient) ++row;
        w.gdList->setCurrentCell(row - 1, 0);
        QString memoReport;
        Prompt::queueAnswer(Prompt::Answer::Yes);
        Prompt::queueDialog([&](QDialog* d) { memoReport = static_cast<frmView*>(d)->report()->document().text(); });
        w.cmdConfirm_Click();
        QVERIFY(Prompt::shownTexts().contains("Transaction successfully confirmed."));
        QCOMPARE(
            f.count("tbPharmaCommunication", "IDNum = ? AND RecordStatus = 'C' AND ProcessBy = '1001'", {kInPatient}),
            2);
        QCOMPARE(f.count("tbPharmaCommunication", "IDNum = '2026000299' AND ISNULL(RecordStatus, '') = ''"), 1);
        QVERIFY2(memoReport.contains("NCM1") && memoReport.contains("PARACETAMOL"), qPrintable(memoReport));
        QCOMPARE(w.gdList->Rows() - 1, 1);

        w.optRet->click();
        QCOMPARE(w.gdList->Rows() - 1, 2);
        w.gdList->setCurrentCell(0, 0);
        w.cmdConfirm_Click();
        QVERIFY(Prompt::shownTexts().last().endsWith("is already confirmed."));

        QString listReport;
        Prompt::queueDialog([&](QDialog* d) { listReport = static_cast<frmView*>(d)->report()->document().text(); });
        w.cmdPrint_Click();
        QCOMPARE(w.ReportType, QString("2"));
        QVERIFY2(listReport.contains("List of Returned Credit Memo by Station"), qPrintable(listReport));
        QVERIFY(listReport.contains("NCM1"));
    }
};

TABLORA_TEST(StationReturns)
#include "tst_StationReturns.moc"
