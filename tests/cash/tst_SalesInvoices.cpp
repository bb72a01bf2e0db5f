/*
 * Drives stand-alone cash sales through the real windows against a fixture database and checks the
 * rows, captions and messages that result. A test usually calls standAlone to set the switch and
 * the cashier's stored number, opens the window with a held number through openHolding, enters
 * lines, saves, and then reads the tables back. Numbers come in two forms: bare digits in the
 * window and the sequence table, and "SI" plus at least six digits on invoices and stock cards.
 * Modal dialogs block the click that opens them, so their handlers are queued on Prompt
 * beforehand. The user, the location and the switches are globals shared by the windows, which is
 * why tests set them at chosen points.
 */
#include "CashFixture.h"
#include "app/clsPharmaSwitches.h"
#include "cash/invoices/SalesInvoices.h"
#include "cash/invoices/frmSIRange.h"
#include "cash/invoices/frmSISequence.h"
#include "reports/engine/frmView.h"
#include "support/Guards.h"
#include "support/ServerForm.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace tablora;

namespace {
// Stand-alone cash mode and the cashier's stored number.
void standAlone(test::Fixture& f, qint64 stored) {
    // The switch row goes in before LoadSwitches runs, so that the loaded switches reflect it.
    f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('24', 1)");
    LoadSwitches();
    // With stored at 0 the cashier gets no sequence row, which lets a test tell a row written by a
    // sale from one that was there before.
    if (stored > 0) f.exec("INSERT INTO tbInvSISequence (UserID, SequenceNumber) VALUES (?, ?)", {gUserCode, stored});
}

// The assessment window opened holding the number of its next sale.
void openHolding(frmCashEntry& w, const QString& held) {
    // The number is handed over before the window opens, so the caption can be checked straight
    // after opening.
    w.setSISequenceNumber(held);
    test::openWindow(w);
}

// Marks a number as used by a stock card line alone, with no invoice header behind it. refNum is
// the full form, such as SI000124.
void takenBy(test::Fixture& f, const QString& refNum) {
    f.exec(
        "INSERT INTO tbInvStockCard (SummaryCode, ItemID, RefNum, Quantity, Amount, LocationID) "
        "VALUES ('PH', '100003', ?, 1, 9, '20')",
        {refNum});
}

}  // namespace

// Selling in stand-alone cash mode: the sale posted under the cashier's sales-invoice number.
class SalesInvoices : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before each test function and again for each data row.
    void init() { test::useSourceReports(); }

    void saleIsPostedUnderTheInvoiceNumberAndTheNumberMovesOn() {
        test::CashFixture f;
        // The stored number is the last one used, so 122 goes with a window holding 123.
        standAlone(f, 122);
        takenBy(f, "SI000124");
        // Differs on purpose from location 20, where the posted lines are expected further down.
        gLocationID = "17";
        frmCashEntry w;
        openHolding(w, "123");
        QCOMPARE(w.windowTitle(), QString("Assessment Entry - SI123"));
        QVERIFY(w.mnuChangeSISequenceNum->isVisible());
        w.txtPatName->setText("SANTOS, ANA");
        test::enterLine(w, 1, "100001", "10");  // 50.00
        test::enterLine(w, 2, "100002", "2");   // 20.00
        // Read before the save, as the later check compares against this figure less the 10 sold.
        const double onHand = f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = '100001'").toDouble();
        // Created after the lines are entered, so the recorded statements are those of the save.
        test::SentToServer sent;
        w.cmdSave->click();
        QVERIFY(test::dialogShown("frmChargeslip"));
        // On the hospital's server the program writes its own invoice row beside the suite's procedure.
        const QStringList texts = sent.texts();
        const auto own = std::find_if(texts.cbegin(), texts.cend(),
                                      [](const QString& s) { return s.startsWith("INSERT INTO tbInvSalesInvoice"); });
        // Has to pass before the iterator is dereferenced; a failing QVERIFY leaves the test
        // function here.
        QVERIFY(own != texts.cend());
        // The held 123 is padded to SI000123, and the total is 50.00 + 20.00 = 70.0.
        QCOMPARE(sent.valuesOf(*own).mid(0, 4), (QVariantList{"SI000123", 70.0, 0.0, "SANTOS, ANA"}));
        QVERIFY(std::any_of(texts.cbegin(), texts.cend(),
                            [](const QString& s) { return s.startsWith("EXEC sp_Inv_SI_Save"); }));
        QCOMPARE(w.mRefNum, QString("SI000123"));
        // Two rows for two entered lines, both at location 20 although the workstation's location
        // is 17.
        QCOMPARE(f.count("tbInvStockCard",
                         "RefNum = 'SI000123' AND SummaryCode = 'PH' AND RevenueID = 'PH' AND LocationID = '20' "
                         "AND InOut = 'O' AND PostOrReturn = 1"),
                 2);
        QCOMPARE(
            f.scalar("SELECT Quantity FROM tbInvStockCard WHERE RefNum = 'SI000123' AND ItemID = '100001'").toDouble(),
            10.0);
        QCOMPARE(
            f.scalar("SELECT Amount FROM tbInvStockCard WHERE RefNum = 'SI000123' AND ItemID = '100001'").toDouble(),
            50.0);
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = '100001'").toDouble(), onHand - 10);
        QCOMPARE(f.scalar("SELECT Total FROM tbInvSalesInvoice WHERE SINumber = 'SI000123'").toDouble(), 70.0);
        QCOMPARE(f.scalar("SELECT Payee FROM tbInvSalesInvoice WHERE SINumber = 'SI000123'").toString(),
                 QString("SANTOS, ANA"));
        QCOMPARE(f.scalar("SELECT CashierID FROM tbInvSalesInvoice WHERE SINumber = 'SI000123'").toString(), gUserCode);
        // The sequence moves from 122 to 123, the number just used; the next number is worked out
        // separately.
        QCOMPARE(f.scalar("SELECT SequenceNumber FROM tbInvSISequence WHERE UserID = ?", {gUserCode}).toLongLong(),
                 123);
        // Not an assessment for the billing cashier.
        QCOMPARE(f.count("BILLING..tbCashAssessment"), 0);
        // The billing counter stays at 5, because the sale takes its number from the sales-invoice
        // sequence.
        QCOMPARE(f.scalar("SELECT assessmentnum FROM BILLING..tbAssessmentNum").toLongLong(), 5);
        // SI000124 stands on the stock card already.
        QCOMPARE(w.siSequenceNumber(), QString("125"));
        // The caption shows the new number as the window holds it, without zeros in front.
        QCOMPARE(w.windowTitle(), QString("Assessment Entry - SI125"));
        QVERIFY(w.lines->allBlank());
    }

    // The range report of a discounted sale: its Amount is the gross, less the discount it is the net, as the
    // daily income report reads the same line.
    void theRangeReportAddsUpADiscountedSale() {
        test::CashFixture f;
        standAlone(f, 0);
        frmCashEntry w;
        openHolding(w, "301");
        test::enterLine(w, 1, "100001", "10");  // 50.00
        test::applyClassDiscount(w, "OD-OTHER DISCOUNT");
        // The class discount takes 5 percent: 50.00 less 2.50 is 47.50, and the box drops the last
        // zero.
        QCOMPARE(w.txtTotal->text(), QString("47.5"));
        w.cmdSave->click();
        QCOMPARE(test::messages(), QStringList());
        frmSIRange range;
        // The same number at both ends makes a range of one invoice, so the net sales total below
        // is this sale's alone.
        range.txtStart->setText("SI000301");
        range.txtEnd->setText("SI000301");
        QString text;
        // The text is copied out while the report window is still open, since the click on OK
        // returns after that window has closed.
        Prompt::queueDialog([&](QDialog* d) {
            if (auto report = static_cast<frmView*>(d)->report()) text = report->document().text();
        });
        range.cmdOK->click();
        // Quantity, gross, discount and net have to stand in this order on the item's line: 10,
        // 50.00, 2.50, 47.50. The gaps are matched loosely because column spacing is not what is
        // tested.
        static const QRegularExpression line(
            QStringLiteral("100001.*PARACETAMOL.*\\b10\\s+50\\.00\\s+2\\.50\\s+47\\.50"));
        QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
        QVERIFY2(text.contains("Net sales: 47.50"), qPrintable(text));
    }

    // The refund is the sale's: the next customer starts with nothing left of it.
    void aRefundStaysWithItsSale() {
        test::CashFixture f;
        standAlone(f, 0);
        frmCashEntry w;
        openHolding(w, "40");
        test::enterLine(w, 1, "100001", "10");  // 50.00, no discount
        w.txtRefund->setText("12");
        // setText moves no focus, so the validation that normally follows leaving the box is
        // called directly. The next test reaches it with the Tab key.
        QVERIFY(w.presenter->txtRefund_Validate());
        // 50.00 less the refund of 12 is 38.00.
        QCOMPARE(w.txtAmountNetRefund->text(), QString("38.00"));
        w.cmdSave->click();
        QCOMPARE(f.scalar("SELECT Refund FROM tbInvSalesInvoice WHERE SINumber = 'SI000040'").toDouble(), 12.0);
        // A sale without discount stores an empty text here. A NULL would not match this
        // comparison and the count would be 0.
        QCOMPARE(f.count("tbInvSalesInvoice", "SINumber = 'SI000040' AND DiscountType = ''"), 1);
        // The save has to clear both boxes; a 12 left behind would be taken off the next
        // customer's sale.
        QCOMPARE(w.txtRefund->text(), QString());
        QCOMPARE(w.txtAmountNetRefund->text(), QString("0.00"));
    }

    // The counter sells the main pharmacy's stock at its prices; the program's location stays the workstation's.
    void aSaleWithARefundIsPostedAtTheCounterLocation() {
        test::CashFixture f;
        standAlone(f, 0);
        // The same item also lies at the workstation's location at 8 and 7. Ten pieces would come
        // to 80.00 or 70.00 there, so an amount of 50.00 proves that the price came from location
        // 20.
        f.exec(
            "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn, SellingPriceOut) "
            "VALUES ('100001', '17', 30, 8, 7)");
        gLocationID = "17";
        frmCashEntry w;
        openHolding(w, "40");
        // Opening the window must leave the program's location alone, and the last check repeats
        // this after the sale.
        QCOMPARE(gLocationID, QString("17"));
        test::enterLine(w, 1, "100001", "10");
        QCOMPARE(w.lines->text(1, cashcol::Amount), QString("50.00"));
        // Typing and then pressing Tab takes the path a cashier takes, so leaving the box is what
        // computes the net amount.
        w.txtRefund->setFocus();
        QTest::keyClicks(w.txtRefund, "12");
        QTest::keyClick(w.txtRefund, Qt::Key_Tab);
        QCOMPARE(w.txtAmountNetRefund->text(), QString("38.00"));
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(test::messages(), QStringList());
        QCOMPARE(f.scalar("SELECT Refund FROM tbInvSalesInvoice WHERE SINumber = 'SI000040'").toDouble(), 12.0);
        QCOMPARE(f.count("tbInvStockCard", "RefNum = 'SI000040' AND LocationID = '20' AND Amount = 50"), 1);
        // Complements the count above: no line of this sale may stand at another location.
        QCOMPARE(f.count("tbInvStockCard", "RefNum = 'SI000040' AND LocationID <> '20'"), 0);
        // The counter's stock falls from 100 to 90, while the workstation's own 30 stay untouched.
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = '100001' AND LocationID = '20'").toDouble(),
                 90.0);
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = '100001' AND LocationID = '17'").toDouble(),
                 30.0);
        QCOMPARE(gLocationID, QString("17"));
    }

    // A preview that is closed again writes neither stock card lines nor an invoice, and the
    // window keeps number 7 for the real save.
    void previewPostsNothing() {
        test::CashFixture f;
        standAlone(f, 0);
        frmCashEntry w;
        openHolding(w, "7");
        test::enterLine(w, 1, "100001", "2");
        Prompt::queueDialog([](QDialog* d) { d->reject(); });
        w.cmdPrintPreview->click();
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.count("tbInvSalesInvoice"), 0);
        QCOMPARE(w.windowTitle(), QString("Assessment Entry - SI7"));
    }

    // Both confirmed number 7 while it was free; the first sale takes it, the second is refused whole.
    void twoCashiersNeverShareANumber() {
        test::CashFixture f;
        standAlone(f, 0);
        frmCashEntry first;
        openHolding(first, "7");
        // Both windows have their lines in before either one saves, so the clash can show up no
        // earlier than the second save.
        test::enterLine(first, 1, "100001", "1");
        frmCashEntry second;
        openHolding(second, "7");
        test::enterLine(second, 1, "100002", "1");
        first.cmdSave->click();
        QCOMPARE(first.mRefNum, QString("SI000007"));

        // Both windows live in one process and share the global user, so the second cashier is put
        // in place just before the second save.
        gUserCode = "1002";
        // Drops what the first sale showed, so the texts checked next belong to the second save.
        Prompt::reset();
        second.cmdSave->click();
        QVERIFY2(test::shownTexts().contains("SI Sequence Number already used."),
                 qPrintable(test::shownTexts().join('|')));
        QCOMPARE(f.count("tbInvStockCard", "RefNum = 'SI000007'"), 1);
        // The refused sale leaves no trace: no stock card line, and no sequence row for cashier
        // 1002.
        QCOMPARE(f.count("tbInvStockCard", "ItemID = '100002'"), 0);
        QCOMPARE(f.scalar("SELECT CashierID FROM tbInvSalesInvoice WHERE SINumber = 'SI000007'").toString(),
                 QString("1001"));
        QCOMPARE(f.count("tbInvSISequence", "UserID = '1002'"), 0);
        // The refused window keeps its lines and moves on to 8, so the cashier can save again
        // without entering anything twice.
        QVERIFY(!second.lines->allBlank());
        QCOMPARE(second.windowTitle(), QString("Assessment Entry - SI8"));

        // The same click now succeeds under the new number, with the lines that were kept.
        second.cmdSave->click();
        QCOMPARE(second.mRefNum, QString("SI000008"));
        QCOMPARE(f.scalar("SELECT CashierID FROM tbInvSalesInvoice WHERE SINumber = 'SI000008'").toString(),
                 QString("1002"));
    }

    // 3 of 3 on hand were accepted; another workstation then sold some. Where
    // the site forbids stock below zero the sale posts nothing, says why once
    // nothing is held, and keeps its lines and its number for another try.
    void stockSoldElsewhereSinceEntry_data() {
        // An empty refusal means the sale goes through. The last two rows post it: 3 left cover
        // the 3 sold, and 1 left may go down to -2 where the site allows it.
        QTest::addColumn<bool>("forbidsBelowZero");
        QTest::addColumn<double>("leftOnHand");
        QTest::addColumn<QString>("refusal");
        const QString shortOf = QStringLiteral(
            "AMOXICILLIN 500 MG CAPSULE ==> Stock is not available to fill Prescription. Please enter quantity not "
            "greater than the stock onhand.");
        const QString noneLeft = QStringLiteral(
            "AMOXICILLIN 500 MG CAPSULE has no stocks left. The system can't process the specified item. Please "
            "Cancel / Delay Item.");
        QTest::newRow("one left") << true << 1.0 << shortOf;
        QTest::newRow("none left") << true << 0.0 << noneLeft;
        QTest::newRow("still covered") << true << 3.0 << "";
        QTest::newRow("below zero allowed") << false << 1.0 << "";
    }

    void stockSoldElsewhereSinceEntry() {
        QFETCH(bool, forbidsBelowZero);
        QFETCH(double, leftOnHand);
        QFETCH(QString, refusal);
        test::CashFixture f;
        standAlone(f, 122);
        // Setting this flag to true is what makes the sale refuse to go below zero, as the rows
        // above expect; its name can be read the other way.
        gAllowZeroOnHand = forbidsBelowZero;
        frmCashEntry w;
        openHolding(w, "123");
        test::enterLine(w, 1, "100001", "2");
        test::enterLine(w, 2, "100002", "3");  // all 3 on hand
        // Entering the full 3 on hand raises no message, so a refusal seen later comes from the
        // check made at saving.
        QCOMPARE(test::messages(), QStringList());
        // Plays the other workstation: the stock changes after the line was accepted and before
        // the sale is saved.
        f.exec("UPDATE tbInvent SET OnHand = ? WHERE ItemID = '100002' AND LocationID = '20'", {leftOnHand});
        w.cmdSave->click();
        if (refusal.isEmpty()) {
            QVERIFY2(!test::shownTexts().join('|').contains("Stock"), qPrintable(test::shownTexts().join('|')));
            QCOMPARE(f.count("tbInvStockCard", "RefNum = 'SI000123'"), 2);
            // Gives 0 when 3 were left and -2 when 1 was left.
            QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = '100002'").toDouble(), leftOnHand - 3);
            QVERIFY(w.lines->allBlank());
            // The rows that post end here; what follows checks a refused sale.
            return;
        }
        // Compares the whole list, so a second message or a repeated one would fail too.
        QCOMPARE(test::shownTexts(), QStringList{refusal});
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.count("tbInvSalesInvoice"), 0);
        // The stored number stays at 122, so 123 has not been used up.
        QCOMPARE(f.scalar("SELECT SequenceNumber FROM tbInvSISequence WHERE UserID = ?", {gUserCode}).toLongLong(),
                 122);
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = '100002'").toDouble(), leftOnHand);
        // Item 100001 had enough stock, yet it stays at 100: one short line holds back the whole
        // sale.
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = '100001'").toDouble(), 100.0);
        QVERIFY(!test::dialogShown("frmChargeslip"));
        QCOMPARE(w.windowTitle(), QString("Assessment Entry - SI123"));
        // Both lines are still in place with their quantities, so the cashier can correct the
        // short one and save again.
        QCOMPARE(w.lines->line(1).itemCode, QString("100001"));
        QCOMPARE(w.lines->line(2).itemCode, QString("100002"));
        QCOMPARE(w.lines->line(2).issuedQuantity(), 3.0);
    }

    // A header that reached the table without lines still holds its number.
    void anInvoiceHeaderAloneHoldsItsNumber() {
        test::CashFixture f;
        standAlone(f, 0);
        f.exec("INSERT INTO tbInvSalesInvoice (SINumber, Total, CashierID) VALUES ('SI000009', 1, '1002')");
        // The posting runs inside a unit of work, so one is opened here before the call.
        UnitOfWork work(f.db());
        SalesInvoice invoice;
        invoice.number = "SI000009";
        // Returns false although no stock card line carries the number, so the invoice table is
        // consulted as well. The header and the empty line list play no part in the refusal.
        QVERIFY(!PostSalesInvoice(invoice, AssessmentHeader(), {}));
    }

    // An empty typed value leaves the proposal in the box, and "-" tells the test to empty the box
    // with the Delete key. An empty message means that OK accepts.
    void sequenceDialog_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("confirmed");
        QTest::newRow("proposed number") << ""
                                         << ""
                                         << "000123";
        // A typed number is handed back as typed; the zeros are added later by salesInvoiceNumber.
        QTest::newRow("typed number") << "5"
                                      << ""
                                      << "5";
        // 124 is taken by the stock card line that the test puts in.
        QTest::newRow("used number") << "124"
                                     << "SI Sequence Number already used."
                                     << "";
        QTest::newRow("letters") << "12A"
                                 << "This entry can only contain numbers."
                                 << "";
        QTest::newRow("cleared") << "-"
                                 << "This entry can only contain numbers."
                                 << "";
        // Only digits make an invoice number: a sign, a decimal or an exponent is refused as typed.
        for (const char* typed : {"-5", "+5", "5.0", "1e3", " 5"})
            QTest::newRow(typed) << typed << "This entry can only contain numbers."
                                 << "";
    }

    void sequenceDialog() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        test::CashFixture f;
        standAlone(f, 123);
        takenBy(f, "SI000124");
        frmSISequence d;
        d.Form_Load();
        QCOMPARE(d.txtCashier->text(), gUserName);
        // The proposal is the stored number itself, 123, padded to six digits.
        QCOMPARE(d.txtORNumber->text(), QString("000123"));
        if (typed == "-") {
            d.txtORNumber->selectAll();
            QTest::keyClick(d.txtORNumber, Qt::Key_Delete);
            // Emptying the box by hand brings the message at once, before OK is clicked.
            QCOMPARE(Prompt::shownTexts(), QStringList{message});
        } else if (!typed.isEmpty()) {
            // clear() removes the proposal, so the keys typed next make up the whole number.
            d.txtORNumber->clear();
            QTest::keyClicks(d.txtORNumber, typed);
        }
        // Typing may already have shown messages. They are dropped here, so the next check sees
        // what OK alone says.
        Prompt::reset();
        d.cmdOK->click();
        QCOMPARE(Prompt::shownTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QTEST(d.number(), "confirmed");
        // A QDialog reports Rejected until it is accepted, so a refused OK and a dialog that stays
        // open look the same here.
        QCOMPARE(d.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }

    // A number longer than the nine digits the sequence keeps is told as too long, once, and the box takes nine.
    void aNumberTooLongIsToldTooLong() {
        test::CashFixture f;
        standAlone(f, 123);
        frmSISequence d;
        d.Form_Load();
        d.show();
        const QString tooLong("The OR number can take at most 9 characters; what was typed or pasted was not taken.");
        d.txtORNumber->selectAll();
        // Twelve digits are typed: the first nine stay, and the three surplus ones together bring
        // one message.
        QTest::keyClicks(d.txtORNumber, "123456789012");
        // Lets pending events run, so that a message raised after the keystrokes is counted as
        // well.
        QCoreApplication::processEvents();
        QCOMPARE(d.txtORNumber->text(), QString("123456789"));
        QCOMPARE(Prompt::shownTexts(), QStringList{tooLong});
        d.txtORNumber->selectAll();
        QApplication::clipboard()->setText("9876543210");
        QTest::keyClick(d.txtORNumber, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        // The ten pasted digits are refused as a whole, not cut to nine, and the selected number
        // stays in the box.
        QCOMPARE(d.txtORNumber->text(), QString("123456789"));
        // The list was not reset, so it holds one message for the typing and one for the paste.
        QCOMPARE(Prompt::shownTexts(), QStringList(2, tooLong));
        d.cmdOK->click();
        QCOMPARE(d.number(), QString("123456789"));
    }

    // The number proposed from the stored sequence may be longer than the box takes: OK tells it as too long.
    void aProposedNumberTooLongIsToldTooLong() {
        test::CashFixture f;
        standAlone(f, 1234567890);
        frmSISequence d;
        d.Form_Load();
        // The ten digits are shown in full; cutting them to nine would propose a different number.
        QCOMPARE(d.txtORNumber->text(), QString("1234567890"));
        d.cmdOK->click();
        QCOMPARE(
            Prompt::shownTexts(),
            QStringList{"The OR number is longer than the server keeps: at most 9 characters. Please shorten it."});
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // marked is the VATExempt value expected for item 100007; item 100001 is expected to stay at 0
    // in both rows.
    void vatExemptLinesAreMarkedWithSwitch106_data() {
        QTest::addColumn<bool>("switch106");
        QTest::addColumn<int>("marked");
        QTest::newRow("switch on") << true << 1;
        QTest::newRow("switch off") << false << 0;
    }

    void vatExemptLinesAreMarkedWithSwitch106() {
        QFETCH(bool, switch106);
        test::CashFixture f;
        standAlone(f, 0);
        // Set after standAlone, because LoadSwitches runs in there.
        gInvSwitch106 = switch106;
        frmCashEntry w;
        openHolding(w, "3");
        test::enterLine(w, 1, "100007", "1");
        test::enterLine(w, 2, "100001", "1");
        w.cmdSave->click();
        // IFNULL makes an unmarked line count as 0 whether the column holds 0 or NULL.
        QTEST(
            f.scalar("SELECT IFNULL(VATExempt, 0) FROM tbInvStockCard WHERE RefNum = 'SI000003' AND ItemID = '100007'")
                .toInt(),
            "marked");
        QCOMPARE(
            f.scalar("SELECT IFNULL(VATExempt, 0) FROM tbInvStockCard WHERE RefNum = 'SI000003' AND ItemID = '100001'")
                .toInt(),
            0);
    }

    // The menu of the window reopens the dialog; the caption follows what the cashier confirmed, or stays.
    void changeSequenceNumberFromTheWindow_data() {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("caption");
        QTest::newRow("confirmed") << true << "Assessment Entry - SI77";
        QTest::newRow("cancelled") << false << "Assessment Entry - SI12";
    }

    void changeSequenceNumberFromTheWindow() {
        QFETCH(bool, confirm);
        test::CashFixture f;
        standAlone(f, 11);
        frmCashEntry w;
        openHolding(w, "12");
        QString proposed;
        // 77 is typed in both rows, so the cancelled one also shows that a typed number is thrown
        // away and 12 stays.
        Prompt::queueDialog([&](QDialog* d) {
            auto* dialog = static_cast<frmSISequence*>(d);
            proposed = dialog->txtORNumber->text();
            dialog->txtORNumber->setText("77");
            (confirm ? dialog->cmdOK : dialog->cmdCancel)->click();
        });
        w.mnuChangeSISequenceNum->trigger();
        // The dialog proposes from the stored 11, not from the 12 the window holds.
        QCOMPARE(proposed, QString("000011"));
        QTEST(w.windowTitle(), "caption");
    }

    // From the main window the dialog comes first; the assessment window opens only when confirmed.
    void theMainWindowAsksForTheNumberFirst_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void theMainWindowAsksForTheNumberFirst() {
        QFETCH(bool, confirm);
        test::CashFixture f;
        standAlone(f, 20);
        QString caption;
        Prompt::queueDialog([&](QDialog* d) {
            auto* dialog = static_cast<frmSISequence*>(d);
            (confirm ? dialog->cmdOK : dialog->cmdCancel)->click();
        });
        // The handlers are used in the order they were queued. After a cancel no second window
        // opens, so caption stays empty.
        Prompt::queueDialog([&](QDialog* d) { caption = d->windowTitle(); });
        frmSISequence::open({});
        QCOMPARE(caption, confirm ? QString("Assessment Entry - SI000020") : QString());
        // An accepted proposal is held with its zeros, 000020, and after a cancel the window holds
        // no number.
        QCOMPARE(frmCashEntry::instance().siSequenceNumber(), confirm ? QString("000020") : QString());
    }

    // Six digits is a minimum width: 5 is padded, while 1000000 keeps its seven digits.
    void numbering_data() {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("number");
        QTest::newRow("padded") << "5"
                                << "SI000005";
        QTest::newRow("as typed") << "000123"
                                  << "SI000123";
        QTest::newRow("seven digits") << "1000000"
                                      << "SI1000000";
    }

    void numbering() {
        QFETCH(QString, held);
        QTEST(salesInvoiceNumber(held), "number");
    }

    void nextNumberAfterTheHighest() {
        test::CashFixture f;
        // With nothing posted the next number is plain addition, and it may grow from six digits
        // to seven.
        QCOMPARE(nextFreeSISequence("999999"), QString("1000000"));
        takenBy(f, "SI000011");
        // 11 stands on the stock card, so 12 follows 10. The result comes back without zeros.
        QCOMPARE(nextFreeSISequence("10"), QString("12"));
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so its moc file has to be included below.
TABLORA_TEST(SalesInvoices)
#include "tst_SalesInvoices.moc"
