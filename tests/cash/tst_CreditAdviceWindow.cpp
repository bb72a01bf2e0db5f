#include "CashFixture.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "cash/frmPostedOR.h"
#include "cash/frmReturnCash.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "reports/Report.h"
#include "reports/ReportService.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace tablora;

namespace {

// A paid receipt: 5 of 100001 at 6.00 (discount 5.00 on the five), 2 of 100002 at 5.00.
void paidReceipt(test::Fixture& f) {
    f.exec("INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, UnitPrice, "
           "Discount, VatAmount, ORNumber) VALUES "
           "('PH000001', 'SANTOS, ANA', '100001', 'PH', 5, 30, 6, 5, 0, 'OR-77'), "
           "('PH000001', 'SANTOS, ANA', '100002', 'PH', 2, 10, 5, 0, 0, 'OR-77')");
}

// Picks the receipt line of the item in the picker.
void pickOnOpen(const QString& item) {
    Prompt::queueDialog([item](QDialog* d) {
        auto* picker = static_cast<frmPostedOR*>(d);
        for (int r = 1; r < picker->flexORDetails->Rows(); ++r)
            if (picker->flexORDetails->TextMatrix(r, 2) == item) picker->flexORDetails->setRow(r);
        picker->cmdSelect->click();
    });
}

void lookUp(frmReturnCash& w, const QString& orNumber) {
    w.txtORNumber->setText(orNumber);
    w.cmdORNumber->click();
}

void enterLine(frmReturnCash& w, int row, const QString& item, const QString& quantity) {
    w.flexMSEntry->setRow(row);
    w.flexMSEntry->setCol(1);
    pickOnOpen(item);
    w.cmdEntry_Click();
    w.txtEntry->setText(quantity);
    w.txtEntry_Return();
}

}  // namespace

// The credit advice window as the pharmacist uses it: receipt, picked lines, quantities, save and slip.
class CreditAdviceWindow : public QObject {
    Q_OBJECT
private slots:
    void init() {
        test::useSourceReports();
        frmReturnCash::strAdviseNo.clear();
    }

    void printSaveWritesTheAdviceAndPrintsItsSlip() {
        test::CashFixture f;
        paidReceipt(f);
        f.exec("INSERT INTO BILLING..tbCashCreditAdvise (ORNumber, ItemID, Quantity, RecordStatus, AdviseNo) "
               "VALUES ('OR-77', '100001', 2, 'P', 'PH3')");
        f.exec("DELETE FROM BILLING..tbAssessmentNum");
        f.exec("INSERT INTO BILLING..tbAssessmentNum (CMAdviseNum, CMNumber) VALUES (41, 0)");
        frmReturnCash w;
        QVERIFY(w.cmdReprint->isHidden());
        lookUp(w, "OR-77");
        QCOMPARE(w.lblPayee->text(), QString("SANTOS, ANA"));
        QVERIFY(!w.txtORNumber->isEnabled());
        enterLine(w, 1, "100001", "4");
        QCOMPARE(Prompt::shownTexts().last(), QString("Qty returned should be less than or equal to 3"));
        QCOMPARE(w.lines()[0].quantity, 0);
        QVERIFY(!w.cmdSave->isEnabled());
        w.txtEntry->setText("2");
        w.txtEntry_Return();
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 7), QString("12.00"));
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 10), QString("2.00"));
        QCOMPARE(w.lblTotal->text(), QString("12.00 "));
        QVERIFY(w.cmdPrintSave->isEnabled());
        QString slip;
        Prompt::queueDialog([&](QDialog*) { slip = gCurrentReport->document().text(); });
        w.cmdPrintSave->click();
        QCOMPARE(frmReturnCash::strAdviseNo, QString("PH41"));
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise", "AdviseNo = 'PH41' AND ItemID = '100001' AND Quantity = 2 "
                                                        "AND Amount = 12 AND Discount = 2 AND Payee = 'SANTOS, ANA'"),
                 1);
        QVERIFY2(slip.contains("100001"), qPrintable(slip));
        QVERIFY(slip.contains(QRegularExpression("TOTAL\\s+12.00")));
        QVERIFY(w.txtORNumber->text().isEmpty() && w.txtORNumber->isEnabled());
        QVERIFY(!w.cmdReprint->isHidden());
        QString again;
        Prompt::queueDialog([&](QDialog*) { again = gCurrentReport->document().text(); });
        w.cmdReprint->click();
        QVERIFY2(again.contains("100001"), qPrintable(again));
    }

    void repickingAnItemClearsTheOldReturn() {
        test::CashFixture f;
        paidReceipt(f);
        frmReturnCash w;
        lookUp(w, "OR-77");
        enterLine(w, 1, "100001", "3");
        QCOMPARE(w.lblTotal->text(), QString("18.00 "));
        w.flexMSEntry->setCol(1);
        w.flexMSEntry->setRow(1);
        pickOnOpen("100002");
        w.cmdEntry_Click();
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 1), QString("100002"));
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 4), QString());
        QCOMPARE(w.flexMSEntry->TextMatrix(1, 7), QString());
        QCOMPARE(w.lblTotal->text(), QString("0.00 "));
        QVERIFY(!w.cmdSave->isEnabled());
    }

    void aQuantityScrolledAwayIsDropped() {
        test::CashFixture f;
        paidReceipt(f);
        frmReturnCash w;
        w.show();
        lookUp(w, "OR-77");
        w.flexMSEntry->setRow(1);
        w.flexMSEntry->setCol(1);
        pickOnOpen("100001");
        w.cmdEntry_Click();
        w.flexMSEntry->setCol(4);
        QTest::keyClick(w.flexMSEntry, Qt::Key_2);
        QVERIFY(w.txtEntry->isVisible());
        QCOMPARE(w.txtEntry->text(), QString("2"));
        w.flexMSEntry->verticalScrollBar()->setValue(w.flexMSEntry->verticalScrollBar()->maximum());
        QVERIFY(!w.txtEntry->isVisible());
        QCOMPARE(w.lines()[0].quantity, 0);
        QVERIFY(!w.cmdSave->isEnabled());
    }

    void refusals() {
        test::CashFixture f;
        paidReceipt(f);
        frmReturnCash w;
        lookUp(w, "OR-99");
        QCOMPARE(Prompt::shownTexts().last(), QString("Please Enter Valid OR Number."));
        lookUp(w, "OR-77");
        enterLine(w, 1, "100001", "1");
        enterLine(w, 2, "100001", "1");
        QCOMPARE(Prompt::shownTexts().last(), QString("Item is already on the list!"));
        w.flexMSEntry->setRow(3);
        w.flexMSEntry->setCol(1);
        pickOnOpen("100002");
        w.cmdEntry_Click();
        QVERIFY(!w.SaveCM());
        QCOMPARE(Prompt::shownTexts().last(), QString("You have incomplete entry in line #  3"));
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise"), 0);
        w.txtEntry->setText("1.5");
        w.txtEntry_Return();
        QCOMPARE(Prompt::shownTexts().last(), QString("Invalid quantity because of the decimal."));
        w.txtEntry->setText("0");
        w.txtEntry_Return();
        QCOMPARE(Prompt::shownTexts().last(), QString("Quantity is invalid."));
        w.cmdPrintSave_Click();
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise"), 0);
        QCOMPARE(w.lines()[2].item.itemId, QString("100002"));
    }

    void aRefusedAccessCodeWritesNothingAndKeepsTheLines() {
        test::CashFixture f;
        paidReceipt(f);
        frmReturnCash w;
        lookUp(w, "OR-77");
        enterLine(w, 1, "100001", "1");
        gHasValidation = true;
        Prompt::queueDialog([](QDialog*) {});  // the access code dialog left without a code
        w.cmdSave->click();
        gHasValidation = false;
        QCOMPARE(Prompt::shownTexts().last(), QString("Invalid Password."));
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise"), 0);
        QCOMPARE(w.lines()[0].quantity, 1);
        QVERIFY(w.cmdReprint->isHidden());
    }

    void fullyReturnedLineCannotBeTaken() {
        test::CashFixture f;
        paidReceipt(f);
        f.exec("INSERT INTO BILLING..tbCashCreditAdvise (ORNumber, ItemID, Quantity, RecordStatus) "
               "VALUES ('OR-77', '100002', 2, 'P')");
        frmPostedOR picker("OR-77");
        picker.flexORDetails->setRow(2);
        picker.cmdSelect->click();
        QCOMPARE(Prompt::shownTexts().last(), QString("All quantities have been returned!"));
        QVERIFY(picker.result.itemId.isEmpty());
        QCOMPARE(picker.lblTotal->text(), QString("40.00 "));
    }
};

TABLORA_TEST(CreditAdviceWindow)
#include "tst_CreditAdviceWindow.moc"
