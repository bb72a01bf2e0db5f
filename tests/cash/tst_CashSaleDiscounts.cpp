/*
 * Qt Test cases that build small in-memory cash sales and check how discounts change line amounts,
 * sale totals and receipt text. Each pricing test makes its lines at full price, puts them in a
 * model, applies or removes a discount across the sale, then reads back the results. The
 * table-driven tests take their rows from the slot of the same name ending in _data. Rows in the
 * model are counted from 1, so a blank line added after one priced line is row 2.
 */
#include "cash/sales/CashSaleDiscounts.h"
#include "cash/sales/CashSaleGrid.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
// The price is set before priceLine runs, and no discount is passed, so a line starts at its gross
// amount.
EntryLine priced(double quantity, double price) {
    EntryLine l;
    l.itemCode = QStringLiteral("100001");
    l.sellPriceOut = price;
    priceLine(l, quantity, std::nullopt);
    return l;
}

std::unique_ptr<EntryLines> sale(const QVector<EntryLine>& lines) {
    auto model = std::make_unique<EntryLines>(cashSaleColumns(11400));
    model->setLines(lines);
    return model;
}

double amountOf(const EntryLines& lines, int row) { return lines.line(row).amountValue().toDouble(); }
// A line with no discount reads as 0 here, so this helper cannot tell a missing discount from a
// zero one; the discounted flag does that.
double discountOf(const EntryLines& lines, int row) { return lines.line(row).sale.discount.value_or(0); }
SaleDiscount typeA(int rate) { return {true, rate, 0, 0}; }
SaleDiscount typeB(int first, int second) { return {false, 0, first, second}; }
}  // namespace

// QFETCH and addColumn need SaleDiscount known to the meta-type system, and the macro must stand
// at global scope, outside the unnamed namespace.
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
        // The second rate works on what the first leaves: 200 less 10% is 180, less 5% is 171.
        // Adding the rates to 15% would give 170.
        QTest::newRow("B 10% then 5% of 200") << typeB(10, 5) << 200.0 << 171.0 << 29.0;
        QTest::newRow("B 0% then 10% of 200") << typeB(0, 10) << 200.0 << 180.0 << 20.0;
        QTest::newRow("A 100%") << typeA(100) << 80.0 << 0.0 << 80.0;
        // The cut is 0 but the line must still be flagged as discounted, so the flag cannot be
        // worked out from the cut.
        QTest::newRow("A 0% marks the line") << typeA(0) << 80.0 << 80.0 << 0.0;
        // The half centavo of the discount is rounded once; the net is the gross less it.
        QTest::newRow("A 10% of 102.75") << typeA(10) << 102.75 << 92.47 << 10.28;
    }
    void discounts() {
        QFETCH(SaleDiscount, discount);
        QFETCH(double, gross);
        QFETCH(double, amount);
        QFETCH(double, cut);
        const auto lines = sale({priced(1, gross), EntryLine{}});
        ComputeAllSaleDiscounts(*lines, discount);
        QCOMPARE(amountOf(*lines, 1), amount);
        QCOMPARE(discountOf(*lines, 1), cut);
        QVERIFY(lines->line(1).discounted);
        QVERIFY(lines->line(2).isBlank());
        QCOMPARE(totalCharges(*lines).toDouble(), amount);
        QCOMPARE(totalDiscount(*lines).toDouble(), cut);
    }

    void applyingAgainStartsFromTheGross() {
        const auto lines = sale({priced(2, 125)});
        ComputeAllSaleDiscounts(*lines, typeA(10));
        ComputeAllSaleDiscounts(*lines, typeA(20));
        // 20% comes off the gross of 250, giving 200; taking it off the earlier 225 would give
        // 180.
        QCOMPARE(amountOf(*lines, 1), 200.0);
        RemoveSaleDiscounts(*lines);
        QCOMPARE(amountOf(*lines, 1), 250.0);
        QCOMPARE(discountOf(*lines, 1), 0.0);
        QVERIFY(!lines->line(1).discounted);
    }

    void repricingADiscountedLine() {
        const auto lines = sale({priced(1, 100), priced(3, 10), EntryLine{}});
        ComputeAllSaleDiscounts(*lines, typeA(10));
        // A new quantity keeps the applied discount on the new amount...
        lines->edit(1, [](EntryLine& l) { priceLine(l, 2, typeA(10)); });
        // Two at 100 make 200, and 10% of that is 20.
        QCOMPARE(amountOf(*lines, 1), 180.0);
        QCOMPARE(discountOf(*lines, 1), 20.0);
        // ...and drops it once no discount is applied any more; a blank line stays blank.
        OtherDiscountItems(*lines, std::nullopt);
        QCOMPARE(amountOf(*lines, 1), 200.0);
        QCOMPARE(amountOf(*lines, 2), 30.0);
        QVERIFY(lines->line(3).isBlank());
        QCOMPARE(totalDiscount(*lines).toDouble(), 0.0);
    }

    void rates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rate");
        QTest::newRow("percent") << "10%" << 10;
        // An exact half goes to the even neighbour, so 2.5 becomes 2 where rounding half up would
        // give 3.
        QTest::newRow("half to even") << "2.5%" << 2;
        QTest::newRow("empty") << "" << 0;
    }
    void rates() {
        QFETCH(QString, text);
        QFETCH(int, rate);
        QCOMPARE(discountRate(text), rate);
    }

    // The receipt names the discount that was given, at its rate.
    void receiptRemarks_data() {
        QTest::addColumn<bool>("applied");
        QTest::addColumn<SaleDiscount>("discount");
        QTest::addColumn<QString>("remark");
        // The discount in this row is ignored, since applied is false and receiptRemarks passes no
        // discount.
        QTest::newRow("none") << false << typeA(10) << QString();
        QTest::newRow("type A") << true << typeA(5) << "Discount Type A (5%)";
        // A 0% discount counts as applied yet prints no remark.
        QTest::newRow("type A at nothing") << true << typeA(0) << QString();
        QTest::newRow("type B") << true << typeB(10, 5) << "Discount Type B (10% + 5%)";
        // A zero second rate is left out of the text, along with its plus sign.
        QTest::newRow("type B, one rate") << true << typeB(15, 0) << "Discount Type B (15%)";
    }
    void receiptRemarks() {
        QFETCH(bool, applied);
        QFETCH(SaleDiscount, discount);
        QFETCH(QString, remark);
        QCOMPARE(receiptRemark(applied ? std::optional(discount) : std::nullopt), remark);
    }
};

TABLORA_TEST(CashSaleDiscounts)
#include "tst_CashSaleDiscounts.moc"
