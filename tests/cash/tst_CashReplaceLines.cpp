#include "cash/replacement/ReplacementLines.h"
#include "cash/replacement/ReplacementReceipt.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;
using namespace tablora::replacement;

namespace {

EntryLine priced(const QString& code, double price, double quantity) {
    EntryLine line;
    line.itemCode = code;
    line.unitPrice = line.sellPriceOut = price;
    line.sellPriceIn = price + 1;
    priceReplacementLine(line, quantity);
    return line;
}

}  // namespace

// The rules of the replacement lines, on the model alone.
class CashReplaceLines : public QObject {
    Q_OBJECT
private slots:
    void roundPriceGoesUpToAQuarter_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("rounded");
        QTest::newRow("whole") << 10.0 << 10.0;
        QTest::newRow("below the step") << 10.1 << 10.25;
        QTest::newRow("on the step") << 10.25 << 10.25;
        QTest::newRow("above the step") << 10.3 << 10.5;
        QTest::newRow("three quarters") << 10.75 << 10.75;
        QTest::newRow("into the next unit") << 10.76 << 11.0;
        QTest::newRow("negative") << -2.3 << -2.25;
        QTest::newRow("large") << 1234567.01 << 1234567.25;
    }
    void roundPriceGoesUpToAQuarter() {
        QFETCH(double, price);
        QFETCH(double, rounded);
        QCOMPARE(RoundPrice(price, 0.25), rounded);
    }

    void aLineIsPricedAtItsUnitPrice_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("outPatientAmount");
        QTest::newRow("12.10 x 3") << 12.10 << 3.0 << "36.5"
                                   << "36.30";
        QTest::newRow("3.33 x 3") << 3.33 << 3.0 << "10"
                                  << "9.99";
        QTest::newRow("10.10 x 1") << 10.10 << 1.0 << "10.25"
                                   << "10.10";
        QTest::newRow("10.00 x 2") << 10.0 << 2.0 << "20"
                                   << "20.00";
    }
    void aLineIsPricedAtItsUnitPrice() {
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(QString, amount);
        QFETCH(QString, outPatientAmount);
        const EntryLine line = priced("100001", price, quantity);
        QCOMPARE(line.text(EntryField::Amount), amount);
        QCOMPARE(line.text(EntryField::SalePrice), twoDecimalsOf(price));
        QCOMPARE(line.text(EntryField::OutPatientAmount), outPatientAmount);
        QCOMPARE(line.inPatientAmount->toDouble(), (price + 1) * quantity);
    }

    void incompleteLinesAreNamedAndASavableOneStillCounts() {
        EntryLines lines(replacementColumns());
        clearReplacementLines(lines);
        QCOMPARE(BlankRows(lines), kReplacementLines);
        QVERIFY(!canSave(lines));
        lines.setLine(1, priced("100001", 5, 2));
        lines.edit(2, [](EntryLine& l) { l.itemCode = "100002"; });
        lines.edit(5, [](EntryLine& l) { l.issued = 3; });
        QVERIFY(canSave(lines));
        QCOMPARE(NoSaveRows(lines), QString(" 2,  5"));
        QCOMPARE(BlankRows(lines), kReplacementLines - 3);
        QCOMPARE(lines.line(30).number, QString(" 30"));
    }

    void removingALineMovesTheLinesBelowUp() {
        EntryLines lines(replacementColumns());
        clearReplacementLines(lines);
        for (int row = 1; row <= kReplacementLines; ++row)
            lines.setLine(row, priced(QString::number(100000 + row), 1, 1));
        removeReplacementLine(lines, 2);
        QCOMPARE(lines.Rows(), kReplacementLines + 1);
        QCOMPARE(lines.line(1).itemCode, QString("100001"));
        for (int row = 2; row < kReplacementLines; ++row)
            QCOMPARE(lines.line(row).itemCode, QString::number(100001 + row));
        QVERIFY(lines.line(kReplacementLines).isBlank());
        for (int row = 1; row <= kReplacementLines; ++row)
            QCOMPARE(lines.line(row).number, u' ' + QString::number(row));
    }

    void totalsAreWrittenAsTheWindowShowsThem() {
        EntryLines lines(replacementColumns());
        clearReplacementLines(lines);
        QCOMPARE(TotalCharges(lines), QString("0.00"));
        lines.setLine(1, priced("100001", 1234.5, 1));
        lines.setLine(2, priced("100002", 0.1, 1));
        QCOMPARE(TotalCharges(lines), QString("1,234.75"));
        ReplacementReceipt receipt;
        QCOMPARE(receipt.totalText(), QString(".00"));
        // Listed at a site that stores the receipt's gross: 105.50 less a discount of 5.00, and 20.00.
        const auto paid = [](const char* code, double amount, double discount) {
            ReplacedItem item;
            item.code = code;
            item.quantity = item.sold = 1;
            item.amount = amount;
            item.discount = discount;
            item.net = amount - discount;
            return item;
        };
        receipt.items = {paid("100001", 105.5, 5), paid("100002", 20, 0)};
        QCOMPARE(receipt.totalText(), QString("120.50"));
    }

private:
    static QString twoDecimalsOf(double value) { return QString::number(value, 'f', 2); }
};

TABLORA_TEST(CashReplaceLines)
#include "tst_CashReplaceLines.moc"
