/*
 * Checks how paid cash items are returned, from a typed quantity to the saved advice and the list
 * that shows it. The tests that use the database each build their own CashFixture, seed receipts
 * and counters through SQL, call the cash functions and read the tables back. Tests of the entry
 * lines work in memory on lines built by the helpers below. The key of the receipt row ties the
 * parts together: it enters a line as its source row, travels in the advice line and is stored as
 * LineNo.
 */
#include "CashFixture.h"
#include "app/StockCardWriter.h"
#include "app/clsPharmaSwitches.h"
#include "cash/ReceiptLeft.h"
#include "cash/creditadvice/CreditAdvice.h"
#include "cash/creditadvice/CreditAdviceLines.h"
#include "cash/creditadvice/frmUnpostedCreditAdvise.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "support/ShownWhole.h"
#include "support/TestRegistry.h"

#include <QMap>
#include <QTest>

using namespace tablora;

// Lets EntryLine be a column of a data table (addColumn and QFETCH store it in a QVariant). The
// macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(tablora::EntryLine)

namespace {

// The unit price is worked out from the other two: 2 for 10 gives 5. A quantity of 0 gives a price
// of 0, so a blank line can be built without dividing by zero.
CreditAdviceLine line(const QString& item, double quantity, double amount, qint64 receiptRow) {
    CreditAdviceLine l;
    l.orNumber = QStringLiteral("OR-77");
    l.itemId = item;
    l.unitPrice = quantity > 0 ? amount / quantity : 0;
    l.quantity = quantity;
    l.amount = amount;
    l.receiptRow = receiptRow;
    return l;
}

// O.R. 77's rows the advices take from: 2 of 100001 (row 11) and 1 of 100002 (row 13).
void paidOR77(test::Fixture& f) {
    f.exec(
        "INSERT INTO BILLING..tbCashAssessment (AssessmentID, ItemID, RevenueID, Quantity, Amount, ORNumber) "
        "VALUES (11, '100001', 'PH', 2, 10, 'OR-77'), (13, '100002', 'PH', 1, 10, 'OR-77')");
}

// Sold, already returned, unit price and the sale line's discount and VAT; the customer paid the price less
// the discount.
EntryLine sold(double quantity, double returned, double price, double discount, double vat) {
    // The amount passed on is what was paid: 5 at 6 with a discount of 5 gives 25. Returned
    // quantity and unit price are set afterwards because receiptLine is not given them.
    EntryLine l = receiptLine("OR-77", "100001", quantity, quantity * price - discount, discount, vat);
    l.returnedBefore = returned;
    l.unitPrice = price;
    return l;
}

// Replaces whatever counter row is there, so that the tests read one known row. Both values are
// the next number to hand out, not the last one used.
void counters(test::Fixture& f, int advise, int memo) {
    f.exec("DELETE FROM BILLING..tbAssessmentNum");
    f.exec(
        "INSERT INTO BILLING..tbAssessmentNum (assessmentnum, PreNumberAssessment, CMAdviseNum, CMNumber) "
        "VALUES (0, 0, ?, ?)",
        {advise, memo});
}

}  // namespace

// Returns of paid cash items: one advice per save, its lines, and the stock card with switch "23".
class CreditAdvice : public QObject {
    Q_OBJECT
private slots:
    void adviceNumbersLinesAndStockCard_data() {
        QTest::addColumn<bool>("stockCard");
        QTest::newRow("switch 23 on") << true;
        QTest::newRow("switch 23 off") << false;
    }

    void adviceNumbersLinesAndStockCard() {
        QFETCH(bool, stockCard);
        test::CashFixture f;
        // The switch row has to be in the table before LoadSwitches reads it.
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('23', ?)", {stockCard ? 1 : 0});
        LoadSwitches();
        counters(f, 41, 7);
        paidOR77(f);
        gLocationID = "20";
        // The blank line in the middle must leave no trace: two advice rows are expected from
        // three lines, and no memo number is spent on it.
        const QString no = SaveCreditAdvice(
            "SANTOS, ANA", "1002", {line("100001", 2, 10, 11), line(QString(), 0, 0, 0), line("100002", 1, 10, 13)});
        QCOMPARE(no, QString("PH41"));
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise",
                         "AdviseNo = 'PH41' AND ORNumber = 'OR-77' AND Payee = 'SANTOS, ANA' "
                         "AND userid = '1002' AND IFNULL(RecordStatus, '') = ''"),
                 2);
        // LineNo holds the keys of the receipt's rows, 11 and 13, not the positions 1 and 3 in the
        // list passed in.
        QCOMPARE(f.scalar("SELECT GROUP_CONCAT(LineNo) FROM BILLING..tbCashCreditAdvise").toString(), QString("11,13"));
        QCOMPARE(f.scalar("SELECT CMAdviseNum FROM BILLING..tbAssessmentNum").toInt(), 42);
        // Each line on the stock card takes a memo number of its own: starting at 7, the two items
        // get CM7 and CM8 and the counter ends at 9. With the switch off no number is used.
        QCOMPARE(f.scalar("SELECT CMNumber FROM BILLING..tbAssessmentNum").toInt(), stockCard ? 9 : 7);
        QCOMPARE(f.count("tbInvStockCard", "RefNum = 'OR-77'"), stockCard ? 2 : 0);
        if (stockCard) {
            QCOMPARE(f.count("tbInvStockCard",
                             "ItemID = '100001' AND CreditMemoNum = 'CM7' AND SummaryCode = 'PC' "
                             "AND RevenueID = 'PC' AND Quantity = 2 AND LocationID = '20'"),
                     1);
            QCOMPARE(f.count("tbInvStockCard", "ItemID = '100002' AND CreditMemoNum = 'CM8'"), 1);
        }
        // Expected in both runs, so also with the switch off, when the stock card has no row for
        // the receipt.
        QVERIFY(isSaveInStockcard("OR-77", no));
    }

    void aZeroCounterGivesPH1AndMovesToTwo() {
        test::CashFixture f;
        counters(f, 0, 0);
        paidOR77(f);
        // A stored 0 is treated as 1, so no advice is numbered PH0, and the counter then holds the
        // number after the one given.
        QCOMPARE(SaveCreditAdvice("X", "1002", {line("100001", 1, 5, 11)}), QString("PH1"));
        QCOMPARE(f.scalar("SELECT CMAdviseNum FROM BILLING..tbAssessmentNum").toInt(), 2);
    }

    // Every cash save takes the stock, then the number's counter row, then the receipts: the advice
    // never holds a receipt while it waits for the counter that the assessment holds.
    void theCounterIsRaisedBeforeTheReceiptsAreHeld() {
        test::CashFixture f;
        counters(f, 5, 0);
        paidOR77(f);
        QStringList seen;
        // The observer writes into a local list, so it is removed again once the save is done; a
        // statement run after the list is gone would otherwise write to a dead object.
        f.db().setStatementObserver([&seen](const QString& sql, const QVariantList&) { seen << sql; });
        QCOMPARE(SaveCreditAdvice("X", "1002", {line("100001", 1, 5, 11)}), QString("PH5"));
        f.db().setStatementObserver({});
        const auto first = [&seen](const QString& start) {
            for (int i = 0; i < seen.size(); ++i)
                if (seen[i].startsWith(start)) return i;
            return -1;
        };
        // Statements are found by how their text starts, so rewording one of them in the program
        // means changing its prefix here, even if the order stays the same.
        const int stock = first("SELECT ItemID, LocationID");
        const int counter = first("UPDATE BILLING..tbAssessmentNum SET CMAdviseNum");
        const int receipts = first("SELECT ORNumber FROM BILLING..tbCashAssessment WITH (UPDLOCK, HOLDLOCK, ROWLOCK)");
        // A statement that was not found has index -1, and the chain of comparisons then fails
        // too, so this also proves that all three were run.
        QVERIFY2(stock >= 0 && counter > stock && receipts > counter, qPrintable(seen.join('\n')));
    }

    void aFailingLineLeavesNothingWritten() {
        test::CashFixture f;
        counters(f, 5, 0);
        paidOR77(f);
        // Only the second line is refused. The checks after it show that the save is all or
        // nothing: neither the line for row 11 nor the raised counter remains.
        f.exec(
            "CREATE TRIGGER BILLING.refuseLine BEFORE INSERT ON tbCashCreditAdvise WHEN NEW.LineNo = 13 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 SaveCreditAdvice("X", "1002", {line("100001", 1, 5, 11), line("100002", 1, 5, 13)}));
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise"), 0);
        QCOMPARE(f.scalar("SELECT CMAdviseNum FROM BILLING..tbAssessmentNum").toInt(), 5);
    }

    void aTypedQuantityIsCheckedAndPriced_data() {
        QTest::addColumn<EntryLine>("line");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QStringList>("texts");  // quantity, amount, discount, VAT
        // 3 of the 5 are left. One unit carries 1.00 of the discount and 0.20 of the VAT, so
        // returning 3 gives 18.00, 3.00 and 0.60.
        const EntryLine fiveWithTwoBack = sold(5, 2, 6, 5, 1);
        QTest::newRow("all that is left")
            << fiveWithTwoBack << "3" << QString() << QStringList{"3", "18.00", "3.00", "0.60"};
        QTest::newRow("more than is left")
            << fiveWithTwoBack << "4"
            << "Qty returned should be less than or equal to 3" << QStringList{"", "", "", ""};
        QTest::newRow("a whole decimal") << fiveWithTwoBack << "2.0" << QString()
                                         << QStringList{"2", "12.00", "2.00", "0.40"};
        // 2.5 is below the 3 that are left, so the refusal comes from the decimal and not from the
        // limit.
        QTest::newRow("a fraction") << fiveWithTwoBack << "2.5"
                                    << "Invalid quantity because of the decimal." << QStringList{"", "", "", ""};
        QTest::newRow("zero") << fiveWithTwoBack << "0"
                              << "Quantity is invalid." << QStringList{"", "", "", ""};
        QTest::newRow("nothing") << fiveWithTwoBack << ""
                                 << "Quantity is invalid." << QStringList{"", "", "", ""};
        // A row sold with a fraction comes back in the fraction that is left, priced by what was sold.
        const EntryLine threeAndAHalf = sold(3.5, 0, 10, 0, 0);
        QTest::newRow("whole units of a fractional row")
            << threeAndAHalf << "3" << QString() << QStringList{"3", "30.00", "0.00", "0.00"};
        QTest::newRow("more than a fractional row")
            << threeAndAHalf << "4"
            << "Qty returned should be less than or equal to 3.5" << QStringList{"", "", "", ""};
        QTest::newRow("the fraction left")
            << sold(3.5, 3, 10, 0, 0) << "0.5" << QString() << QStringList{"0.5", "5.00", "0.00", "0.00"};
        // 2 at 15.50 make 31.00, and two thirds of the discount of 10 round to 6.67. The discount
        // is not taken off the amount.
        QTest::newRow("amount undiscounted, discount per unit sold")
            << sold(3, 0, 15.5, 10, 0) << "2" << QString() << QStringList{"2", "31.00", "6.67", "0.00"};
    }

    void aTypedQuantityIsCheckedAndPriced() {
        QFETCH(EntryLine, line);
        QFETCH(QString, typed);
        QFETCH(QString, refused);
        QFETCH(QStringList, texts);
        // The line is changed in place and the return value is the refusal, empty when the
        // quantity was taken. After a refusal the four texts must be blank.
        QCOMPARE(enterReturnedQuantity(line, typed), refused);
        const QStringList shown{line.text(EntryField::Issued), line.text(EntryField::Amount),
                                line.text(EntryField::Discount), line.text(EntryField::VAT)};
        QCOMPARE(shown, texts);
    }

    void incompleteRowsAndTheSavedLines() {
        EntryLines lines(creditAdviceColumns());
        lines.reset(6);
        const auto fromRow = [](EntryLine l, qint64 receiptRow) {
            l.sourceRow = receiptRow;
            return l;
        };
        EntryLine complete = fromRow(sold(5, 0, 6, 0, 0), 21);
        QCOMPARE(enterReturnedQuantity(complete, "1"), QString());
        lines.setLine(1, complete);
        const EntryLine secondRow = fromRow(receiptLine("OR-77", "100002", 2, 0, 0, 0), 22);
        lines.setLine(2, secondRow);
        EntryLine slipOnly;
        slipOnly.chargeSlip = "OR-77";
        lines.setLine(3, slipOnly);
        lines.setLine(5, fromRow(receiptLine("OR-77", "100003", 2, 0, 0, 0), 23));
        // Lines are counted from 1 and each number is padded to two places, hence the double space
        // after the comma.
        QCOMPARE(NoSaveRows(lines), QString(" 2,  5"));
        QVERIFY(canSave(lines));
        // The last argument is a line to leave out of the search, 0 for none, so a line being
        // edited does not find itself. A result of 0 means not found.
        QCOMPARE(adviceLineOf(lines, secondRow, 0), 2);
        QCOMPARE(adviceLineOf(lines, secondRow, 2), 0);
        // Another row of the same item on the receipt is a line of its own.
        QCOMPARE(adviceLineOf(lines, fromRow(secondRow, 24), 0), 0);
        QVector<qint64> rows;
        for (const CreditAdviceLine& a : adviceLines(lines)) rows << a.receiptRow;
        QCOMPARE(rows, QVector<qint64>({21, 22, 23}));
        // The lines below move up by one, so the incomplete ones are now 1 and 4.
        lines.removeLine(1);
        QVERIFY(!canSave(lines));
        QCOMPARE(NoSaveRows(lines), QString(" 1,  4"));
    }

    void returnedAndPendingQuantities() {
        test::CashFixture f;
        f.exec(
            "INSERT INTO BILLING..tbCashAssessment (AssessmentID, ItemID, RevenueID, Quantity, ORNumber) "
            "VALUES (31, '100001', 'PH', 5, 'OR-77'), (32, '100003', 'PH', 2, 'OR-77')");
        // Advices with a blank status and with P both count as taken: 1 + 2 = 3 of row 31. The 4
        // on OR-78 belong to another receipt. Only a blank status is pending, so 100002, with just
        // a P advice, is not.
        f.exec(
            "INSERT INTO BILLING..tbCashCreditAdvise (ORNumber, ItemID, Quantity, RecordStatus) VALUES "
            "('OR-77', '100001', 1, ''), ('OR-77', '100001', 2, 'P'), ('OR-77', '100002', 1, 'P'), "
            "('OR-78', '100001', 4, '')");
        const ReceiptLeft receipt("OR-77");
        QCOMPARE(receipt.row(31)->taken, 3.0);
        QCOMPARE(receipt.row(32)->taken, 0.0);
        QVERIFY(CheckPendingCreditAdvise("OR-77", "100001"));
        QVERIFY(!CheckPendingCreditAdvise("OR-77", "100002"));
    }

    // The advice list takes its headings from the query's fields; its date, numbers, code and figures read whole.
    void theAdviceListShowsItsFiguresWhole() {
        test::CashFixture f;
        f.exec(
            "INSERT INTO BILLING..tbCashCreditAdvise (AdviseNo, ORNumber, ItemID, UnitPrice, Quantity, Amount, "
            "TransDate, RecordStatus) VALUES ('PH0001234', 'OR0045120', '100001', 1234.56, 1250, 1543200.00, "
            "'2026-12-11 10:15:00', '')");
        frmUnpostedCreditAdvise w("OR0045120", QString());
        w.show();
        const FlexGrid& g = *w.fgList;
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.TextMatrix(1, 2), QString("PH0001234"));
        // Column 4 is left out, so its text may be cut. cutShort gives an empty text when the cell
        // reads whole, and otherwise serves as the failure message.
        for (int col : {0, 1, 2, 3, 5, 6, 7}) {
            QVERIFY2(test::cutShort(g, 0, col).isEmpty(), qPrintable(test::cutShort(g, 0, col)));
            QVERIFY2(test::cutShort(g, 1, col).isEmpty(), qPrintable(test::cutShort(g, 1, col)));
        }
    }

    // Price and amount read as the hospital's server writes money as text, whatever the files hold.
    void theAdviceListWritesMoneyWithTwoDecimals() {
        test::CashFixture f;
        // The values cover a whole number, one decimal, half a centavo (2469.005 is shown as
        // 2469.01) and NULL, which has to stay blank and not turn into 0.00.
        f.exec(
            "INSERT INTO BILLING..tbCashCreditAdvise (AdviseNo, ORNumber, ItemID, UnitPrice, Quantity, Amount, "
            "TransDate) VALUES ('PH0000001', 'OR-9', '100001', 20, 1, 20, '2026-12-11 10:15:00'), "
            "('PH0000002', 'OR-9', '100002', 1234.5, 2, 2469.005, '2026-12-11 10:16:00'), "
            "('PH0000003', 'OR-9', '100003', NULL, 1, NULL, '2026-12-11 10:17:00')");
        frmUnpostedCreditAdvise w("OR-9", QString());
        const FlexGrid& g = *w.fgList;
        QCOMPARE(g.Rows(), 4);
        // Keyed by advice number, so the test does not depend on the order in which the list shows
        // its rows.
        QMap<QString, QStringList> figures;
        for (int row = 1; row < g.Rows(); ++row)
            figures[g.TextMatrix(row, 2)] = {g.TextMatrix(row, 5), g.TextMatrix(row, 7)};
        QCOMPARE(figures.value("PH0000001"), (QStringList{"20.00", "20.00"}));
        QCOMPARE(figures.value("PH0000002"), (QStringList{"1234.50", "2469.01"}));
        QCOMPARE(figures.value("PH0000003"), (QStringList{"", ""}));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc output has to be included here, after the
// class is defined.
TABLORA_TEST(CreditAdvice)
#include "tst_CreditAdvice.moc"
