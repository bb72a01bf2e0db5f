/*
 * Checks how an entry line reacts to a new quantity, dosage, item or price, and above all what
 * happens when the quantity exceeds the stock. Tests build a line with stocked(), queue the answer
 * a dialog is to get, run a LineStep or resolveOverStock(), then compare the returned StockAnswer
 * with what reached the line. The outcome depends on the StockWindow and on the globals
 * gAllowZeroOnHand and gClientCode, so a test that relies on them sets them first. Answers must be
 * queued before the step runs, because the dialog opens inside that call.
 */
#include "app/LinePricing.h"
#include "app/mdlMain.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLine.h"
#include "shared/entry/LineStep.h"
#include "shared/frmOverQty.h"
#include "shared/frmOverStock.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

// Both enums travel through test columns, which need them known as meta types.
Q_DECLARE_METATYPE(tablora::StockWindow)
Q_DECLARE_METATYPE(tablora::StockAnswer)

namespace {

// Shared by the windows whose refusal uses exactly these words. The cash entry ends in "stock on
// hand" and so spells out its own text.
const QString kPrescription = QStringLiteral(
    "Stock is not available to fill Prescription. Please enter quantity not greater than the stock onhand.");

// Writes the two result fields directly instead of clicking, so a test can log any text it likes.
// The cast requires that the next dialog to open is a frmOverStock. Values are captured by copy
// because the lambda runs after this function has returned.
void answerOverStock(const QString& choice, const QString& log) {
    Prompt::queueDialog([choice, log](QDialog* d) {
        auto* question = static_cast<frmOverStock*>(d);
        question->Choice = choice;
        question->LogChoice = log;
        d->accept();
    });
}

// Leaves issued and amount unset: the line has an item but no committed quantity until a test
// gives it one.
EntryLine stocked(const QString& code, double stock, double price) {
    EntryLine line;
    line.itemCode = code;
    line.description = code;
    line.stock = stock;
    line.unitPrice = price;
    return line;
}

// The window's own pricing, as the step is handed it: quantity times the unit price.
LineStep stepOf(StockWindow window, const TakeSubstitute& substitute = {}) {
    // When no substitute function is handed in, the step gets one that returns false, meaning none
    // was taken. The price function treats a missing unit price as 0, so such a line gets a zero
    // amount.
    LineStep step;
    step.window = window;
    step.substitute = substitute ? substitute : [](EntryLine&) { return false; };
    step.price = [](EntryLine& line, double q) { line.amount = Currency::fromDouble(line.unitPrice.value_or(0) * q); };
    return step;
}

// Listed by hand, so a window added to the enum is covered by the loop below only once it is added
// here too.
const QList<StockWindow> kAllWindows = {StockWindow::EntryCash, StockWindow::CashReplace, StockWindow::CashEntry,
                                        StockWindow::Employee,  StockWindow::Manual,      StockWindow::CompanyMarkup,
                                        StockWindow::UnitDose,  StockWindow::Request,     StockWindow::TakeHome};

}  // namespace

// The one over-stock step and line step every entry window goes through, row by row of its rule.
class LineStepRules : public QObject {
    Q_OBJECT
private slots:
    // Runs before every data row as well as every plain test, so that texts recorded by one row
    // are not counted in the next.
    void init() { Prompt::reset(); }

    // "allow zero on hand": which windows refuse a quantity over the stock, and in which words.
    void zeroOnHandRefusesWhereTheRuleSays_data() {
        QTest::addColumn<StockWindow>("window");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("refusal");  // empty: the question is asked instead
        // Nine windows under two client codes make 18 rows. Cash entry, manual and request refuse
        // for both codes; employee, company and take-home refuse for QVX only; cash sale,
        // replacement and unit dose ask the question for both.
        for (const QString& client : {QString("ZOB"), QString("QVX")}) {
            const QByteArray at = client.toLatin1();
            QTest::newRow("cash sale " + at) << StockWindow::EntryCash << client << QString();
            QTest::newRow("replacement " + at) << StockWindow::CashReplace << client << QString();
            QTest::newRow("cash entry " + at)
                << StockWindow::CashEntry << client
                << QString(
                       "Stock is not available to fill Prescription. Please enter quantity not greater than the "
                       "stock on hand.");
            QTest::newRow("employee " + at)
                << StockWindow::Employee << client << (client == "QVX" ? kPrescription : QString());
            QTest::newRow("manual " + at) << StockWindow::Manual << client << kPrescription;
            QTest::newRow("company " + at)
                << StockWindow::CompanyMarkup << client << (client == "QVX" ? kPrescription : QString());
            QTest::newRow("unit dose " + at) << StockWindow::UnitDose << client << QString();
            QTest::newRow("request " + at) << StockWindow::Request << client << kPrescription;
            QTest::newRow("take-home " + at)
                << StockWindow::TakeHome << client
                << (client == "QVX" ? QString("Stock is not available to fill  . Please enter quantity not greater "
                                              "than the stock onhand.")
                                    : QString());
        }
    }
    void zeroOnHandRefusesWhereTheRuleSays() {
        QFETCH(StockWindow, window);
        QFETCH(QString, client);
        QFETCH(QString, refusal);
        test::Fixture f;
        // This switch brings the refusals into force. With it false the manual window asks
        // instead, as theAnswerIsAValue shows.
        gAllowZeroOnHand = true;
        gClientCode = client;
        // The save's re-check of the on-hand under its lock follows the same rule.
        QCOMPARE(forbidsBelowZero(window), !refusal.isEmpty());
        // The line holds 2 pieces for 20 and has 3 in stock, so the new quantity of 5 is too much.
        // Proceeding gives 5 x 10 = 50; a refusal must leave 2 and 20 standing.
        EntryLine line = stocked("1001", 3, 10);
        line.issued = 2;
        line.amount = Currency::fromDouble(20);
        if (refusal.isEmpty()) answerOverStock("1", "Proceed With Transaction");
        const StockAnswer answer = stepOf(window).quantityChanged(line, 5);
        if (refusal.isEmpty()) {
            QCOMPARE(answer, StockAnswer::Proceed);
            // A dialog is recorded by its name and a message by its text, so this one list tells a
            // question from a refusal and also proves nothing else was shown.
            QCOMPARE(Prompt::shownTexts(), QStringList{"frmOverStock"});
            QCOMPARE(line.issuedQuantity(), 5.0);
            QCOMPARE(line.amountValue().toDouble(), 50.0);
        } else {
            QCOMPARE(answer, StockAnswer::Refused);
            QCOMPARE(Prompt::shownTexts(), QStringList{refusal});
            // Nothing of the refused quantity reaches the line.
            QCOMPARE(line.issuedQuantity(), 2.0);
            QCOMPARE(line.amountValue().toDouble(), 20.0);
        }
    }

    // Each answer to the question comes back as a value, the choice kept where the window logs it.
    void theAnswerIsAValue_data() {
        // The last column is what the line must hold afterwards. Empty means the window keeps no
        // choice, even though the dialog delivered one.
        QTest::addColumn<StockWindow>("window");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<StockAnswer>("answer");
        QTest::addColumn<QString>("logged");
        QTest::newRow("manual proceed") << StockWindow::Manual << "1" << StockAnswer::Proceed << "Proceed";
        QTest::newRow("manual cancel") << StockWindow::Manual << "X" << StockAnswer::Cancelled << "Cancel";
        QTest::newRow("request proceed") << StockWindow::Request << "1" << StockAnswer::Proceed << "Proceed";
        QTest::newRow("cash sale proceed: nothing logged")
            << StockWindow::EntryCash << "1" << StockAnswer::Proceed << "";
        QTest::newRow("unit dose cancel") << StockWindow::UnitDose << "X" << StockAnswer::Cancelled << "";
        // The cash sale goes on with its own item when no substitute is taken; the others stop.
        QTest::newRow("cash sale, no substitute") << StockWindow::EntryCash << "2" << StockAnswer::Proceed << "";
        QTest::newRow("manual, no substitute") << StockWindow::Manual << "2" << StockAnswer::Cancelled << "Find";
    }
    void theAnswerIsAValue() {
        QFETCH(StockWindow, window);
        QFETCH(QString, choice);
        QFETCH(StockAnswer, answer);
        QFETCH(QString, logged);
        test::Fixture f;
        gAllowZeroOnHand = false;
        EntryLine line = stocked("1001", 3, 10);
        // An old choice is planted so that rows expecting an empty text prove it was cleared, not
        // merely never written.
        line.overStockChoice = "Proceed With Transaction";
        answerOverStock(choice, choice == "1" ? "Proceed" : choice == "2" ? "Find" : "Cancel");
        // Calls the question directly, without a LineStep around it, so only the answer and the
        // kept choice are under test. The substitute function returns false, which matters only
        // for choice "2".
        QCOMPARE(resolveOverStock(nullptr, overStockRule(window), line, 5, [](EntryLine&) { return false; }), answer);
        QCOMPARE(line.overStockChoice, logged);
    }

    void enoughStockAsksNothingAndDropsAnEarlierChoice() {
        test::Fixture f;
        for (StockWindow window : kAllWindows) {
            // Stock and quantity are both 5: an exact match is enough, and only a larger quantity
            // leads to a question.
            EntryLine line = stocked("1001", 5, 10);
            line.overStockChoice = "Proceed With Transaction";
            QCOMPARE(stepOf(window).quantityChanged(line, 5), StockAnswer::Enough);
            QCOMPARE(line.overStockChoice, QString());
            QCOMPARE(line.amountValue().toDouble(), 50.0);
        }
        QVERIFY(Prompt::shownTexts().isEmpty());
    }

    // Where the rule says so, the substitute's own stock is compared in turn.
    void aSubstituteIsCheckedWhereTheRuleSays_data() {
        QTest::addColumn<StockWindow>("window");
        // Both kinds of window get a substitute with only 2 in stock for a quantity of 5. Two
        // questions mean its stock was compared as well; one means it was accepted without a
        // second look.
        QTest::addColumn<int>("questions");
        QTest::newRow("request") << StockWindow::Request << 2;
        QTest::newRow("company") << StockWindow::CompanyMarkup << 2;
        QTest::newRow("manual") << StockWindow::Manual << 1;
        QTest::newRow("unit dose") << StockWindow::UnitDose << 1;
    }
    void aSubstituteIsCheckedWhereTheRuleSays() {
        QFETCH(StockWindow, window);
        QFETCH(int, questions);
        test::Fixture f;
        answerOverStock("2", "Find Substitute Drug");
        // Answers are used in the order they were queued: first take the substitute, then proceed
        // with it despite its stock.
        if (questions == 2) answerOverStock("1", "Proceed With Transaction");
        EntryLine line = stocked("1001", 3, 10);
        const StockAnswer answer = stepOf(window, [](EntryLine& l) {
                                       // Replaces the whole line, including any quantity on it.
                                       // The 5 must therefore be written after the exchange, and
                                       // the amount of 5 x 7 = 35 proves the new item's price was
                                       // used.
                                       l = stocked("1003", 2, 7);
                                       return true;
                                   }).quantityChanged(line, 5);
        QCOMPARE(answer, questions == 2 ? StockAnswer::Proceed : StockAnswer::Substituted);
        QCOMPARE(Prompt::shownTexts().size(), questions);
        QCOMPARE(line.itemCode, QString("1003"));
        QCOMPARE(line.issuedQuantity(), 5.0);
        QCOMPARE(line.amountValue().toDouble(), 35.0);
    }

    // The employee's substitute takes its quantity afresh.
    void theEmployeeSubstituteStartsWithoutAQuantity() {
        test::Fixture f;
        answerOverStock("2", "Find Substitute Drug");
        EntryLine line = stocked("1001", 3, 10);
        const StockAnswer answer = stepOf(StockWindow::Employee, [](EntryLine& l) {
                                       // The same substitute as in the test above, but here the
                                       // entered 5 is not carried over to it.
                                       l = stocked("1003", 2, 7);
                                       return true;
                                   }).quantityChanged(line, 5);
        QCOMPARE(answer, StockAnswer::Substituted);
        QCOMPARE(line.itemCode, QString("1003"));
        // The quantity must be unset, not 0, so the line reads as one whose quantity is still to
        // be entered.
        QVERIFY(!line.issued);
        QCOMPARE(line.amountValue().toDouble(), 0.0);
    }

    // A dosage writes its frequency as the quantity and the amount follows; refused, nothing changes.
    void aDosageRepricesOrLeavesTheLine() {
        test::Fixture f;
        EntryLine line = stocked("1001", 50, 10);
        line.issued = 2;
        line.amount = Currency::fromDouble(20);
        const LineStep step = stepOf(StockWindow::Manual);
        // The result is the returned line: a frequency of 3 replaces the quantity 2, and 3 x 10 =
        // 30 replaces the amount 20.
        EntryLine changed = step.dosageChosen(line, 3);
        QCOMPARE(changed.issuedQuantity(), 3.0);
        QCOMPARE(changed.amountValue().toDouble(), 30.0);
        // A large quantity the pharmacist does not confirm leaves quantity and amount as they were.
        Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        // 200 stays below the stock of 500, so the over-stock question cannot interfere; the
        // quantity question is the only one expected. Escape answers it with no.
        EntryLine refused = step.dosageChosen(stocked("1001", 500, 10), 200);
        // Unset before and unset after: a refused dosage must not leave a 0 behind.
        QCOMPARE(refused.issued, std::optional<double>());
        QVERIFY(refused.amountValue() == Currency());
        QCOMPARE(Prompt::shownTexts(), QStringList{"frmOverQty"});
    }

    // Another item on a line with a committed quantity is checked against its own stock.
    void anotherItemIsCheckedAgain() {
        test::Fixture f;
        gAllowZeroOnHand = true;
        // The line now carries an item with 2 in stock while the quantity of 5 is still the one
        // committed before the exchange.
        EntryLine line = stocked("1003", 2, 10);
        line.issued = 5;
        line.overStockChoice = "Proceed With Transaction";
        QCOMPARE(stepOf(StockWindow::Manual).itemChanged(line), StockAnswer::Refused);
        QCOMPARE(Prompt::shownTexts(), QStringList{kPrescription});
        // With the switch off, the same line and window lead to the question instead of the
        // refusal.
        gAllowZeroOnHand = false;
        Prompt::reset();
        answerOverStock("1", "Proceed With Transaction");
        QCOMPARE(stepOf(StockWindow::Manual).itemChanged(line), StockAnswer::Proceed);
        QCOMPARE(line.overStockChoice, QString("Proceed With Transaction"));
        // No amount was set on this line, so 5 x 10 = 50 shows that proceeding also prices the new
        // item.
        QCOMPARE(line.amountValue().toDouble(), 50.0);
        // Without a quantity, another item starts without a choice and nothing is asked.
        EntryLine fresh = stocked("1003", 2, 10);
        fresh.overStockChoice = "Proceed With Transaction";
        // The stock of 2 is never compared with anything here, because there is no quantity to
        // compare it with.
        QCOMPARE(stepOf(StockWindow::Request).itemChanged(fresh), StockAnswer::Enough);
        QCOMPARE(fresh.overStockChoice, QString());
    }

    // A discounted line keeps its discount on a new amount.
    void aNewAmountKeepsTheDiscount() {
        EntryLine line = stocked("1001", 10, 25);
        line.issued = 4;
        line.discounted = true;
        // 120 less 20 percent is 96. The 120 is the amount handed in, not quantity times price,
        // which would be 4 x 25 = 100.
        putAmount(line, Currency::fromDouble(120), 20);
        QCOMPARE(line.amountValue().toDouble(), 96.0);
        // Switching the discount off brings back the full 120, so the undiscounted amount must be
        // recoverable from the line.
        switchDiscount(line, 20);
        QCOMPARE(line.amountValue().toDouble(), 120.0);
        LinePrice price;
        price.unitPrice = 12;
        price.amount = Currency::fromDouble(48);
        // The discount is off by now, so the price's 48 goes in as it is, along with the new unit
        // price.
        putPrice(line, price, 20);
        QCOMPARE(line.unitPrice, std::optional<double>(12));
        QCOMPARE(line.amountValue().toDouble(), 48.0);
        QVERIFY(!line.discounted);
    }
};

TABLORA_TEST(LineStepRules)
#include "tst_LineStepRules.moc"
