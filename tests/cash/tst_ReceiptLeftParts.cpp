#include "CashFixture.h"
#include "cash/ReceiptLeft.h"
#include "cash/creditadvice/CreditAdvice.h"
#include "cash/creditadvice/CreditAdviceLines.h"
#include "cash/replacement/ReplacementLines.h"
#include "cash/replacement/ReplacementReceipt.h"
#include "cash/replacement/ReplacementSave.h"
#include "platform/Numbers.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {

// O.R. 77: row 5 sells the line taken in parts, row 6 two more of the same item for 12.00.
void paidReceipt(test::Fixture& f, double sold, double paid) {
    f.exec(
        "INSERT INTO BILLING..tbCashAssessment (AssessmentID, RefNum, Name, ItemID, RevenueID, Quantity, Amount, "
        "UnitPrice, Discount, VatAmount, ORNumber) VALUES "
        "(5, 'PH000001', 'SANTOS, ANA', '100001', 'PH', ?, ?, 0, 0, 0, 'OR-77'), "
        "(6, 'PH000001', 'SANTOS, ANA', '100001', 'PH', 2, 12, 6, 0, 0, 'OR-77')",
        {sold, paid});
}

// One advice of the typed part of row 5, counted from what is left of the row now.
void refundPart(double paid, const QString& typed) {
    const ReceiptLeft receipt("OR-77");
    const ReceiptRow* row = receipt.row(5);
    QVERIFY(row);
    EntryLine line = receiptLine("OR-77", "100001", row->sold, paid, 0, 0);
    line.sourceRow = row->id;
    line.returnedBefore = row->taken;
    line.unitPrice = paid / row->sold;
    QCOMPARE(enterReturnedQuantity(line, typed), QString());
    EntryLines lines(creditAdviceColumns());
    lines.reset(2);
    lines.setLine(1, line);
    QVERIFY(!SaveCreditAdvice("SANTOS, ANA", "1002", adviceLines(lines)).isEmpty());
}

double figure(test::Fixture& f, const char* sql) { return f.scalar(sql).toDouble(); }

}  // namespace

// Paid less refunded: a receipt row taken back in parts, by advices and then a replacement, gives back
// exactly what was sold and paid, and the other row of the same item keeps its own.
class ReceiptLeftParts : public QObject {
    Q_OBJECT
private slots:
    void thePartsOfARowSumToTheRow_data() {
        QTest::addColumn<double>("sold");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<bool>("replaceRest");
        QTest::newRow("two parts") << 5.0 << 50.0 << QStringList{"2", "3"} << false;
        QTest::newRow("three parts") << 3.0 << 10.01 << QStringList{"1", "1", "1"} << false;
        QTest::newRow("fractional parts") << 3.5 << 35.0 << QStringList{"1.5", "2"} << false;
        QTest::newRow("a part, the rest replaced") << 5.0 << 47.5 << QStringList{"2"} << true;
        QTest::newRow("a fraction, the rest replaced") << 2.5 << 10.01 << QStringList{"0.5"} << true;
    }
    void thePartsOfARowSumToTheRow() {
        QFETCH(double, sold);
        QFETCH(double, paid);
        QFETCH(QStringList, parts);
        QFETCH(bool, replaceRest);
        test::CashFixture f;
        paidReceipt(f, sold, paid);
        for (const QString& part : parts) refundPart(paid, part);
        if (replaceRest) {
            ReplacementReceipt receipt;
            QCOMPARE(findReceiptToReplace("OR-77", receipt), ReceiptLookup::Found);
            EntryLines none(replacementColumns());
            clearReplacementLines(none);
            QVERIFY(PostReplacement(receipt, none));
        }
        const double advised = figure(f, "SELECT SUM(Quantity) FROM BILLING..tbCashCreditAdvise WHERE LineNo = 5");
        const double refunded = figure(
            f, "SELECT SUM(Amount - Discount) FROM BILLING..tbCashCreditAdvise WHERE LineNo = 5");
        const double replaced = figure(
            f, "SELECT IFNULL(SUM(Quantity), 0) FROM tbInvStockCard WHERE SummaryCode = 'PC' AND RevenueID = 'PH'");
        const double replacedNet = figure(
            f, "SELECT IFNULL(SUM(NetAmount), 0) FROM tbInvStockCard WHERE SummaryCode = 'PC' AND RevenueID = 'PH'");
        // No advice line was counted on the other row.
        QCOMPARE(f.count("BILLING..tbCashCreditAdvise", "LineNo <> 5"), 0);
        const double otherRow = replaceRest ? 2 : 0, otherPaid = replaceRest ? 12 : 0;
        QCOMPARE(roundHalfAway(advised + replaced, 4), sold + otherRow);
        QCOMPARE(Currency::fromDouble(refunded) + Currency::fromDouble(replacedNet),
                 Currency::fromDouble(paid + otherPaid));
        const ReceiptLeft after("OR-77");
        QCOMPARE(after.row(5)->left(), 0.0);
        QCOMPARE(after.row(6)->left(), 2 - otherRow);
    }

    // An advice line counts on the row it names; a replacement, and an advice of no row of the receipt
    // (written before advices named their row), on the item's rows in order, each up to its rest.
    void whatWasTakenIsCountedPerRow_data() {
        QTest::addColumn<QString>("advices");  // "row quantity" pairs; row 0 names none
        QTest::addColumn<double>("replaced");
        QTest::addColumn<QString>("left");  // of rows 5 and 6
        QTest::newRow("nothing taken") << "" << 0.0 << "3 2";
        QTest::newRow("the first row whole") << "5 3" << 0.0 << "0 2";
        QTest::newRow("the second row whole") << "6 2" << 0.0 << "3 0";
        QTest::newRow("a part of each") << "5 1 6 1.5" << 0.0 << "2 0.5";
        QTest::newRow("of no row: the first row first") << "0 4" << 0.0 << "0 1";
        QTest::newRow("named, then of no row") << "6 1 0 3" << 0.0 << "0 1";
        QTest::newRow("a part advised, the rest replaced") << "6 1" << 4.0 << "0 0";
        // An advice of the previous version kept its grid row, which may be a row's key by chance.
        QTest::newRow("beyond the row it seems to name") << "5 5" << 0.0 << "0 0";
        QTest::newRow("beyond what the named advices left") << "5 2 5 2" << 0.0 << "0 1";
        QTest::newRow("of no row, beyond every row") << "0 6" << 0.0 << "0 0";
        QTest::newRow("replaced beyond every row") << "" << 7.0 << "0 0";
    }
    void whatWasTakenIsCountedPerRow() {
        QFETCH(QString, advices);
        QFETCH(double, replaced);
        QFETCH(QString, left);
        test::CashFixture f;
        paidReceipt(f, 3, 30);
        const QStringList pairs = advices.split(' ', Qt::SkipEmptyParts);
        for (int i = 0; i + 1 < pairs.size(); i += 2)
            f.exec(
                "INSERT INTO BILLING..tbCashCreditAdvise (ORNumber, ItemID, Quantity, LineNo) "
                "VALUES ('OR-77', '100001', ?, ?)",
                {pairs[i + 1].toDouble(), pairs[i].toInt()});
        if (replaced > 0)
            f.exec(
                "INSERT INTO tbInvStockCard (RefNum, ItemID, Quantity, SummaryCode, RevenueID) "
                "VALUES ('OR-77', '100001', ?, 'PC', 'PH')",
                {replaced});
        const ReceiptLeft receipt("OR-77");
        QCOMPARE(plainNumber(receipt.row(5)->left()) + ' ' + plainNumber(receipt.row(6)->left()), left);
    }

    // An advice names its rows only when every line of it on the receipt names a row of its item: a line of
    // the previous version whose grid row is the key of a row of its item is no row when its sibling is none.
    void anAdviceNamesItsRowsWhole_data() {
        QTest::addColumn<QString>("secondAdvice");
        QTest::addColumn<QString>("left");  // of rows 5 and 6
        QTest::newRow("one advice") << "PH1"
                                    << "2 2";
        QTest::newRow("two advices") << "PH2"
                                     << "3 1";
    }
    void anAdviceNamesItsRowsWhole() {
        QFETCH(QString, secondAdvice);
        QFETCH(QString, left);
        test::CashFixture f;
        paidReceipt(f, 3, 30);
        f.exec(
            "INSERT INTO BILLING..tbCashCreditAdvise (AdviseNo, ORNumber, ItemID, Quantity, LineNo) VALUES "
            "('PH1', 'OR-77', '100002', 1, 1), (?, 'OR-77', '100001', 1, 6)",
            {secondAdvice});
        const ReceiptLeft receipt("OR-77");
        QCOMPARE(plainNumber(receipt.row(5)->left()) + ' ' + plainNumber(receipt.row(6)->left()), left);
    }
};

TABLORA_TEST(ReceiptLeftParts)
#include "tst_ReceiptLeftParts.moc"
