#include "CashFixture.h"
#include "CreditAdviceDriver.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "cash/creditadvice/CreditAdviceLines.h"
#include "cash/creditadvice/frmPostedOR.h"
#include "cash/creditadvice/frmReturnCash.h"
#include "cash/replacement/ReplacementLines.h"
#include "cash/replacement/ReplacementReceipt.h"
#include "cash/replacement/ReplacementSave.h"
#include "database/PostedLines.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "reports/ReportTestSupport.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "support/EscapeKey.h"
#include "support/FailingPrintouts.h"
#include "support/Guards.h"
#include "support/PrintServer.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace tablora;

namespace {

using namespace test::advice;

// A paid receipt: 5 of 100001 at 6.00 (25.00 paid after a discount of 5.00 on the five), 2 of 100002 at 5.00.
void paidReceipt(test::Fixture& f) {
    f.exec(
        "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, UnitPrice, "
        "Discount, VatAmount, ORNumber) VALUES "
        "('PH000001', 'SANTOS, ANA', '100001', 'PH', 5, 25, 6, 5, 0, 'OR-77'), "
        "('PH000001', 'SANTOS, ANA', '100002', 'PH', 2, 10, 5, 0, 0, 'OR-77')");
}

// O.R. 77 sells item 100001 on two rows: 3 for 18.00, then 2 for 12.00.
void oneItemOnTwoRows(test::Fixture& f) {
    f.exec(
        "INSERT INTO BILLING..tbCashAssessment (AssessmentID, RefNum, Name, ItemID, RevenueID, Quantity, Amount, "
        "UnitPrice, Discount, VatAmount, ORNumber) VALUES "
        "(41, 'PH000001', 'SANTOS, ANA', '100001', 'PH', 3, 18, 6, 0, 0, 'OR-77'), "
        "(42, 'PH000001', 'SANTOS, ANA', '100001', 'PH', 2, 12, 6, 0, 0, 'OR-77')");
}

// What the picker offers: each row's code and balance; then it takes the row of that place (1 the first),
// or closes when none is asked.
void pickRowOnOpen(QStringList* offered, int pickerRow) {
    Prompt::queueDialog([offered, pickerRow](QDialog* d) {
        auto* picker = static_cast<frmPostedOR*>(d);
        const FlexGrid& g = *picker->flexORDetails;
        for (int r = 1; r < g.Rows(); ++r)
            if (!g.TextMatrix(r, 2).isEmpty()) *offered << g.TextMatrix(r, 2) + ' ' + g.TextMatrix(r, 6);
        if (pickerRow > 0) {
            picker->flexORDetails->setRow(pickerRow);
            picker->cmdSelect->click();
        } else {
            picker->cmdCancel->click();
        }
        QApplication::setActiveWindow(d->parentWidget()->window());
    });
}

// The window shown and the paid receipt looked up.
void openOnReceipt(frmReturnCash& w) {
    open(w);
    lookUp(w, "OR-77");
}

// Another window replaces the receipt's items with 1 of 100003.
void replaceReceipt() {
    ReplacementReceipt receipt;
    QCOMPARE(findReceiptToReplace("OR-77", receipt), ReceiptLookup::Found);
    EntryLines replacing(replacementColumns());
    clearReplacementLines(replacing);
    replacing.edit(1, [](EntryLine& l) {
        l.itemCode = "100003";
        l.issued = 1;
        l.amount = Currency::fromDouble(8);
    });
    QVERIFY(PostReplacement(receipt, replacing));
}

// An assessment of the item sold to a walk-in at the counter, with the class discount when one is named,
// saved and paid at the cashier under OR-1.
void soldAndPaid(test::CashFixture& f, const QString& item, const QString& quantity, const QString& discount) {
    frmCashEntry sale;
    test::openWindow(sale);
    test::enterLine(sale, 1, item, quantity);
    if (!discount.isEmpty()) test::applyClassDiscount(sale, discount);
    sale.cmdSave->click();
    QCOMPARE(f.count("BILLING..tbCashAssessment", "ItemID = ?", {item}), 1);
    f.exec("UPDATE BILLING..tbCashAssessment SET ORNumber = 'OR-1'");
    f.exec("UPDATE BILLING..tbAssessmentNum SET CMAdviseNum = 41, CMNumber = 1");
}

// What the stock card gives back under the receipt, as every report reads it.
QString stockCardRefund(test::CashFixture& f) {
    return f
        .scalar(QStringLiteral("SELECT printf('%.2f', -SUM(p.Net)) FROM (") + postedLinesQuery() +
                QStringLiteral(") p WHERE p.RefNum = 'OR-1' AND p.LineKind = 'RETURN'"))
        .toString();
}

}  // namespace

// The credit advice window as the pharmacist uses it: receipt, picked lines, quantities, save and slip.
class CreditAdviceWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { test::useSourceReports(); }

    void printSaveWritesTheAdviceAndPrintsItsSlip() {
        test::CashFixture f;
        paidReceipt(f);
        f.exec(
            "INSERT INTO BILLING..tbCashCreditAdvise (ORNumber, ItemID, Quantity, RecordStatus, AdviseNo) "
            "VALUES ('OR-77', '100001', 2, 'P', 'PH3')");
        f.exec("DELETE FROM BILLING..tbAssessmentNum");
        f.exec("INSERT INTO BILLING..tbAssessmentNum (CMAdviseNum, CMNumber) VALUES (41, 0)");
        frmReturnCash w;
        open(w);
        QVERIFY(w.cmdReprint->isHidden());
        lookUp(w, "OR-77");
        QCOMPARE(w.lblPayee->text(), QString("SANTOS, ANA"));
        QVERIFY(!w.txtORNumber->isEnabled());
        enterLine(w, 1, "100001", "4");
        QCOMPARE(Prompt::shownTexts().last(), QString("Qty returned should be less than or equal to 3"));
        QVERIFY(!w.lines->line(1).issued);
        QVERIFY(!w.cmdSave->isEnabled());
        typeQuantity(w, "2");
        QCOMPARE(w.flexMSEntry->TextMatrix(1, acol::Amount), QString("12.00"));
        QCOMPARE(w.flexMSEntry->TextMatrix(1, acol::DiscountAmount), QString("2.00"));
        // The window shows what is refunded: the amount less the sale's discount on it.
        QCOMPARE(w.lblTotal->text(), QString("10.00 "));
        // The cursor went on to the next line's code.
        QCOMPARE(w.flexMSEntry->Row(), 2);
        QCOMPARE(w.flexMSEntry->Col(), int(acol::Code));
        QVERIFY(w.cmdPrintSave->isEnabled());
        // The slip is shown, and printed from its window.
        gHospitalAddress = "12 RIZAL AVENUE, MANILA";
        QString slip;
        setPrintSink([&](Report& r) { slip = r.document().text(); });
        Prompt::queueDialog([](QDialog* d) { d->findChild<QToolButton*>("cmdPrintReport")->click(); });
        w.cmdPrintSave->click();
        setPrintSink({});
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise",
                         "AdviseNo = 'PH41' AND ItemID = '100001' AND Quantity = 2 "
                         "AND Amount = 12 AND Discount = 2 AND Payee = 'SANTOS, ANA'"),
                 1);
        // What the customer paid for the two: 12.00 less their 2.00 discount, the line adding up to the total.
        QVERIFY2(slip.contains("12 RIZAL AVENUE, MANILA"), qPrintable(slip));
        QVERIFY2(slip.contains(
                     QRegularExpression("100001\\s+PARACETAMOL 500 MG TABLET\\s+2\\s+6.00\\s+12.00\\s+2.00\\s+10.00")),
                 qPrintable(slip));
        QVERIFY2(slip.contains(QRegularExpression("TOTAL\\s+10.00")), qPrintable(slip));
        QVERIFY2(slip.contains("Payee: SANTOS, ANA") && slip.contains("Date: 12/12/2026"), qPrintable(slip));
        QVERIFY(w.txtORNumber->text().isEmpty() && w.txtORNumber->isEnabled());
        QVERIFY(w.lines->allBlank());
        QVERIFY(!w.cmdReprint->isHidden());
        QString again;
        Prompt::queueDialog([&](QDialog* d) { again = test::viewerReport(d)->document().text(); });
        w.cmdReprint->click();
        QVERIFY2(again.contains("100001") && again.contains("Date: 12/12/2026"), qPrintable(again));
        // The next receipt starts on the first line's code, ready for the picker.
        QApplication::setActiveWindow(&w);  // back from the slip's preview
        lookUp(w, "OR-77");
        QVERIFY(w.txtEntry->hasFocus() && w.cmdEntry->isVisible());
        QCOMPARE(w.flexMSEntry->Row(), 1);
        QCOMPARE(w.flexMSEntry->Col(), int(acol::Code));
        // The advice outlives its window: the next one reprints it; a new run's offers no reprint.
        frmReturnCash next;
        open(next);
        QString reprinted;
        Prompt::queueDialog([&](QDialog* d) { reprinted = test::viewerReport(d)->document().text(); });
        next.cmdReprint->click();
        QVERIFY2(reprinted.contains("PH41"), qPrintable(reprinted));
        resetRunState();
        frmReturnCash fresh;
        open(fresh);
        QVERIFY(fresh.cmdReprint->isHidden());
    }

    // A credit advice whose slip does not print is told as its save's outcome, once: saved, under its
    // number, not printed and why, the PDF kept and where to reprint it; the slip's viewer closes.
    void anAdviceWhoseSlipDoesNotPrintIsToldAsItsSave() {
        test::CashFixture f;
        paidReceipt(f);
        f.exec("DELETE FROM BILLING..tbAssessmentNum");
        f.exec("INSERT INTO BILLING..tbAssessmentNum (CMAdviseNum, CMNumber) VALUES (41, 0)");
        const test::PrintoutsFolder folder(false);
        test::PrintServer server({{"Cash_Laser", true}});
        server.stop();
        frmReturnCash w;
        openOnReceipt(w);
        enterLine(w, 1, "100001", "2");
        bool viewerOpen = true;
        Prompt::queueDialog([&](QDialog* d) {
            d->findChild<QToolButton*>("cmdPrintReport")->click();
            viewerOpen = d->isVisible();
        });
        w.cmdPrintSave->click();
        QVERIFY(!viewerOpen);
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise", "AdviseNo = 'PH41'"), 1);
        QCOMPARE(folder.pdfFiles().size(), 1);
        QCOMPARE(test::shownMessages(),
                 QStringList{"The credit advice was saved under PH41, but its slip could not be printed: The print "
                             "server cannot be reached; the printout was kept as the PDF file " +
                             QDir::toNativeSeparators(folder.pdfFiles().first()) +
                             ". Reprint it from Reprint CM or the Unposted Credit Advise list."});
        QVERIFY(!programEndRequested());
    }

    void aReturnRefundsWhatWasPaid_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("vatInPrices");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("sold");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QStringList>("returns");  // each advice: the quantity returned and its refund
        const QString senior = "CF-SENIOR CITIZENS DISCOUNT";
        QTest::newRow("ordinary") << "" << false << "100001"
                                  << "10"
                                  << ""
                                  << "50.00" << QStringList{"4 20.00", "6 30.00"};
        // 30.00 less its VAT (3.21) and 20 percent of the rest (5.36): the unit price shown is without VAT.
        QTest::newRow("senior, VAT in prices, one by one")
            << "" << true << "100002"
            << "3" << senior << "21.43" << QStringList{"1 7.14", "1 7.15", "1 7.14"};
        // A fixed price is stored with its VAT: 75.00 less 8.04 and 13.39.
        QTest::newRow("senior at a fixed price") << "KEJ" << true << "100003"
                                                 << "3" << senior << "53.57" << QStringList{"2 35.71", "1 17.86"};
        QTest::newRow("senior, VAT exempt") << "" << true << "100007"
                                            << "3" << senior << "1344.00" << QStringList{"2 896.00", "1 448.00"};
    }

    // A senior, a VAT-exempt and an ordinary line sold through the assessment, paid and returned in parts:
    // the window, the slip, the advice and the stock card give back what the customer paid for the units,
    // and returning all of them gives back exactly what was paid.
    void aReturnRefundsWhatWasPaid() {
        QFETCH(QString, item);
        QFETCH(QString, paid);
        QFETCH(QStringList, returns);
        test::CashFixture f;
        QFETCH(QString, site);
        gClientCode = site;
        QFETCH(bool, vatInPrices);
        f.exec("INSERT INTO tbInvSwitch (IDKey, KeyValue) VALUES ('106', ?)", {vatInPrices ? 1 : 0});
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('23', 1)");
        LoadSwitches();
        QFETCH(QString, sold);
        QFETCH(QString, discount);
        soldAndPaid(f, item, sold, discount);
        Currency refunded;
        for (const QString& advice : returns) {
            const QString quantity = advice.section(' ', 0, 0), refund = advice.section(' ', 1);
            frmReturnCash w;
            open(w);
            lookUp(w, "OR-1");
            enterLine(w, 1, item, quantity);
            QCOMPARE(w.lblTotal->text(), refund + ' ');
            QString slip;
            setPrintSink([&](Report& r) { slip = r.document().text(); });
            Prompt::queueDialog([](QDialog* d) { d->findChild<QToolButton*>("cmdPrintReport")->click(); });
            w.cmdPrintSave->click();
            setPrintSink({});
            QVERIFY2(slip.contains(QRegularExpression("TOTAL\\s+" + QRegularExpression::escape(refund))),
                     qPrintable(slip));
            QCOMPARE(f.scalar("SELECT printf('%.2f', Amount - Discount) FROM BILLING..tbCashCreditAdvise "
                              "WHERE AdviseNo = (SELECT MAX(AdviseNo) FROM BILLING..tbCashCreditAdvise)")
                         .toString(),
                     refund);
            refunded += Currency::fromDouble(refund.toDouble());
            QCOMPARE(stockCardRefund(f), QString::number(refunded.toDouble(), 'f', 2));
        }
        QCOMPARE(QString::number(refunded.toDouble(), 'f', 2), paid);
        // Each later pick is told of the advices still open for the cashier, and nothing else is told.
        QCOMPARE(test::messages(), QStringList(returns.size() - 1, "There are pending Credit Advises."));
    }

    // A replacement after a part refund takes back what is left of what was paid, to the centavo: the two
    // units of 12.25 came back as 6.13 and 6.12, not twice 6.13.
    void aReplacementTakesWhatIsLeftOfThePaid() {
        test::CashFixture f;
        f.exec(
            "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, UnitPrice, "
            "Discount, VatAmount, ORNumber) VALUES ('PH000001', 'SANTOS, ANA', '100001', 'PH', 2, 12.25, 6.125, 0, 0, "
            "'OR-77')");
        EntryLine line = receiptLine("OR-77", "100001", 2, 12.25, 0, 0);
        QCOMPARE(enterReturnedQuantity(line, "1"), QString());
        QCOMPARE(line.text(EntryField::Amount), QString("6.13"));
        f.exec(
            "INSERT INTO BILLING..tbCashCreditAdvise (ORNumber, ItemID, Quantity, Amount, Discount, RecordStatus) "
            "VALUES ('OR-77', '100001', 1, 6.13, 0, '')");
        ReplacementReceipt receipt;
        QCOMPARE(findReceiptToReplace("OR-77", receipt), ReceiptLookup::Found);
        QCOMPARE(receipt.items.value(0).quantity, 1.0);
        QCOMPARE(receipt.items.value(0).takenBack().netAmount, 6.12);
    }

    void repickingAnItemClearsTheOldReturn() {
        test::CashFixture f;
        paidReceipt(f);
        frmReturnCash w;
        openOnReceipt(w);
        enterLine(w, 1, "100001", "3");
        QCOMPARE(w.lblTotal->text(), QString("15.00 "));
        pickItem(w, 1, "100002");
        for (int c : {acol::Quantity, acol::Amount, acol::DiscountAmount, acol::VATAmount})
            QCOMPARE(w.flexMSEntry->TextMatrix(1, c), QString());
        QCOMPARE(w.flexMSEntry->TextMatrix(1, acol::Code), QString("100002"));
        QCOMPARE(w.lblTotal->text(), QString("0.00 "));
        QVERIFY(!w.cmdSave->isEnabled());
    }

    void removingALineKeepsTheTotalCurrent() {
        test::CashFixture f;
        paidReceipt(f);
        frmReturnCash w;
        openOnReceipt(w);
        enterLine(w, 1, "100001", "1");
        enterLine(w, 2, "100002", "2");
        QCOMPARE(w.lblTotal->text(), QString("15.00 "));
        w.flexMSEntry->setCurrentCell(0, acol::Code);
        w.cmdRemoveLine->click();
        QCOMPARE(w.lblTotal->text(), QString("10.00 "));
        QCOMPARE(w.flexMSEntry->TextMatrix(1, acol::Code), QString("100002"));
        QCOMPARE(w.flexMSEntry->Rows(), kAdviceLines);
    }

    void aQuantityScrolledAwayIsDropped() {
        test::CashFixture f;
        paidReceipt(f);
        frmReturnCash w;
        openOnReceipt(w);
        pickItem(w, 1, "100001");
        QVERIFY(w.txtEntry->isVisible());
        QVERIFY(w.UpDown->isVisible());
        QTest::keyClicks(w.txtEntry, "a2-");
        QCOMPARE(w.txtEntry->text(), QString("2"));
        w.flexMSEntry->verticalScrollBar()->setValue(w.flexMSEntry->verticalScrollBar()->maximum());
        QVERIFY(!w.txtEntry->isVisible());
        QVERIFY(!w.lines->line(1).issued);
        QCOMPARE(w.flexMSEntry->TextMatrix(1, acol::Quantity), QString());
        QVERIFY(!w.cmdSave->isEnabled());
    }

    void refusals() {
        test::CashFixture f;
        paidReceipt(f);
        frmReturnCash w;
        open(w);
        lookUp(w, "OR-99");
        QCOMPARE(Prompt::shownTexts().last(), QString("Please Enter Valid OR Number."));
        lookUp(w, "OR-77");
        enterLine(w, 1, "100001", "1");
        pickItem(w, 2, "100001");
        QCOMPARE(Prompt::shownTexts().last(), QString("Item is already on the list!"));
        QVERIFY(w.lines->line(2).isBlank());
        pickItem(w, 3, "100002");
        // A code-only line beside a complete one is refused at the save.
        QVERIFY(w.cmdSave->isEnabled());
        w.cmdSave->click();
        QCOMPARE(Prompt::shownTexts().last(), QString("You have incomplete entry in line #  3"));
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise"), 0);
        w.flexMSEntry->setCurrentCell(2, acol::Quantity);
        typeQuantity(w, "1.5");
        QCOMPARE(Prompt::shownTexts().last(), QString("Invalid quantity because of the decimal."));
        typeQuantity(w, "0");
        QCOMPARE(Prompt::shownTexts().last(), QString("Quantity is invalid."));
        const int shown = Prompt::shown().size();
        w.cmdPrintSave->click();
        QCOMPARE(Prompt::shown().size(), shown + 1);  // the refusal only, no slip
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise"), 0);
        QCOMPARE(w.lines->line(3).itemCode, QString("100002"));
    }

    void aRefusedAccessCodeWritesNothingAndKeepsTheLines() {
        test::CashFixture f;
        paidReceipt(f);
        frmReturnCash w;
        openOnReceipt(w);
        enterLine(w, 1, "100001", "1");
        gHasValidation = true;
        Prompt::queueDialog([](QDialog*) {});  // the access code dialog left without a code
        w.cmdSave->click();
        gHasValidation = false;
        QCOMPARE(Prompt::shownTexts().last(), QString("Invalid Password."));
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise"), 0);
        QCOMPARE(w.lines->line(1).issuedQuantity(), 1.0);
        QVERIFY(w.cmdReprint->isHidden());
    }

    // Another workstation refunded or replaced the item while this window held its return.
    void aReceiptIsRefundedOnce_data() {
        QTest::addColumn<QString>("there");
        QTest::newRow("another advice") << "advice";
        QTest::newRow("a replacement") << "replacement";
    }
    void aReceiptIsRefundedOnce() {
        QFETCH(QString, there);
        test::CashFixture f;
        paidReceipt(f);
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('23', 1)");
        LoadSwitches();
        frmReturnCash here;
        openOnReceipt(here);
        enterLine(here, 1, "100001", "5");
        if (there == "advice") {
            frmReturnCash other;
            openOnReceipt(other);
            enterLine(other, 1, "100001", "5");
            other.cmdSave->click();
            QCOMPARE(f.count("BILLING..tbCashCreditAdvise"), 1);
        } else {
            replaceReceipt();
        }
        const int cardLines = f.count("tbInvStockCard");
        const double onHand = f.scalar("SELECT SUM(OnHand) FROM tbInvent").toDouble();
        const QVariant counters = f.scalar("SELECT CMAdviseNum * 1000 + CMNumber FROM BILLING..tbAssessmentNum");
        const int advised = f.count("BILLING..tbCashCreditAdvise");

        Prompt::reset();
        QApplication::setActiveWindow(&here);
        here.cmdSave->click();
        QCOMPARE(test::shownTexts().last(),
                 QString("Only 0 of item 100001 on O.R. # OR-77 can still be returned: another workstation returned "
                         "or replaced some since it was listed. Nothing was saved."));
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise"), advised);
        QCOMPARE(f.count("tbInvStockCard"), cardLines);
        QCOMPARE(f.scalar("SELECT SUM(OnHand) FROM tbInvent").toDouble(), onHand);
        QCOMPARE(f.scalar("SELECT CMAdviseNum * 1000 + CMNumber FROM BILLING..tbAssessmentNum"), counters);
        QCOMPARE(here.lines->line(1).issuedQuantity(), 5.0);
    }

    // Two workstations list a line of 3 units paid 10.01 and each return one. Counted from the line's
    // start, both would refund 3.34 and the last unit 3.34 again: 10.02 for 10.01 paid. The second is
    // refused; picked again, its unit refunds 3.33 and the line gives back exactly what was paid.
    void aLineReturnedMeanwhileIsPickedAgain() {
        test::CashFixture f;
        f.exec(
            "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, UnitPrice, "
            "Discount, VatAmount, ORNumber) VALUES ('PH000001', 'SANTOS, ANA', '100001', 'PH', 3, 10.01, 3.3367, 0, "
            "0, 'OR-77')");
        const auto returnOne = [](frmReturnCash& w, const QString& refund) {
            enterLine(w, 1, "100001", "1");
            QCOMPARE(w.lblTotal->text(), refund + ' ');
        };
        frmReturnCash here;
        openOnReceipt(here);
        returnOne(here, "3.34");
        {
            frmReturnCash other;
            openOnReceipt(other);
            returnOne(other, "3.34");
            other.cmdSave->click();
        }
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise"), 1);
        Prompt::reset();
        QApplication::setActiveWindow(&here);
        here.cmdSave->click();
        QCOMPARE(test::shownTexts(),
                 QStringList{"Another workstation returned or replaced some of item 100001 on O.R. # OR-77 since it "
                             "was listed: 2 are left. Pick it again to refund what is left. Nothing was saved."});
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise"), 1);
        returnOne(here, "3.33");
        here.cmdSave->click();
        frmReturnCash last;
        openOnReceipt(last);
        returnOne(last, "3.34");
        last.cmdSave->click();
        QCOMPARE(f.scalar("SELECT printf('%.2f', SUM(Amount - Discount)) FROM BILLING..tbCashCreditAdvise").toString(),
                 QString("10.01"));
    }

    // One receipt sells an item on two rows; each row is offered and refunded with what is left of it,
    // whichever is returned first.
    void oneItemOnTwoRowsIsReturnedRowByRow_data() {
        QTest::addColumn<int>("first");  // the picker's row returned first
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("refund");
        QTest::addColumn<QString>("then");  // what the picker offers next
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("restRefund");
        QTest::newRow("the first row first") << 1 << "3"
                                             << "18.00"
                                             << "100001 2"
                                             << "2"
                                             << "12.00";
        QTest::newRow("the second row first") << 2 << "2"
                                              << "12.00"
                                              << "100001 3"
                                              << "3"
                                              << "18.00";
    }
    void oneItemOnTwoRowsIsReturnedRowByRow() {
        QFETCH(int, first);
        QFETCH(QString, quantity);
        QFETCH(QString, refund);
        QFETCH(QString, then);
        QFETCH(QString, rest);
        QFETCH(QString, restRefund);
        test::CashFixture f;
        oneItemOnTwoRows(f);
        frmReturnCash w;
        openOnReceipt(w);
        QStringList offered;
        w.flexMSEntry->setCurrentCell(0, acol::Code);
        pickRowOnOpen(&offered, first);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QCOMPARE(offered, (QStringList{"100001 3", "100001 2"}));
        typeQuantity(w, quantity);
        QCOMPARE(w.lblTotal->text(), refund + ' ');
        w.cmdSave->click();
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise"), 1);

        frmReturnCash next;
        openOnReceipt(next);
        offered.clear();
        next.flexMSEntry->setCurrentCell(0, acol::Code);
        pickRowOnOpen(&offered, 1);
        QTest::keyClick(next.txtEntry, Qt::Key_Return);
        QCOMPARE(offered, QStringList{then});
        typeQuantity(next, rest);
        QCOMPARE(next.lblTotal->text(), restRefund + ' ');
        next.cmdSave->click();
        QCOMPARE(f.scalar("SELECT GROUP_CONCAT(LineNo || ':' || Quantity || ':' || printf('%.2f', Amount)) FROM "
                          "(SELECT * FROM BILLING..tbCashCreditAdvise ORDER BY LineNo)")
                     .toString(),
                 QString("41:3.0:18.00,42:2.0:12.00"));

        // Nothing is left of either row.
        frmReturnCash last;
        openOnReceipt(last);
        offered.clear();
        last.flexMSEntry->setCurrentCell(0, acol::Code);
        pickRowOnOpen(&offered, 0);
        QTest::keyClick(last.txtEntry, Qt::Key_Return);
        QCOMPARE(offered, QStringList{});
    }

    // An advice of the previous version named its grid row, here the key of the receipt's first row of the
    // item: its 5 go on the item's rows in order, each up to what it sold, and only 3 are left to return.
    void anAdviceOfThePreviousVersionTakesNoRowBeyondWhatItSold() {
        test::CashFixture f;
        f.exec(
            "INSERT INTO BILLING..tbCashAssessment (AssessmentID, RefNum, Name, ItemID, RevenueID, Quantity, Amount, "
            "UnitPrice, Discount, VatAmount, ORNumber) VALUES "
            "(1, 'PH000001', 'SANTOS, ANA', '100001', 'PH', 2, 12, 6, 0, 0, 'OR-77'), "
            "(2, 'PH000001', 'SANTOS, ANA', '100001', 'PH', 6, 36, 6, 0, 0, 'OR-77')");
        f.exec(
            "INSERT INTO BILLING..tbCashCreditAdvise (AdviseNo, ORNumber, ItemID, Quantity, Amount, LineNo, "
            "RecordStatus) VALUES ('PH7', 'OR-77', '100001', 5, 30, 1, 'P')");
        frmReturnCash w;
        openOnReceipt(w);
        QStringList offered;
        w.flexMSEntry->setCurrentCell(0, acol::Code);
        pickRowOnOpen(&offered, 1);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QCOMPARE(offered, QStringList{"100001 3"});
        typeQuantity(w, "4");
        QCOMPARE(Prompt::shownTexts().last(), QString("Qty returned should be less than or equal to 3"));
        typeQuantity(w, "3");
        QCOMPARE(w.lblTotal->text(), QString("18.00 "));
        w.cmdSave->click();
        QCOMPARE(f.scalar("SELECT SUM(Quantity) FROM BILLING..tbCashCreditAdvise").toDouble(), 8.0);

        frmReturnCash next;
        openOnReceipt(next);
        offered.clear();
        next.flexMSEntry->setCurrentCell(0, acol::Code);
        pickRowOnOpen(&offered, 0);
        QTest::keyClick(next.txtEntry, Qt::Key_Return);
        QCOMPARE(offered, QStringList{});
    }

    // Two workstations each return a different row of the same item: both are saved.
    void twoWorkstationsReturnTwoRowsOfOneItem() {
        test::CashFixture f;
        oneItemOnTwoRows(f);
        QStringList offered;
        frmReturnCash here;
        openOnReceipt(here);
        here.flexMSEntry->setCurrentCell(0, acol::Code);
        pickRowOnOpen(&offered, 1);
        QTest::keyClick(here.txtEntry, Qt::Key_Return);
        typeQuantity(here, "3");
        {
            frmReturnCash other;
            openOnReceipt(other);
            other.flexMSEntry->setCurrentCell(0, acol::Code);
            pickRowOnOpen(&offered, 2);
            QTest::keyClick(other.txtEntry, Qt::Key_Return);
            typeQuantity(other, "1");
            other.cmdSave->click();
        }
        Prompt::reset();
        QApplication::setActiveWindow(&here);
        here.cmdSave->click();
        QVERIFY2(test::shownTexts().isEmpty(), qPrintable(test::shownTexts().join('|')));
        QCOMPARE(f.scalar("SELECT GROUP_CONCAT(LineNo || ':' || Quantity) FROM "
                          "(SELECT * FROM BILLING..tbCashCreditAdvise ORDER BY LineNo)")
                     .toString(),
                 QString("41:3.0,42:1.0"));
    }

    // A row sold with a fraction comes back in the fraction that is left, never more than was sold.
    void aFractionalRowComesBackInItsFraction() {
        test::CashFixture f;
        f.exec(
            "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, UnitPrice, "
            "Discount, VatAmount, ORNumber) VALUES ('PH000001', 'SANTOS, ANA', '100001', 'PH', 3.5, 35, 10, 0, 0, "
            "'OR-77')");
        frmReturnCash w;
        openOnReceipt(w);
        pickItem(w, 1, "100001");
        QCOMPARE(w.flexMSEntry->TextMatrix(1, acol::QtyIssued), QString("3.5"));
        typeQuantity(w, "4");
        QCOMPARE(test::shownTexts().last(), QString("Qty returned should be less than or equal to 3.5"));
        typeQuantity(w, "3");
        QCOMPARE(w.lblTotal->text(), QString("30.00 "));
        w.cmdSave->click();

        frmReturnCash rest;
        openOnReceipt(rest);
        pickItem(rest, 1, "100001");
        typeQuantity(rest, "0.5");
        QCOMPARE(rest.lblTotal->text(), QString("5.00 "));
        rest.cmdSave->click();
        QCOMPARE(f.scalar("SELECT SUM(Quantity) FROM BILLING..tbCashCreditAdvise").toDouble(), 3.5);
        QCOMPARE(f.scalar("SELECT printf('%.2f', SUM(Amount)) FROM BILLING..tbCashCreditAdvise").toString(),
                 QString("35.00"));
    }

    // The picker offers each sold line with what is left of it, and no line given back in full.
    void thePickerOffersOnlyWhatIsLeft_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("offered");  // code and balance of each row
        QTest::newRow("nothing returned") << "" << QStringList{"100001 5", "100002 2"};
        QTest::newRow("part refunded") << "advice 100001 2" << QStringList{"100001 3", "100002 2"};
        QTest::newRow("one refunded in full") << "advice 100002 2" << QStringList{"100001 5"};
        QTest::newRow("replaced") << "replacement" << QStringList{};
    }
    void thePickerOffersOnlyWhatIsLeft() {
        QFETCH(QString, before);
        QFETCH(QStringList, offered);
        test::CashFixture f;
        paidReceipt(f);
        const QStringList advice = before.split(' ');
        if (advice.first() == "advice")
            f.exec(
                "INSERT INTO BILLING..tbCashCreditAdvise (ORNumber, ItemID, Quantity, RecordStatus) "
                "VALUES ('OR-77', ?, ?, 'P')",
                {advice.at(1), advice.at(2).toDouble()});
        if (before == "replacement") replaceReceipt();
        frmReturnCash w;
        openOnReceipt(w);
        QStringList rows;
        QString total;
        Prompt::queueDialog([&](QDialog* d) {
            auto* picker = static_cast<frmPostedOR*>(d);
            const FlexGrid& g = *picker->flexORDetails;
            for (int r = 1; r < g.Rows(); ++r)
                if (!g.TextMatrix(r, 2).isEmpty()) rows << g.TextMatrix(r, 2) + ' ' + g.TextMatrix(r, 6);
            total = picker->lblTotal->text();
            picker->cmdCancel->click();
        });
        w.flexMSEntry->setCurrentCell(0, acol::Code);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QCOMPARE(rows, offered);
        // The total is the receipt's.
        QCOMPARE(total, QString("35.00 "));
        QVERIFY(w.lines->line(1).isBlank());
    }

    // A line another workstation gave back while the picker was open is not taken.
    void aLineGivenBackMeanwhileIsNotTaken() {
        test::CashFixture f;
        paidReceipt(f);
        frmReturnCash w;
        openOnReceipt(w);
        Prompt::queueDialog([&f](QDialog* d) {
            auto* picker = static_cast<frmPostedOR*>(d);
            QCOMPARE(picker->flexORDetails->TextMatrix(2, 2), QString("100002"));
            f.exec(
                "INSERT INTO BILLING..tbCashCreditAdvise (ORNumber, ItemID, Quantity, RecordStatus) "
                "VALUES ('OR-77', '100002', 2, 'P')");
            picker->flexORDetails->setRow(2);
            picker->cmdSelect->click();
            QCOMPARE(Prompt::shownTexts().last(), QString("All quantities have been returned!"));
            QVERIFY(!picker->taken());
            picker->cmdCancel->click();
        });
        w.flexMSEntry->setCurrentCell(0, acol::Code);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QVERIFY(w.lines->line(1).isBlank());
    }

    // Esc leads to Close: the window stays open with its lines, the box with what was typed.
    void escapeGivesTheFocusToClose() {
        test::CashFixture f;
        paidReceipt(f);
        frmReturnCash w;
        openOnReceipt(w);
        enterLine(w, 1, "100001", "2");
        pickItem(w, 2, "100002");
        QTest::keyClicks(w.txtEntry, "1");
        test::escapeLeadsToClose(w.txtEntry, w.cmdClose);
        QCOMPARE(w.txtEntry->text(), QString("1"));
        // On the grid, and on any other control, Esc does the same.
        test::escapeLeadsToClose(w.flexMSEntry, w.cmdClose);
        test::escapeLeadsToClose(w.cmdSave, w.cmdClose);
        QCOMPARE(w.lines->line(1).issuedQuantity(), 2.0);
        QCOMPARE(w.lines->line(2).itemCode, QString("100002"));
        QCOMPARE(w.lblTotal->text(), QString("10.00 "));
        // Close itself drops the lines, as chosen.
        QTest::keyClick(w.cmdClose, Qt::Key_Space);
        QVERIFY(!w.isVisible());
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise"), 0);
    }
};

TABLORA_TEST(CreditAdviceWindow)
#include "tst_CreditAdviceWindow.moc"
