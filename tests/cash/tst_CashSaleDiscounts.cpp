#include "cash/CashSaleDiscounts.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
CashSaleLine priced(double quantity, double price) {
    CashSaleLine l;
    l.code = QStringLiteral("100001");
    l.outPrice = price;
    priceLine(l, quantity, std::nullopt);
    return l;
}
SaleDiscount typeA(int rate) { return {true, rate, 0, 0}; }
SaleDiscount typeB(int first, int second) { return {false, 0, first, second}; }
}  // namespace

Q_DECLARE_METATYPE(SaleDiscount)

// The Type A and compound Type B discounts of a cash sale, and re-pricing discounted lines.
class CashSaleDiscounts : public QObject {
    Q_OBJECT
private slots:
    void discounts_data() {
        QTest::addColumn<SaleDiscount>("discount");
        QTest::addColumn<double>("gross");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("cut");
        QTest::newRow("A 10% of 250") << typeA(10) << 250.0 << 225.0 << 25.0;
        QTest::newRow("B 10% then 5% of 200") << typeB(10, 5) << 200.0 << 171.0 << 29.0;
        QTest::newRow("B 0% then 10% of 200") << typeB(0, 10) << 200.0 << 180.0 << 20.0;
        QTest::newRow("A 100%") << typeA(100) << 80.0 << 0.0 << 80.0;
        QTest::newRow("A 0% marks the line") << typeA(0) << 80.0 << 80.0 << 0.0;
    }
    void discounts() {
        QFETCH(SaleDiscount, discount);
        QFETCH(double, gross);
        QFETCH(double, amount);
        QFETCH(double, cut);
        QVector<CashSaleLine> lines{priced(1, gross), CashSaleLine{}};
        ComputeAllDiscounts(lines, discount);
        QCOMPARE(lines[0].amount, amount);
        QCOMPARE(lines[0].discount, cut);
        QVERIFY(lines[0].discounted);
        QVERIFY(!lines[1].discounted);
        QCOMPARE(totalCharges(lines), amount);
        QCOMPARE(totalDiscount(lines), cut);
    }

    void applyingAgainStartsFromTheGross() {
        QVector<CashSaleLine> lines{priced(2, 125)};
        ComputeAllDiscounts(lines, typeA(10));
        ComputeAllDiscounts(lines, typeA(20));
        QCOMPARE(lines[0].amount, 200.0);
        RemoveDiscounts(lines);
        QCOMPARE(lines[0].amount, 250.0);
        QCOMPARE(lines[0].discount, 0.0);
        QVERIFY(!lines[0].discounted);
    }

    void repricingADiscountedLine() {
        QVector<CashSaleLine> lines{priced(1, 100), priced(3, 10)};
        ComputeAllDiscounts(lines, typeA(10));
        // A new quantity keeps the applied discount on the new amount...
        priceLine(lines[0], 2, typeA(10));
        QCOMPARE(lines[0].amount, 180.0);
        QCOMPARE(lines[0].discount, 20.0);
        // ...and drops it once no discount is applied any more.
        OtherDiscountItems(lines, std::nullopt);
        QCOMPARE(lines[0].amount, 200.0);
        QCOMPARE(lines[1].amount, 30.0);
        QCOMPARE(totalDiscount(lines), 0.0);
    }

    void rates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rate");
        QTest::newRow("percent") << "10%" << 10;
        QTest::newRow("half to even") << "2.5%" << 2;
        QTest::newRow("empty") << "" << 0;
    }
    void rates() {
        QFETCH(QString, text);
        QFETCH(int, rate);
        QCOMPARE(discountRate(text), rate);
    }
};

TABLORA_TEST(CashSaleDiscounts)
#include "tst_CashSaleDiscounts.moc"
