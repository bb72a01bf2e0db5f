/*
 * Runs the discount arithmetic of a cash assessment on hand-made lines and compares the results
 * with fixed amounts. A short text such as "options senior vat" becomes a DiscountChoice, the
 * compute function writes its results into the cells of EntryLines, and the tests read those cells
 * back as text. The totals and the removal of discounts work on lines already computed, so those
 * tests compute first. The facts about a single line, its discount name, type, rate and amount,
 * are asked for directly, with an AssessmentRules filled in by the test.
 */
#include "cash/assessment/AssessmentSave.h"
#include "cash/assessment/CashDiscounts.h"
#include "cash/assessment/CashGrid.h"
#include "shared/entry/EntryLines.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
using Option = DiscountChoice::Option;

// One filled line: unit price, quantity and the gross they make.
EntryLine saleLine(double unitPrice, double quantity, double gross) {
    // The gross is taken as given and is not worked out from price and quantity, so a caller must
    // pass figures that agree, such as 56, 2 and 112.
    EntryLine line;
    line.itemCode = QStringLiteral("100");
    line.description = QStringLiteral("ITEM");
    line.unitPrice = unitPrice;
    line.issued = quantity;
    line.sale.gross = gross;
    line.sale.sellingPrice = Currency::fromDouble(unitPrice);
    // Set here so that senior pricing discounts the line by default; the "nosenior" rows switch it
    // off again.
    line.sale.seniorDiscountable = true;
    return line;
}

// Builds the choice word by word. Words are cut at spaces, so a value ends at the first one:
// "others=AC-AT COST atcost" gives the text "AC-AT", then the unknown word "COST", which is
// ignored, then the at-cost flag.
DiscountChoice choiceOf(const QString& setup) {
    DiscountChoice c;
    for (const QString& word : setup.split(u' ', Qt::SkipEmptyParts)) {
        const QString key = word.section(u'=', 0, 0);
        // Takes all that follows the first equals sign; a word without one has an empty value and
        // acts as a plain flag.
        const QString value = word.section(u'=', 1);
        // "options" alone turns on the option layout and leaves the option at its default, which
        // the rows for None rely on.
        if (key == "options")
            c.optionLayout = true;
        else if (key == "senior")
            c.option = Option::SeniorCitizen;
        else if (key == "others")
            c.option = Option::Others, c.othersText = value;
        else if (key == "typeA")
            c.typeA = true;
        else if (key == "class")
            c.classText = value;
        else if (key == "percent")
            c.percentText = value;
        else if (key == "rate")
            c.rateText = value;
        else if (key == "atcost")
            c.chargeAtCost = true;
        else if (key == "regular")
            c.regularVat = true;
        else if (key == "vat")
            c.vatInPrices = true;
    }
    return c;
}
}  // namespace

// The arithmetic of an assessment's lines: VAT split, discounts, amounts and totals.
class CashDiscounts : public QObject {
    Q_OBJECT
private slots:
    // The expected amounts are compared as text, so the number of decimals counts: two places as a
    // rule, but up to five without trailing zeros under regular VAT.
    void workedAmounts_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("line");  // exempt, nosenior, cost=<unit cost>
        QTest::addColumn<double>("gross");
        QTest::addColumn<QString>("taxable");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("scPwd");
        // 112 / 1.12 = 100.00 with 12.00 VAT; 20 percent of the 100.00 is 20.00, and the customer
        // pays 80.00, the VAT left out.
        QTest::newRow("SC, prices with VAT") << "options senior vat"
                                             << "" << 112.0 << "100.00"
                                             << "12.00"
                                             << "20.00"
                                             << "80.00" << true;
        // The VAT still comes off an item that gets no senior discount, so the amount is 100.00
        // and not 112.00.
        QTest::newRow("SC, item without SC discount") << "options senior vat"
                                                      << "nosenior" << 112.0 << "100.00"
                                                      << "12.00"
                                                      << "0.00"
                                                      << "100.00" << true;
        // Nothing is split from an exempt item, so the 20 percent is taken from the whole 112.00:
        // 22.40 off leaves 89.60.
        QTest::newRow("SC, VAT-exempt item") << "options senior vat"
                                             << "exempt" << 112.0 << "112.00"
                                             << "0.00"
                                             << "22.40"
                                             << "89.60" << true;
        // Without VAT in the prices the gross is already the base. The figures equal those of the
        // exempt item, but for another reason.
        QTest::newRow("SC, prices without VAT") << "options senior"
                                                << "" << 112.0 << "112.00"
                                                << "0.00"
                                                << "22.40"
                                                << "89.60" << true;
        // An entry of the Others list starting with PW is priced like a senior citizen, at 20
        // percent though no rate is given.
        QTest::newRow("PWD by the Others list") << "options others=PW-PWD vat"
                                                << "" << 112.0 << "100.00"
                                                << "12.00"
                                                << "20.00"
                                                << "80.00" << true;
        // 56 / 1.12 = 50.00, less 20 percent is 40.00: the CF class reaches senior pricing from
        // the class layout too.
        QTest::newRow("class layout CF is SC pricing") << "typeA class=CF-SENIOR percent=20 vat"
                                                       << "" << 56.0 << "50.00"
                                                       << "6.00"
                                                       << "10.00"
                                                       << "40.00" << true;
        // An ordinary class shows no VAT split even with VAT in the prices; the 10 percent is
        // taken from the full 112.00.
        QTest::newRow("class layout 10 percent") << "typeA class=ED-EMPLOYEE percent=10.00 vat"
                                                 << "" << 112.0 << "112.00"
                                                 << "0.00"
                                                 << "11.20"
                                                 << "100.80" << false;
        // Class and percent are filled in but count for nothing until the class box is ticked.
        QTest::newRow("class layout not ticked: no discount") << "class=CF-SENIOR percent=20 vat"
                                                              << "" << 112.0 << "112.00"
                                                              << "0.00"
                                                              << "0.00"
                                                              << "112.00" << false;
        // 5 percent of 80.00 is 4.00; the rate comes from the rate text.
        QTest::newRow("Type B Others 5 percent") << "options others=OD-OTHER rate=5"
                                                 << "" << 80.0 << "80.00"
                                                 << "0.00"
                                                 << "4.00"
                                                 << "76.00" << false;
        // With None chosen, a rate and a cost left over from an earlier choice must not lower the
        // amount.
        QTest::newRow("option None") << "options rate=5 atcost"
                                     << "cost=5" << 80.0 << "80.00"
                                     << "0.00"
                                     << "0.00"
                                     << "80.00" << false;
        // The discount is what brings the gross down to cost: 80 less 10 pieces at 5 is 30.00, and
        // the cost of 50.00 is paid.
        QTest::newRow("charge at cost") << "options others=AC-AT COST atcost"
                                        << "cost=5" << 80.0 << "80.00"
                                        << "0.00"
                                        << "30.00"
                                        << "50.00" << false;
        // Ten pieces at 5 cost 50, more than the gross of 40; the discount stops at zero, so the
        // line is not raised to its cost.
        QTest::newRow("charge at cost above the gross") << "options others=AC-AT COST atcost"
                                                        << "cost=5" << 40.0 << "40.00"
                                                        << "0.00"
                                                        << "0.00"
                                                        << "40.00" << false;
        // Here the VAT is split off and charged again: 112 / 1.12 = 100, the 10 percent is taken
        // from that, and 100 + 12 - 10 = 102.
        QTest::newRow("regular VAT, 10 percent") << "typeA class=ED-EMPLOYEE percent=10 regular vat"
                                                 << "" << 112.0 << "100"
                                                 << "12"
                                                 << "10"
                                                 << "102" << false;
        // The two rounded parts, 89.28571 and 10.71429, still add up to the 100 charged.
        QTest::newRow("regular VAT, no discount") << "regular vat"
                                                  << "" << 100.0 << "89.28571"
                                                  << "10.71429"
                                                  << "0"
                                                  << "100" << false;
        // 76.5 / 1.12 = 68.30357, a tenth of it is 6.83036, and 76.5 - 6.83036 = 69.66964.
        QTest::newRow("regular VAT, five decimals") << "typeA class=ED-EMPLOYEE percent=10 regular vat"
                                                    << "" << 76.5 << "68.30357"
                                                    << "8.19643"
                                                    << "6.83036"
                                                    << "69.66964" << false;
        // 1 percent of 12.50 is 0.125, which becomes 0.12; rounding half up would give 0.13 and an
        // amount of 12.37.
        QTest::newRow("tie rounds to even") << "typeA class=ED-EMPLOYEE percent=1"
                                            << "" << 12.5 << "12.50"
                                            << "0.00"
                                            << "0.12"
                                            << "12.38" << false;
    }

    void workedAmounts() {
        QFETCH(QString, choice);
        QFETCH(QString, line);
        QFETCH(double, gross);
        EntryLines lines(cashColumns());
        // The quantity is fixed at 10, so a unit cost of 5 in the rows means 50 for the line.
        EntryLine l = saleLine(gross / 10, 10, gross);
        l.sale.seniorDiscountable = !line.contains("nosenior");
        l.sale.vatExempt = line.contains("exempt");
        if (line.startsWith("cost=")) l.sale.atCost = Currency::fromDouble(line.mid(5).toDouble());
        lines.setLine(1, l);
        // The return value tells whether senior or PWD pricing was in force; the amounts
        // themselves go into the line's cells.
        const bool scPwd = ComputeAllAssessmentDiscounts(lines, choiceOf(choice));
        QTEST(scPwd, "scPwd");
        QTEST(lines.text(1, cashcol::Taxable), "taxable");
        QTEST(lines.text(1, cashcol::VAT), "vat");
        QTEST(lines.text(1, cashcol::Discount), "discount");
        QTEST(lines.text(1, cashcol::Amount), "amount");
    }

    void totalsAddTheLines() {
        EntryLines lines(cashColumns());
        lines.setLine(1, saleLine(56, 2, 112));
        lines.append(saleLine(10, 5.5, 55));
        // An empty line among the filled ones must add nothing to either total.
        lines.append(EntryLine());
        const DiscountChoice senior = choiceOf("options senior vat");
        ComputeAllAssessmentDiscounts(lines, senior);
        QCOMPARE(GetTotalCharges(lines).toDouble(), 80.0 + 39.29);  // 55 / 1.12 = 49.11, less 9.82
        QCOMPARE(GetTotalDiscount(lines, senior).toDouble(), 20.0 + 9.82);
        // None in the option layout shows no discount total.
        QCOMPARE(GetTotalDiscount(lines, choiceOf("options")).toDouble(), 0.0);
        EntryLines empty(cashColumns());
        QCOMPARE(GetTotalCharges(empty).toDouble(), 0.0);
    }

    // The VAT-less price of senior-citizen pricing does not stay once it ends.
    void sellingPriceFollowsTheSplit() {
        EntryLines lines(cashColumns());
        lines.setLine(1, saleLine(100, 1, 100));
        ComputeAllAssessmentDiscounts(lines, choiceOf("options senior vat"));
        QCOMPARE(lines.line(1).sale.sellingPrice.toString(), QString("89.2857"));
        // Computed again on the same lines: the price must come back from the untouched unit
        // price, since the last run left 100 / 1.12 = 89.2857 as the selling price.
        ComputeAllAssessmentDiscounts(lines, choiceOf("options vat"));
        QCOMPARE(lines.line(1).sale.sellingPrice.toString(), QString("100"));
    }

    // Removing discounts puts every line back at its gross, whatever its price rule.
    void removeDiscountsFromTheGross() {
        EntryLines lines(cashColumns());
        EntryLine fixed = saleLine(25, 2, 50);
        fixed.sale.outPatientAmount = Currency::fromDouble(80);  // the out-patient price is not the line's price
        lines.setLine(1, fixed);
        lines.append(saleLine(10, 3, 30));
        ComputeAllAssessmentDiscounts(lines, choiceOf("options senior vat"));
        RemoveAssessmentDiscounts(lines, false);
        QCOMPARE(lines.text(1, cashcol::Amount), QString("50.00"));
        // The removed discount and VAT become empty cells, not "0.00".
        QCOMPARE(lines.text(1, cashcol::Discount), QString());
        QCOMPARE(lines.text(1, cashcol::VAT), QString());
        QCOMPARE(lines.text(2, cashcol::Amount), QString("30.00"));
        QCOMPARE(lines.line(1).sale.sellingPrice.toString(), QString("25"));
        // This 80 is 50 + 30, the two grosses; it only happens to equal the out-patient amount set
        // above.
        QCOMPARE(GetTotalCharges(lines).toDouble(), 80.0);
    }

    // The type is the part of the name before the dash, as "OD" of "OD-OTHER", except where a
    // site's row says otherwise.
    void discountFactsOfALine_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("switch13");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("rate");
        QTest::newRow("senior citizen") << ""
                                        << "options senior" << false << "CF-SENIOR CITIZENS DISCOUNT"
                                        << "CF" << 20.0;
        QTest::newRow("others") << ""
                                << "options others=OD-OTHER rate=5" << false << "OD-OTHER"
                                << "OD" << 5.0;
        // The rate text is no number here, so the rate is 0 while name and type are kept.
        QTest::newRow("charge at cost has no rate") << ""
                                                    << "options others=AC-AT atcost rate=At Cost" << false << "AC-AT"
                                                    << "AC" << 0.0;
        QTest::newRow("none") << ""
                              << "options" << false << ""
                              << "" << 0.0;
        QTest::newRow("class ticked") << ""
                                      << "typeA class=ED-EMPLOYEE percent=10" << false << "ED-EMPLOYEE"
                                      << "ED" << 10.0;
        // At this site the type carries the percent text "10" instead of the class code "ED".
        QTest::newRow("NUGE code is the rate") << "NUGE"
                                               << "typeA class=ED-EMPLOYEE percent=10" << false << "ED-EMPLOYEE"
                                               << "10" << 10.0;
        // With the class box unticked, name and rate are withheld but the type is still given.
        QTest::newRow("switch 13 unticked class") << ""
                                                  << "class=ED-EMPLOYEE percent=10" << true << ""
                                                  << "ED" << 0.0;
    }

    void discountFactsOfALine() {
        QFETCH(QString, site);
        QFETCH(QString, choice);
        QFETCH(bool, switch13);
        AssessmentRules rules;
        rules.site = site;
        rules.switch13 = switch13;
        rules.seniorRate = 20;
        const RowDiscount d = GetRowDiscountInfo(saleLine(10, 1, 10), choiceOf(choice), rules);
        QTEST(d.name, "name");
        QTEST(d.type, "type");
        QTEST(d.rate, "rate");
    }

    // With the hospital's employee discount a line's discount is its employee
    // discount, named by the employee discount type unless a discount is chosen.
    void employeeDiscountOfALine_data() {
        // The employee class only fills in for None in the option layout; a discount that was
        // chosen keeps its own name, and an unticked class gives none.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("name");
        QTest::newRow("option None") << ""
                                     << "options"
                                     << "ED-EMPLOYEE";
        QTest::newRow("option None at KEJ") << "KEJ"
                                            << "options"
                                            << "";
        QTest::newRow("senior citizen") << ""
                                        << "options senior"
                                        << "CF-SENIOR CITIZENS DISCOUNT";
        QTest::newRow("class not ticked") << ""
                                          << "class=OD-OTHER percent=10"
                                          << "";
        QTest::newRow("class ticked") << ""
                                      << "typeA class=OD-OTHER percent=10"
                                      << "OD-OTHER";
    }

    void employeeDiscountOfALine() {
        QFETCH(QString, site);
        QFETCH(QString, choice);
        AssessmentRules rules;
        rules.site = site;
        rules.employeeDiscount = true;
        rules.employeeClass = "ED-EMPLOYEE";
        EntryLine line = saleLine(10, 2, 20);
        // The two discounts differ, 3.5 and 2, so the amount returned shows which field was read:
        // markupOut with the employee discount on, the line's own discount with it off.
        line.markupOut = 3.5;
        line.sale.discount = 2;
        const RowDiscount d = GetRowDiscountInfo(line, choiceOf(choice), rules);
        QCOMPARE(d.amount, 3.5);
        QTEST(d.name, "name");
        rules.employeeDiscount = false;
        QCOMPARE(GetRowDiscountInfo(line, choiceOf(choice), rules).amount, 2.0);
    }

    void manufacturersDiscount() {
        EntryLine line = saleLine(10, 1, 10);
        line.sale.macDiscPercent = 5;
        line.sale.macDiscAmount = 10;
        // A percent that is set wins over the amount, and the figure itself is returned, 5, not 5
        // percent of the price.
        QCOMPARE(GetCardInfo(line), 5.0);
        line.sale.macDiscPercent = 0;
        line.sale.macDiscAmount = 7.5;
        QCOMPARE(GetCardInfo(line), 7.5);
    }

    // The number is padded with zeros to eight digits; a longer one keeps its last eight, so
    // 123456789 loses its leading 1.
    void preNumbers() {
        QCOMPARE(preNumberText(123), QString("PH00000123"));
        QCOMPARE(preNumberText(123456789), QString("PH23456789"));
    }
};

// The test class is declared in a source file, so its generated meta-object code has to be
// included below; without it the slots could not be found and run.
TABLORA_TEST(CashDiscounts)
#include "tst_CashDiscounts.moc"
