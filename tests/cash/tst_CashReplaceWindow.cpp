#include "CashFixture.h"
#include "app/frmShift.h"
#include "cash/creditadvice/CreditAdvice.h"
#include "cash/replacement/ReplacementLines.h"
#include "cash/replacement/ReplacementReceipt.h"
#include "cash/replacement/ReplacementSave.h"
#include "cash/replacement/frmCashReplace.h"
#include "cash/sales/CashSaleGrid.h"
#include "cash/sales/TranscriptionSale.h"
#include "platform/AppError.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "shared/frmOverStock.h"
#include "shared/frmPriceInOut.h"
#include "suite/IssuedMedsService.h"
#include "support/Guards.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace tablora;
using namespace tablora::replacement;

namespace {

// A paid receipt of 50.00: 5 paracetamol for 30.00 and 2 ascorbic acid for 20.00.
// The paracetamol took a discount of 2.50 on the five.
void paidReceipt(test::CashFixture& f) {
    f.item("100010", "CEFUROXIME", "500 MG TABLET", 12.5, 12.10, 50);
    f.exec(
        "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, UnitPrice, HospNum, "
        "IDNum, DoctorID, ORNumber, Discount) VALUES "
        "('PH000001', 'SANTOS, ANA', '100001', 'PH', 5, 30, 6, 'H7', '2026000777B', 'D2', 'OR-88', 2.5), "
        "('PH000001', 'SANTOS, ANA', '100003', 'PH', 2, 20, 10, 'H7', '2026000777B', 'D2', 'OR-88', 0)");
}

void openWindow(frmCashReplace& w) {
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
}

void lookUp(frmCashReplace& w, const QString& orNumber) {
    w.txtORNumber->setText(orNumber);
    QTest::keyClick(w.txtORNumber, Qt::Key_Return);
}

void clickCell(frmCashReplace& w, int row, int col) {
    const QModelIndex index = w.flexMSEntry->model()->index(row - 1, col);
    w.flexMSEntry->scrollTo(index);
    QTest::mouseClick(w.flexMSEntry->viewport(), Qt::LeftButton, {}, w.flexMSEntry->visualRect(index).center());
}

// Types into the open editor and confirms with Enter. The window is active
// again, as it is when a dialog it opened has closed.
void type(frmCashReplace& w, const QString& text) {
    QApplication::setActiveWindow(&w);
    QVERIFY(w.txtEntry->isVisible());
    w.txtEntry->clear();
    QTest::keyClicks(w.txtEntry, text);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
}

// A line as the pharmacist enters it: the code cell, the code, its quantity.
void enterLine(frmCashReplace& w, int row, const QString& code, const QString& quantity) {
    clickCell(w, row, repcol::Code);
    type(w, code);
    if (quantity.isEmpty()) return;
    QCOMPARE(w.flexMSEntry->Col(), int(repcol::Quantity));
    type(w, quantity);
}

// The receipt "OR-88" replaced by three cefuroxime with Print/Save: the replacement receipt printed.
QString printReplacementOfOR88(frmCashReplace& w) {
    QString printed;
    setPrintSink([&](Report& r) { printed = r.document().text(); });
    openWindow(w);
    lookUp(w, "OR-88");
    enterLine(w, 1, "100010", "3");
    w.cmdPrintSave->click();
    return printed;
}

// Another workstation's credit advice line: one paracetamol of the receipt taken back.
CreditAdviceLine oneParacetamolRefunded() {
    CreditAdviceLine refund;
    refund.orNumber = "OR-88";
    refund.itemId = "100001";
    refund.quantity = 1;
    refund.amount = 5.5;
    refund.receiptRow = 1;  // the receipt's first row, as the fixture writes it
    return refund;
}

using test::messages;

const QString kTakenBack = QStringLiteral(
    "The items of this receipt were already replaced or refunded. They cannot be replaced again.");

}  // namespace

// "Replace Medicine" as the pharmacist uses it: the receipt, the replacement lines, save and print.
class CashReplaceWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { test::useSourceReports(); }
    void cleanup() { setPrintSink({}); }

    void aCashSaleIsReplacedUnderItsSlip() {
        test::CashFixture f;
        f.exec("INSERT INTO tbPharmaCashNumber (CashNumber, DrugNumber, NonDrugNumber) VALUES (1, 1, 1)");
        EntryLine sold;
        sold.itemCode = "100001";
        sold.issued = 5;
        sold.amount = Currency::fromDouble(30);
        sold.classification = "A";
        EntryLines sale(cashSaleColumns(11400));
        sale.setLines({sold});
        QCOMPARE(PostCashSale({"LIM, ANA", "", "", 1, {}}, sale), QStringList{"PH00000001"});

        frmCashReplace w;
        openWindow(w);
        lookUp(w, "PH00000001");
        QCOMPARE(w.txtPatName->text(), QString("LIM, ANA"));
        QCOMPARE(w.lblTotalReplace->text(), QString("30.00"));
        // The entry goes on where the pharmacist types next: the first code cell.
        QCOMPARE(QApplication::focusWidget(), w.txtEntry);
        enterLine(w, 1, "100003", "2");
        QString printed;
        setPrintSink([&](Report& r) { printed = r.document().text(); });
        w.cmdPrintSave->click();
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join('|')));
        QVERIFY2(printed.contains("-14.00") && printed.count("PARACETAMOL") == 1, qPrintable(printed));
        QCOMPARE(f.count("tbInvStockCard",
                         "RefNum = 'PH00000001' AND HospNum = 'CASH' AND IdNum = 'PH00000001' AND "
                         "ItemID = '100001' AND SummaryCode = 'PC' AND Amount = 30"),
                 1);
        QCOMPARE(f.count("tbInvStockCard",
                         "RefNum = 'PH00000001' AND ItemID = '100003' AND SummaryCode = 'PH' AND "
                         "Amount = 16"),
                 1);

        // Its items came back once: the slip cannot be replaced again.
        frmCashReplace again;
        openWindow(again);
        Prompt::reset();
        lookUp(again, "PH00000001");
        QCOMPARE(messages(), QStringList{kTakenBack});
        QVERIFY(!again.receipt().isListed());
        QVERIFY(again.txtORNumber->isEnabled());
    }

    // A receipt's item comes back once, up to what was sold, be it by a refund or a replacement.
    void whatWasRefundedIsNotReplacedAgain() {
        test::CashFixture f;
        paidReceipt(f);
        f.exec(
            "INSERT INTO BILLING..tbCashCreditAdvise (ORNumber, ItemID, Quantity, Amount, AdviseNo) "
            "VALUES ('OR-88', '100001', 2, 12, 'PH3'), ('OR-88', '100003', 2, 20, 'PH3')");
        frmCashReplace w;
        openWindow(w);
        lookUp(w, "OR-88");
        // Of five paracetamol at 30.00 three are left; the ascorbic acid came back whole.
        QCOMPARE(w.flexGrdReplace->Rows(), 2);
        QCOMPARE(w.flexGrdReplace->TextMatrix(1, 1), QString("100001"));
        QCOMPARE(w.flexGrdReplace->TextMatrix(0, 5), QString("Discount"));
        QCOMPARE(w.flexGrdReplace->TextMatrix(1, 4), QString("3"));
        // The discount follows the quantity left, as the amount does.
        QCOMPARE(w.flexGrdReplace->TextMatrix(1, 5), QString("1.5"));
        QCOMPARE(w.flexGrdReplace->TextMatrix(1, 6), QString("18"));
        QCOMPARE(w.lblTotalReplace->text(), QString("18.00"));
        enterLine(w, 1, "100001", "3");
        w.cmdSave->click();
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join('|')));
        QCOMPARE(f.count("tbInvStockCard", "RefNum = 'OR-88' AND SummaryCode = 'PC'"), 1);
        // The three come back as they were charged: 18.00 after their share of the discount.
        QCOMPARE(f.count("tbInvStockCard",
                         "RefNum = 'OR-88' AND SummaryCode = 'PC' AND ItemID = '100001' AND "
                         "Quantity = 3 AND Amount = 19.5 AND Discount = 1.5 AND NetAmount = 18"),
                 1);
    }

    // A window that listed the receipt before another workstation replaced it, or refunded one of its
    // items, posts nothing.
    void aReceiptReplacedMeanwhileIsRefused_data() {
        QTest::addColumn<QString>("there");
        QTest::newRow("a replacement") << "replacement";
        QTest::newRow("a credit advice") << "advice";
    }
    void aReceiptReplacedMeanwhileIsRefused() {
        QFETCH(QString, there);
        test::CashFixture f;
        paidReceipt(f);
        frmCashReplace first;
        openWindow(first);
        lookUp(first, "OR-88");
        if (there == "replacement") {
            frmCashReplace second;
            openWindow(second);
            lookUp(second, "OR-88");
            enterLine(second, 1, "100001", "1");
            second.cmdSave->click();
            QCOMPARE(f.count("tbInvStockCard", "RefNum = 'OR-88'"), 3);
        } else {
            QVERIFY(!SaveCreditAdvice("SANTOS, ANA", "1001", {oneParacetamolRefunded()}).isEmpty());
            QCOMPARE(f.count("BILLING..tbCashCreditAdvise", "ORNumber = 'OR-88'"), 1);
        }
        const int cardLines = f.count("tbInvStockCard");
        const int advised = f.count("BILLING..tbCashCreditAdvise");
        QApplication::setActiveWindow(&first);
        enterLine(first, 1, "100003", "1");
        Prompt::reset();
        first.cmdSave->click();
        // A refund leaves the rest of the row: the pharmacist is told what is left.
        const QString told = there == "replacement"
                                 ? kTakenBack
                                 : QString(
                                       "Another workstation returned or replaced some of item 100001 on O.R. # "
                                       "OR-88 since it was listed: 4 are left. Look the receipt up again to "
                                       "replace what is left. Nothing was saved.");
        QCOMPARE(test::shownTexts(), QStringList{told});
        QCOMPARE(f.count("tbInvStockCard"), cardLines);
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise"), advised);
        QVERIFY(first.isVisible());
    }

    // A replacement and a credit advice of one receipt both lock the receipt's own rows before they
    // read what it still has, so on the hospital's server the second waits for the first and then
    // reads what the first took back.
    void bothSavesLockTheReceiptBeforeReadingWhatIsLeft_data() {
        QTest::addColumn<QString>("save");
        QTest::newRow("replacement") << "replacement";
        QTest::newRow("credit advice") << "advice";
    }
    void bothSavesLockTheReceiptBeforeReadingWhatIsLeft() {
        QFETCH(QString, save);
        test::CashFixture f;
        paidReceipt(f);
        ReplacementReceipt receipt;
        QCOMPARE(findReceiptToReplace("OR-88", receipt), ReceiptLookup::Found);
        QStringList seen;
        f.db().setStatementObserver([&](const QString& sql, const QVariantList& values) {
            seen << sql + " | " + (values.isEmpty() ? QString() : values.first().toString());
        });
        if (save == "replacement") {
            EntryLines none(replacementColumns());
            clearReplacementLines(none);
            QVERIFY(PostReplacement(receipt, none));
        } else {
            QVERIFY(!SaveCreditAdvice("SANTOS, ANA", "1001", {oneParacetamolRefunded()}).isEmpty());
        }
        f.db().setStatementObserver({});
        const auto first = [&seen](const QString& start) {
            for (int i = 0; i < seen.size(); ++i)
                if (seen[i].startsWith(start)) return i;
            return -1;
        };
        const int assessmentLock = first(
            "SELECT ORNumber FROM BILLING..tbCashAssessment WITH (UPDLOCK, HOLDLOCK, ROWLOCK) WHERE ORNumber IN "
            "(CAST(? AS VARCHAR(255))) | "
            "OR-88");
        const int saleLock = first(
            "SELECT CISlip FROM tbPharmaCashStockCard WITH (UPDLOCK, HOLDLOCK, ROWLOCK) WHERE CISlip IN (CAST(? AS "
            "VARCHAR(255))) | OR-88");
        const int read = first(
            "SELECT AdviseNo, ItemID, ISNULL([LineNo], 0), ISNULL(Quantity, 0) FROM BILLING..tbCashCreditAdvise");
        QVERIFY(assessmentLock >= 0 && saleLock >= 0);
        QVERIFY2(read > assessmentLock && read > saleLock, qPrintable(seen.join('\n')));
    }

    void replacingItemsOfAReceipt() {
        test::CashFixture f;
        paidReceipt(f);
        gShift = 2;
        gHostID = "WS7";
        frmCashReplace w;
        openWindow(w);
        QCOMPARE(w.txtPatName->text(), QString("CASH"));
        QCOMPARE(w.flexMSEntry->TextMatrix(30, 0), QString(" 30"));
        lookUp(w, "OR-88");
        QCOMPARE(w.txtPatName->text(), QString("SANTOS, ANA"));
        QCOMPARE(w.lblTotalReplace->text(), QString("50.00"));
        QCOMPARE(w.flexGrdReplace->Rows(), 3);
        QCOMPARE(w.flexGrdReplace->TextMatrix(0, 1), QString("Code"));
        QCOMPARE(w.flexGrdReplace->TextMatrix(2, 1), QString("100003"));
        QCOMPARE(w.flexGrdReplace->TextMatrix(1, 6), QString("30"));
        QVERIFY(!w.txtORNumber->isEnabled());

        enterLine(w, 1, "100010", "3");
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 2), QString("CEFUROXIME 500 MG TABLET"));
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 3), QString("12.10"));
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 5), QString("50"));
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 6), QString("36.5"));
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 15), QString("36.30"));
        QCOMPARE(w.flexMSEntry->Col(), int(repcol::Amount));
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QCOMPARE(w.flexMSEntry->Row(), 2);
        QCOMPARE(w.flexMSEntry->Col(), int(repcol::Code));
        Prompt::queueDialog([](QDialog* d) { test::pickItem(d, "100001"); });
        type(w, "para");
        type(w, "2");
        QCOMPARE(w.flexMSEntry->TextMatrix(2, 1), QString("100001"));
        QCOMPARE(w.lblTotal->text(), QString("46.50"));

        // Another employee unlocked the workstation: the lines still name the signed-in employee.
        gUserCode = "2002";
        w.cmdSave->click();
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join('|')));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const QString common =
            "RefNum = 'OR-88' AND IdNum = '2026000777B' AND HospNum = 'H7' AND RequestByID = 'D2' "
            "AND LocationID = '20' AND RoomID = 'OPD' AND InOut = 'O' AND Shift = 2 "
            "AND Sequence = 'WS7' AND UserID = '1001' AND ";
        QCOMPARE(f.count("tbInvStockCard", "RefNum = 'OR-88'"), 4);
        QCOMPARE(f.count("tbInvStockCard",
                         common + "ItemID = '100001' AND Quantity = 5 AND Amount = 32.5 AND Discount = 2.5 AND "
                                  "NetAmount = 30 AND RevenueID = 'PH' AND SummaryCode = 'PC' AND Balance = 105"),
                 1);
        QCOMPARE(f.count("tbInvStockCard",
                         common + "ItemID = '100003' AND Quantity = 2 AND Amount = 20 AND SummaryCode = 'PC'"),
                 1);
        QCOMPARE(
            f.count("tbInvStockCard", common + "ItemID = '100010' AND Quantity = 3 AND Amount = 36.5 AND "
                                               "IFNULL(RevenueID, '') = '' AND SummaryCode = 'PH' AND Balance = 47"),
            1);
        QCOMPARE(
            f.count("tbInvStockCard", common + "ItemID = '100001' AND Quantity = 2 AND Amount = 10 AND Balance = 103"),
            1);
    }

    // An admitted patient paid a receipt at the cashier; its replacement writes
    // lines under the admission, which stay cash: out of the patient's posted
    // list, its totals and the return pickers, where the ward's charge stays.
    void anAdmittedPatientsReplacementStaysOutOfTheCharges() {
        test::CashFixture f;
        f.item("100010", "CEFUROXIME", "500 MG TABLET", 12.5, 12.10, 50);
        f.exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, RoomID) VALUES ('2026000301', "
            "'H7', 'H7', '101')");
        f.exec(
            "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, UnitPrice, "
            "HospNum, IDNum, DoctorID, ORNumber) VALUES ('PH000002', 'SANTOS, ANA', '100001', 'PH', 5, 30, 6, 'H7', "
            "'2026000301', 'D2', 'OR-90')");
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, "
            "Amount, UserID, LocationID, RoomID, PostOrReturn) VALUES ('PH', 'H7', '2026000301', '100003', "
            "'2026-12-10 09:00:00', 'PH', 'CS0007', 2, 18, '1001', '20', '101', 1)");
        frmCashReplace w;
        openWindow(w);
        lookUp(w, "OR-90");
        enterLine(w, 1, "100010", "2");
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        w.cmdSave->click();
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join('|')));
        QCOMPARE(f.count("tbInvStockCard", "RefNum = 'OR-90' AND IdNum = '2026000301'"), 2);

        QStringList listed;
        for (Recordset rs = gDrug->Drug.ListPostedDrugs("2026000301", 1); !rs.eof(); rs.MoveNext())
            listed << rs.text("Ref. #") + ' ' + rs.text("Transaction") + ' ' + rs.text("Amount");
        QCOMPARE(listed, QStringList{"CS0007 Issued 18.00"});
        QCOMPARE(gDrug->Drug.QuantityIssued("2026000301", "100010"), 0.0);
        IssuedMedsService meds;
        f.connect({&meds});
        QStringList offered;
        for (Recordset rs = meds.IssuedLines("2026000301", {}); !rs.eof(); rs.MoveNext())
            offered << rs.text("RefNum") + ' ' + rs.text("ItemID");
        QCOMPARE(offered, QStringList{"CS0007 100003"});
    }

    void refusals_data() {
        QTest::addColumn<bool>("lookUp");
        QTest::addColumn<QStringList>("entered");  // code=quantity per line
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("posted");
        QTest::newRow("nothing entered") << true << QStringList() << "You have no entries yet." << 0;
        // The line above the receipt's total draws no second message.
        QTest::newRow("code without quantity")
            << true << QStringList{"100001=12", "100003="} << "You have incomplete entry in line #  2" << 0;
        QTest::newRow("above the receipt")
            << true << QStringList{"100001=11"}
            << "Total amount must be equal or lesser to the amount of receipts listed on top." << 0;
        QTest::newRow("no receipt listed")
            << false << QStringList{"100001=1"} << "Pls Input valid ornumber to replace.." << 0;
        QTest::newRow("equal to the receipt") << true << QStringList{"100001=10"} << QString() << 3;
    }
    void refusals() {
        QFETCH(bool, lookUp);
        QFETCH(QStringList, entered);
        QFETCH(QString, message);
        QFETCH(int, posted);
        test::CashFixture f;
        paidReceipt(f);
        frmCashReplace w;
        openWindow(w);
        if (lookUp) ::lookUp(w, "OR-88");
        for (int i = 0; i < entered.size(); ++i)
            enterLine(w, i + 1, entered[i].section('=', 0, 0), entered[i].section('=', 1));
        Prompt::reset();
        w.cmdSave->click();
        QCOMPARE(messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(f.count("tbInvStockCard"), posted);
        QCOMPARE(w.isVisible(), !posted);
    }

    // The number box is locked on the listed receipt, and the save posts under that receipt's number.
    void theListedReceiptIsTheOnePostedUnder() {
        test::CashFixture f;
        paidReceipt(f);
        frmCashReplace w;
        openWindow(w);
        lookUp(w, "OR-00");
        QCOMPARE(messages(), QStringList{"Pls Input valid ornumber to replace.."});
        QCOMPARE(w.flexGrdReplace->TextMatrix(0, 5), QString("Stock"));
        QVERIFY(w.txtORNumber->isEnabled());
        lookUp(w, "OR-88");
        QVERIFY(!w.txtORNumber->isEnabled());
        w.cmdClearAll->click();
        QVERIFY(w.txtORNumber->isEnabled());
        lookUp(w, "OR-99");
        QCOMPARE(w.txtORNumber->text(), QString("OR-88"));
        QCOMPARE(w.lblTotalReplace->text(), QString("50.00"));
        enterLine(w, 1, "100001", "1");
        w.cmdSave->click();
        QCOMPARE(f.count("tbInvStockCard", "RefNum = 'OR-88'"), 3);
        QCOMPARE(f.count("tbInvStockCard", "RefNum <> 'OR-88'"), 0);
    }

    void cancellingALineMovesTheLinesBelowUp() {
        test::CashFixture f;
        paidReceipt(f);
        frmCashReplace w;
        openWindow(w);
        enterLine(w, 1, "100001", "1");
        enterLine(w, 2, "100003", "1");
        enterLine(w, 3, "100004", "1");
        QCOMPARE(w.lblTotal->text(), QString("27.00"));
        clickCell(w, 2, repcol::Code);
        QVERIFY(w.cmdClearRow->isEnabled());
        Prompt::queueAnswer(Prompt::Answer::Yes);
        w.cmdClearRow->click();
        QCOMPARE(w.flexMSEntry->TextMatrix(2, 1), QString("100004"));
        QCOMPARE(w.flexMSEntry->TextMatrix(2, 0), QString(" 2"));
        QCOMPARE(w.flexMSEntry->TextMatrix(3, 1), QString());
        QCOMPARE(w.lblTotal->text(), QString("19.00"));
        QVERIFY(!w.cmdClearRow->isEnabled());
    }

    void aQuantityScrolledAwayIsDropped() {
        test::CashFixture f;
        paidReceipt(f);
        frmCashReplace w;
        openWindow(w);
        enterLine(w, 1, "100001", QString());
        QCOMPARE(w.flexMSEntry->Col(), int(repcol::Quantity));
        QTest::keyClicks(w.txtEntry, "7");
        QScrollBar* bar = w.flexMSEntry->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QVERIFY(!w.txtEntry->isVisible());
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 4), QString());
        QVERIFY(!canSave(*w.lines));
    }

    void anOverStockQuantityCanTakeASubstitute() {
        test::CashFixture f;
        paidReceipt(f);
        frmCashReplace w;
        openWindow(w);
        enterLine(w, 1, "100002", QString());
        Prompt::queueDialog(
            [](QDialog* d) { static_cast<frmOverStock*>(d)->answer(OverStockChoice::Substitute, true); });
        Prompt::queueDialog([](QDialog* d) { test::pickItem(d, "100004"); });
        type(w, "5");
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 1), QString("100004"));
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 4), QString("5"));
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 6), QString("70"));
    }

    void aPriceChangeOnAQuantityAbove32767() {
        test::CashFixture f;
        paidReceipt(f);
        gAllowPriceChange = true;
        frmCashReplace w;
        openWindow(w);
        enterLine(w, 1, "100010", "3");
        w.lines->edit(1, [](EntryLine& l) { l.issued = 40000; });
        double shown = 0;
        test::answerPrice("2", &shown);
        w.flexMSEntry->setCurrentCell(0, repcol::UnitPrice);
        w.flexMSEntry_DblClick();
        gAllowPriceChange = false;
        QVERIFY(!programEndRequested());
        QCOMPARE(shown, 40000.0);
        QCOMPARE(w.flexMSEntry->TextMatrix(1, repcol::Amount), QString("80000.00"));
    }

    void aDoubleClickedPriceIsKeptAsGiven() {
        test::CashFixture f;
        paidReceipt(f);
        gAllowPriceChange = true;
        frmCashReplace w;
        openWindow(w);
        enterLine(w, 1, "100010", "3");
        Prompt::queueDialog([](QDialog* d) {
            auto* dialog = static_cast<frmPriceInOut*>(d);
            QCOMPARE(dialog->NewItemPrice, 12.10);
            dialog->txtNewPrice->setText("13.01");
            dialog->imgProceed_Click();
        });
        const QModelIndex price = w.flexMSEntry->model()->index(0, repcol::UnitPrice);
        QTest::mouseDClick(w.flexMSEntry->viewport(), Qt::LeftButton, {}, w.flexMSEntry->visualRect(price).center());
        QCOMPARE(w.flexMSEntry->TextMatrix(1, repcol::UnitPrice), QString("13.01"));
        QCOMPARE(w.flexMSEntry->TextMatrix(1, repcol::Amount), QString("39.03"));
        QCOMPARE(w.lblTotal->text(), QString("39.03"));
    }

    void printingAfterTheSave() {
        test::CashFixture f;
        paidReceipt(f);
        gHospitalName = "ST. JUDE HOSPITAL";
        frmCashReplace w;
        const QString printed = printReplacementOfOR88(w);
        QVERIFY2(printed.contains("OR-88") && printed.contains("ST. JUDE HOSPITAL"), qPrintable(printed));
        QVERIFY(printed.contains("RETURNED") && printed.contains("REPLACED BY") && printed.contains("CEFUROXIME"));
        QVERIFY(printed.contains("-13.50"));
        QVERIFY(printed.contains("Date: " + test::counterNow().toString("MM/dd/yyyy")));
        QVERIFY(!w.isVisible());
    }

    // The receipt lists what the replacement took back, as it was charged, and only what it gave,
    // not the sale's own lines under the receipt; the items come back to the stock card at their
    // gross with the sale's discount, whether the site stores the receipt's amounts net or gross.
    void aDiscountedReceiptIsTakenBackAsCharged_data() {
        QTest::addColumn<bool>("grossStored");
        QTest::addColumn<double>("paracetamolNet");
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QString>("difference");
        QTest::newRow("amounts stored net") << false << 30.0 << "-50.00"
                                            << "-13.50";
        QTest::newRow("amounts stored gross") << true << 27.5 << "-47.50"
                                              << "-11.00";
    }
    void aDiscountedReceiptIsTakenBackAsCharged() {
        QFETCH(bool, grossStored);
        QFETCH(double, paracetamolNet);
        QFETCH(QString, returned);
        QFETCH(QString, difference);
        test::CashFixture f;
        paidReceipt(f);
        if (grossStored) f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('17', 1)");
        // The sale left the shelf under the receipt the day before, as the cashier's posting writes it.
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, "
            "Amount, Discount, NetAmount, UserID, LocationID, RoomID, InOut) VALUES "
            "('PH', 'H7', '2026000777B', '100001', '2026-12-11 09:00:00', 'PH', 'OR-88', 5, 32.5, 2.5, 30, '1002', "
            "'20', 'OPD', 'O'), "
            "('PH', 'H7', '2026000777B', '100003', '2026-12-11 09:00:00', 'PH', 'OR-88', 2, 20, 0, 20, '1002', "
            "'20', 'OPD', 'O')");
        frmCashReplace w;
        const QString printed = printReplacementOfOR88(w);
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join('|')));

        QCOMPARE(f.count("tbInvStockCard",
                         "RefNum = 'OR-88' AND SummaryCode = 'PC' AND ItemID = '100001' AND Amount = ? AND "
                         "Discount = 2.5 AND NetAmount = ?",
                         {paracetamolNet + 2.5, paracetamolNet}),
                 1);
        QCOMPARE(printed.count("PARACETAMOL"), 1);
        QCOMPARE(printed.count("ASCORBIC ACID"), 1);
        QCOMPARE(printed.count("CEFUROXIME"), 1);
        const int replacedBy = printed.indexOf("REPLACED BY");
        QVERIFY2(printed.indexOf("PARACETAMOL") < replacedBy && printed.indexOf(returned) < replacedBy &&
                     printed.indexOf("CEFUROXIME") > replacedBy,
                 qPrintable(printed));
        QVERIFY2(printed.contains("DIFFERENCE  " + difference), qPrintable(printed));
    }

    // The goods given are capped at what was paid for what is left of the receipt: at a site that stores
    // the receipt's gross, its amount less the discount (47.50 for 50.00 less 2.50), less what was refunded.
    void theCapIsWhatWasPaidLessRefunded_data() {
        QTest::addColumn<bool>("grossStored");
        QTest::addColumn<int>("refunded");  // paracetamol refunded first
        QTest::addColumn<QString>("cap");
        QTest::addColumn<QString>("given");  // paracetamol at 5.00 each
        QTest::addColumn<bool>("refused");
        QTest::newRow("net stored, all that was paid") << false << 0 << "50.00"
                                                       << "10" << false;
        QTest::newRow("gross stored, the gross") << true << 0 << "47.50"
                                                 << "10" << true;
        QTest::newRow("gross stored, what was paid") << true << 0 << "47.50"
                                                     << "9" << false;
        QTest::newRow("gross stored, less a refund") << true << 1 << "42.00"
                                                     << "9" << true;
        QTest::newRow("gross stored, what is left") << true << 1 << "42.00"
                                                    << "8" << false;
    }
    void theCapIsWhatWasPaidLessRefunded() {
        QFETCH(bool, grossStored);
        QFETCH(int, refunded);
        QFETCH(QString, cap);
        QFETCH(QString, given);
        QFETCH(bool, refused);
        test::CashFixture f;
        paidReceipt(f);
        if (grossStored) f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('17', 1)");
        if (refunded > 0) QVERIFY(!SaveCreditAdvice("SANTOS, ANA", "1001", {oneParacetamolRefunded()}).isEmpty());
        frmCashReplace w;
        openWindow(w);
        lookUp(w, "OR-88");
        QCOMPARE(w.lblTotalReplace->text(), cap);
        enterLine(w, 1, "100001", given);
        Prompt::reset();
        w.cmdSave->click();
        if (refused) {
            QCOMPARE(messages(),
                     QStringList{"Total amount must be equal or lesser to the amount of receipts listed on top."});
            QVERIFY(w.isVisible());
        } else {
            QVERIFY2(messages().isEmpty(), qPrintable(messages().join('|')));
        }
        QCOMPARE(f.count("tbInvStockCard", "RefNum = 'OR-88' AND SummaryCode IN ('PC', 'PH')"), refused ? 0 : 3);
    }

    // One receipt sells an item on two rows; after the first row was refunded the second is replaced
    // with what was paid for it.
    void theOtherRowOfARefundedItemIsReplaced() {
        test::CashFixture f;
        f.exec(
            "INSERT INTO BILLING..tbCashAssessment (AssessmentID, RefNum, Name, ItemID, RevenueID, Quantity, Amount, "
            "UnitPrice, Discount, ORNumber) VALUES "
            "(41, 'PH000001', 'SANTOS, ANA', '100001', 'PH', 3, 18, 6, 0, 'OR-77'), "
            "(42, 'PH000001', 'SANTOS, ANA', '100001', 'PH', 2, 12, 6, 0, 'OR-77')");
        CreditAdviceLine refund;
        refund.orNumber = "OR-77";
        refund.itemId = "100001";
        refund.quantity = 3;
        refund.amount = 18;
        refund.receiptRow = 41;
        QVERIFY(!SaveCreditAdvice("SANTOS, ANA", "1001", {refund}).isEmpty());
        frmCashReplace w;
        openWindow(w);
        Prompt::reset();
        lookUp(w, "OR-77");
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join('|')));
        QCOMPARE(w.flexGrdReplace->Rows(), 2);
        QCOMPARE(w.flexGrdReplace->TextMatrix(1, 4), QString("2"));
        QCOMPARE(w.lblTotalReplace->text(), QString("12.00"));
        enterLine(w, 1, "100003", "1");
        w.cmdSave->click();
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join('|')));
        QCOMPARE(f.count("tbInvStockCard",
                         "RefNum = 'OR-77' AND SummaryCode = 'PC' AND ItemID = '100001' AND Quantity = 2 AND "
                         "NetAmount = 12"),
                 1);
    }

    void aFailedPrintKeepsTheSave() {
        test::CashFixture f;
        paidReceipt(f);
        setPrintSink([](Report&) { throw AppError(482, "Printer", "Printer error"); });
        frmCashReplace w;
        openWindow(w);
        lookUp(w, "OR-88");
        enterLine(w, 1, "100001", "1");
        w.cmdPrintSave->click();
        QCOMPARE(messages(), QStringList{"The replacement was saved under OR-88, but its receipt could not be printed: "
                                         "Printer error. No list reprints it."});
        QCOMPARE(f.count("tbInvStockCard", "RefNum = 'OR-88'"), 3);
    }

    void closingWithASavableLineAsksFirst() {
        test::CashFixture f;
        paidReceipt(f);
        frmCashReplace w;
        openWindow(w);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(messages().isEmpty());
        openWindow(w);
        enterLine(w, 1, "100001", "1");
        Prompt::queueAnswer(Prompt::Answer::No);
        w.cmdClose->click();
        QCOMPARE(messages(), QStringList{"You have unsaved entry.  Do you wish to exit?"});
        QVERIFY(w.isVisible());
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 1), QString("100001"));
    }
};

TABLORA_TEST(CashReplaceWindow)
#include "tst_CashReplaceWindow.moc"
