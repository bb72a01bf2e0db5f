/*
 * Checks the employee pricing functions on lines built in memory, without a window or a database.
 * The helpers build site rules and item prices, then run the item step and the quantity step to
 * give a priced line. The tests put such lines in an EntryLines list, apply one of the discounts
 * to it, and read back the amounts, marks and totals. Since a discount works on what the line
 * already holds, a line must be fully priced before it is applied.
 */
#include "posting/employee/EmployeeGrid.h"
#include "posting/employee/EmployeePricing.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
// Rules not set here keep their defaults, so a test changes just the field it is about. The
// employee rate is 10 % throughout.
EmployeeRules site(const char* code, bool markUpGroup = false) {
    EmployeeRules r;
    r.clientCode = QLatin1String(code);
    r.markUpGroup = markUpGroup;
    r.employeeRate = 10;
    return r;
}

// The item step must come before the quantity step, which multiplies the unit price the first one
// set. The dosage is filled in because a line without it cannot be saved and drops out of the
// totals. The mark-up is put on the line since the later discount calls receive lines and rules,
// not the item's prices.
EntryLine priced(const EmployeeRules& rules, const EmployeeItemPrices& item, double quantity, double percent = 0) {
    EntryLine line;
    line.itemCode = QStringLiteral("I01");
    line.dosage = QStringLiteral("TID");
    line.issued = quantity;
    line.markupOut = item.MarkupOut;
    priceEmployeeItem(line, item, rules, percent);
    priceEmployeeQuantity(line, rules);
    return line;
}

EmployeeItemPrices item(double spo, double spi, double rateA = 0, double rateB = 0, double markupOut = 0,
                        double cost = 0, bool senior = false) {
    EmployeeItemPrices p;
    p.SellingPriceOut = spo;
    p.SellingPriceIn = spi;
    p.RateA = rateA;
    p.RateB = rateB;
    p.MarkupOut = markupOut;
    p.AverageCost = cost;
    p.seniorDiscounted = senior;
    return p;
}

// The dash keeps "no discount" apart from a discount of zero, which prints as 0; the blank-entry
// row below depends on that difference.
QString money(const std::optional<Currency>& c) { return c ? c->toString() : QStringLiteral("-"); }
}  // namespace

// QTest carries column values in a QVariant, which needs these types declared, and the macro must
// stand outside any namespace.
Q_DECLARE_METATYPE(tablora::EmployeeRules)
Q_DECLARE_METATYPE(tablora::EmployeeItemPrices)

// Employee prices, amounts and discounts on the lines, with worked figures.
class EmployeePricing : public QObject {
    Q_OBJECT
private slots:
    void unitPriceAndAmount_data() {
        QTest::addColumn<EmployeeRules>("rules");
        QTest::addColumn<EmployeeItemPrices>("prices");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("markText");

        EmployeeRules outPrice = site("ZOB");
        outPrice.empOutPrice = true;
        EmployeeRules selling = site("KOVIRA");
        selling.basis = PriceBasis::OutPatientSelling;
        // site, prices, q, percent -> unit price, amount, line discount, the DiscountMark cell
        QTest::newRow("in-patient price elsewhere: 3 x 12.50")
            << site("ZOB") << item(15, 12.5) << 3.0 << 0.0 << 12.5 << "37.5"
            << "-"
            << "";
        QTest::newRow("isEmpOutPrice: out-patient price 3 x 15")
            << outPrice << item(15, 12.5) << 3.0 << 0.0 << 15.0 << "45"
            << "-"
            << "";
        QTest::newRow("RAQU takes rate A: 2 x 9.75")
            << site("RAQU") << item(15, 12.5, 9.75) << 2.0 << 0.0 << 9.75 << "19.5"
            << "-"
            << "";
        // The 20 % goes straight into the unit price, so no line discount is recorded and the mark
        // is 2 rather than the asterisk of an applied discount.
        QTest::newRow("senior drug elsewhere: SPI 10 less 20 % = 8 (mark 2)")
            << site("ZOB") << item(15, 10, 0, 0, 0, 0, true) << 5.0 << 20.0 << 8.0 << "40"
            << "-"
            << "2";
        // At QVX the percentage comes off the out-patient price of 20, not the in-patient 10: 20 x
        // 0.9 = 18, and 2 x 18 = 36.
        QTest::newRow("QVX senior drug: SPO 20 less 10 % = 18 (mark 2)")
            << site("QVX") << item(20, 10, 0, 0, 0, 0, true) << 2.0 << 10.0 << 18.0 << "36"
            << "-"
            << "2";
        // A mark-up group pays rate A, so neither selling price, 20 or 10, plays a part in the 2 x
        // 100.
        QTest::newRow("QVX mark-up group: RA 100, RB 0 -> 100")
            << site("QVX", true) << item(20, 10, 100, 0, 25) << 2.0 << 0.0 << 100.0 << "200"
            << "-"
            << "";
        // Rate B is a percentage on top of rate A: 112 x 1.10 = 123.20. Added as an amount it
        // would give 122.
        QTest::newRow("QVX mark-up group: RA 112, RB 10 -> 123.20")
            << site("QVX", true) << item(20, 10, 112, 10) << 1.0 << 0.0 << 123.2 << "123.2"
            << "-"
            << "";
        // The unit price still shows the selling price of 25, while the amount is the cost. The
        // difference, 100 - 73 = 27, is kept as the line discount.
        QTest::newRow("KOVIRA unit cost: 4 x 25 selling, cost 4 x 18.25 = 73")
            << site("KOVIRA") << item(25, 25, 0, 0, 0, 18.25) << 4.0 << 0.0 << 25.0 << "73"
            << "27"
            << "";
        // The basis in the rules outranks the site's code: the same item at the same site is now
        // charged 4 x 25 = 100 with no discount.
        QTest::newRow("KOVIRA out-patient selling: 4 x 25")
            << selling << item(25, 25, 0, 0, 0, 18.25) << 4.0 << 0.0 << 25.0 << "100"
            << "-"
            << "";
        QTest::newRow("fractional quantity 0.5 x 12.50")
            << site("ZOB") << item(15, 12.5) << 0.5 << 0.0 << 12.5 << "6.25"
            << "-"
            << "";
    }
    void unitPriceAndAmount() {
        QFETCH(EmployeeRules, rules);
        QFETCH(EmployeeItemPrices, prices);
        QFETCH(double, quantity);
        QFETCH(double, percent);
        QFETCH(double, unitPrice);
        QFETCH(QString, amount);
        QFETCH(QString, discount);
        QFETCH(QString, markText);
        const EntryLine line = priced(rules, prices, quantity, percent);
        // A price left unset reads as -1, so it fails here instead of passing for a price of zero.
        QCOMPARE(line.unitPrice.value_or(-1), unitPrice);
        QCOMPARE(line.amountValue().toString(), amount);
        QCOMPARE(money(line.lineDiscount), discount);
        QCOMPARE(line.text(EntryField::DiscountMark), markText);
    }

    void markUpGroupOutPatientPrice() {
        // The list price is rate A plus the out-patient mark-up, 100 x 1.25 = 125, and two units
        // make 250. It is kept beside the charged rate of 100, since the group's discount is
        // worked out from both.
        const EntryLine line = priced(site("QVX", true), item(20, 10, 100, 0, 25), 2);
        QCOMPARE(line.text(EntryField::OutPatientPrice), QStringLiteral("125.00"));
        QCOMPARE(line.outPatientAmount->toString(), QStringLiteral("250"));
        QCOMPARE(line.rateA.value_or(0), 100.0);
    }

    void fixedAndMdrpPrices() {
        EntryLine fixed = priced(site("ZOB"), item(15, 12.5), 4);
        fixed.fixedCharge = 3;
        // The quantity step is run again because priced() worked out the amount before the fixed
        // charge was set: 4 x 3 = 12 replaces 4 x 12.50 = 50.
        priceEmployeeQuantity(fixed, site("ZOB"));
        QCOMPARE(fixed.amountValue().toString(), QStringLiteral("12"));
        // An MDRP item is charged its MDRP price even with a fixed employee price.
        fixed.mdrp = true;
        // For an MDRP item the unit price field holds the MDRP price, so the amount is 4 x 7.5 =
        // 30 although the fixed charge of 3 is still on the line.
        fixed.unitPrice = 7.5;
        priceEmployeeQuantity(fixed, site("ZOB"));
        QCOMPARE(fixed.amountValue().toString(), QStringLiteral("30"));
    }

    void typeADiscount_data() {
        QTest::addColumn<EmployeeRules>("rules");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("discount");
        QTest::newRow("20 % of 112.00") << site("ZOB") << 20.0 << "89.6"
                                        << "22.4";
        // This site takes the VAT out before the percentage: 112 / 1.12 = 100, of which 10 % is
        // 10, and 112 - 10 leaves 102.
        QTest::newRow("NAZET 10 % of 112.00 without VAT") << site("NAZET") << 10.0 << "102"
                                                          << "10";
        // A rate of zero still records a discount of 0 and sets the mark, which is not the same as
        // a line that was never discounted.
        QTest::newRow("blank entry: 0.00 and the mark") << site("ZOB") << 0.0 << "112"
                                                        << "0";
        QTest::newRow("7.5 % of 112.00 rounds to the centavo") << site("ZOB") << 7.5 << "103.6"
                                                               << "8.4";
    }
    void typeADiscount() {
        QFETCH(EmployeeRules, rules);
        QFETCH(double, rate);
        QFETCH(QString, net);
        QFETCH(QString, discount);
        EntryLines lines(employeeColumns(10230));
        lines.setLines({priced(rules, item(112, 112), 1)});
        applyTypeADiscount(lines, rules, rate);
        // A second choice starts again from the gross amount.
        applyTypeADiscount(lines, rules, rate);
        // Had the second call started from the net 89.6, it would have taken 17.92 more and left
        // 71.68.
        QCOMPARE(lines.line(1).amountValue().toString(), net);
        QCOMPARE(money(lines.line(1).lineDiscount), discount);
        QCOMPARE(lines.text(1, empcol::DiscountMark), QStringLiteral("*"));
        const EmployeeTotals totals = employeeTotals(lines);
        // The gross must stay 112 after the discount: 89.6 charged and 22.4 taken off.
        QCOMPARE(totals.gross().toString(), QStringLiteral("112"));
        QCOMPARE(totals.discount.toString(), discount);
    }

    void typeASkipsMdrpAndUnpricedLines() {
        EntryLines lines(employeeColumns(10230));
        EntryLine mdrp = priced(site("ZOB"), item(50, 50), 1);
        // The flag is set after pricing, so the line does hold an amount of 50 and is passed over
        // for the flag alone.
        mdrp.mdrp = true;
        EntryLine unpriced;
        unpriced.itemCode = QStringLiteral("I02");
        lines.setLines({mdrp, unpriced});
        applyTypeADiscount(lines, site("ZOB"), 20);
        QVERIFY(!lines.line(1).lineDiscount);
        QVERIFY(!lines.line(2).lineDiscount);
        // A line with an item code but no price must not gain an amount, not even zero, from the
        // discount.
        QVERIFY(!lines.line(2).amount);
    }

    void removeDiscountsRestoresGross() {
        EntryLines lines(employeeColumns(10230));
        lines.setLines({priced(site("ZOB"), item(112, 112), 1)});
        applyTypeADiscount(lines, site("ZOB"), 20);
        // Repricing works the amount out again from price and quantity, which drops the discount,
        // its mark and its share of the totals.
        repriceEmployeeLines(lines, site("ZOB"));
        QCOMPARE(lines.line(1).amountValue().toString(), QStringLiteral("112"));
        QCOMPARE(lines.text(1, empcol::DiscountMark), QString());
        QCOMPARE(employeeTotals(lines).discount.toString(), QStringLiteral("0"));
    }

    void qvxEmployeeDiscountOnTheVatInclusivePrice() {
        // Gross 112.00, mark-up 12 %: base 100.00, discount 10.00, net 102.00 (the price holds its VAT).
        EntryLines lines(employeeColumns(10230));
        lines.setLines({priced(site("QVX"), item(112, 100, 0, 0, 12), 1)});
        applyEmployeeDiscountQVX(lines, site("QVX"));
        // The repeated call must give the same 102; a discount taken from the already reduced
        // amount would lower it again.
        applyEmployeeDiscountQVX(lines, site("QVX"));
        QCOMPARE(lines.line(1).amountValue().toString(), QStringLiteral("102"));
        QCOMPARE(lines.text(1, empcol::DiscountAmount), QStringLiteral("10.00"));
        QCOMPARE(lines.text(1, empcol::DiscountMark), QStringLiteral("*"));
        const EmployeeTotals totals = employeeTotals(lines);
        QCOMPARE(totals.discount.toString(), QStringLiteral("10"));
        QCOMPARE(totals.gross().toString(), QStringLiteral("112"));
    }

    void qvxKeepsFixedPriceLines() {
        EntryLines lines(employeeColumns(10230));
        EntryLine fixed = priced(site("QVX"), item(112, 100, 0, 0, 12), 1);
        fixed.fixedCharge = 50;
        // The fixed charge was set after priced() had run, so the amount has to be worked out
        // again before the line goes into the list.
        priceEmployeeQuantity(fixed, site("QVX"));
        lines.setLines({fixed});
        applyEmployeeDiscountQVX(lines, site("QVX"));
        QCOMPARE(lines.line(1).amountValue().toString(), QStringLiteral("50"));
        QVERIFY(!lines.line(1).lineDiscount);
    }

    void qvxMarkUpGroupDiscountIsListLessAmount() {
        EntryLines lines(employeeColumns(10230));
        EntryLine line = priced(site("QVX", true), item(20, 10, 100, 0, 25), 2);
        lines.setLines({line});
        // The group price is already the reduced one, so the amount stays 200. The discount shown
        // is the list amount less that, 250 - 200 = 50, and the 10 % rate has no part in it.
        applyEmployeeDiscountQVX(lines, site("QVX", true));
        QCOMPARE(lines.text(1, empcol::DiscountAmount), QStringLiteral("50.00"));
        QCOMPARE(lines.line(1).amountValue().toString(), QStringLiteral("200"));
    }

    void totalsCountSavableLinesOnly() {
        EntryLines lines(employeeColumns(10230));
        // The line without a dosage would add 20 to the totals if it counted. With it left out, 10
        // % of 30 is 3 and the net is 27.
        EntryLine noDosage = priced(site("ZOB"), item(10, 10), 2);
        noDosage.dosage.clear();
        lines.setLines({priced(site("ZOB"), item(10, 10), 3), noDosage});
        applyTypeADiscount(lines, site("ZOB"), 10);
        const EmployeeTotals totals = employeeTotals(lines);
        QCOMPARE(totals.net.toString(), QStringLiteral("27"));
        QCOMPARE(totals.discount.toString(), QStringLiteral("3"));
        QVERIFY(canSaveEmployeeLines(lines));
        QVERIFY(!canSaveEmployeeLine(lines.line(2)));
    }

    void discountChoice() {
        // The choice is one text cut at its bars: the rate loses its per cent sign and the code
        // its blanks. An empty choice gives an empty code.
        const TypeADiscount choice = TypeADiscount::parse(QStringLiteral("20% | ED | EMPLOYEE DISCOUNT"));
        QCOMPARE(choice.rate, 20.0);
        QCOMPARE(choice.code, QStringLiteral("ED"));
        QCOMPARE(TypeADiscount::parse(QString()).code, QString());
    }

    void creditLimit_data() {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("charges");
        QTest::addColumn<QString>("net");
        QTest::addColumn<bool>("within");
        QTest::newRow("room left") << "5000"
                                   << "1200.50"
                                   << "300" << true;
        // 4700 + 300 comes to exactly 5000, and the total must stay below the limit to pass.
        QTest::newRow("equal counts as exceeding") << "5000"
                                                   << "4700"
                                                   << "300" << false;
        // A limit of zero allows nothing; it does not mean that the account has no limit.
        QTest::newRow("no limit loaded") << "0"
                                         << "0"
                                         << "0.01" << false;
    }
    void creditLimit() {
        QFETCH(QString, limit);
        QFETCH(QString, charges);
        QFETCH(QString, net);
        QFETCH(bool, within);
        QCOMPARE(withinCreditLimit(Currency::fromText(limit), Currency::fromText(charges), Currency::fromText(net)),
                 within);
    }

    void columnWidths() {
        const EntryColumns columns = employeeColumns(10230);
        QCOMPARE(columns.size(), int(empcol::Count));
        // These are the first ten columns in order, so a column inserted among them shifts the
        // list. MDRP is checked apart: its width of zero keeps it out of sight while the grid
        // still holds its value.
        const QList<int> expected{450, 812, 2225, 1780, 668, 890, 890, 890, 890, 2225};
        for (int c = 0; c < expected.size(); ++c) QCOMPARE(columns[c].widthTwips, expected[c]);
        QCOMPARE(columns[empcol::MDRP].widthTwips, 0);
    }
};

TABLORA_TEST(EmployeePricing)
#include "tst_EmployeePricing.moc"
