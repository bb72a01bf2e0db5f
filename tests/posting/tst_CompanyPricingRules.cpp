/*
 * Checks how a company line gets its prices, first through the two bare functions for price and
 * amount, then through a whole EntryLine filled from a fixture database. Each _data slot builds
 * the table that the slot of the same name reads by column name, so the two must change together.
 * Most expected figures are text, which tests the number of decimals shown as well as the value.
 */
#include "CompanyFixture.h"
#include "app/ItemLookups.h"
#include "platform/Numbers.h"
#include "posting/company/CompanyPricing.h"
#include "shared/entry/EntryLine.h"
#include "support/TestRegistry.h"

using namespace tablora;

class CompanyPricingRules : public QObject {
    Q_OBJECT
private slots:
    void unitPriceAndAmount_data() {
        QTest::addColumn<double>("listCost");
        QTest::addColumn<double>("markUp");
        QTest::addColumn<bool>("outPrice");
        QTest::addColumn<double>("sellingPriceOut");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("amount");
        QTest::newRow("cost 80 at 12.5%") << 80.0 << 12.5 << false << 0.0 << 3.0 << "90"
                                          << "270.00";
        // The unit price keeps its four decimals, 10.37 x 1.15 = 11.9255; rounding comes with the
        // amount, 23.851 to 23.85.
        QTest::newRow("unrounded price") << 10.37 << 15.0 << false << 0.0 << 2.0 << "11.9255"
                                         << "23.85";
        // 11.9255 x 10 = 119.255 is a tie that must go up. A unit price rounded first to 11.93
        // would give 119.30 instead.
        QTest::newRow("half a centavo up") << 10.37 << 15.0 << false << 0.0 << 10.0 << "11.9255"
                                           << "119.26";
        QTest::newRow("no list cost") << 0.0 << 20.0 << false << 0.0 << 5.0 << "0"
                                      << "0.00";
        QTest::newRow("fractional quantity") << 8.0 << 25.0 << false << 0.0 << 2.5 << "10"
                                             << "25.00";
        // With the flag set the price is the 12.5 given, not the 11.9255 that the mark-up would
        // make.
        QTest::newRow("out-patient price ignores mark-up") << 10.37 << 15.0 << true << 12.5 << 2.0 << "12.5"
                                                           << "25.00";
    }

    void unitPriceAndAmount() {
        QFETCH(double, listCost);
        QFETCH(double, markUp);
        QFETCH(bool, outPrice);
        QFETCH(double, sellingPriceOut);
        QFETCH(double, quantity);
        const double price = CompanyUnitPrice(listCost, markUp, outPrice, sellingPriceOut);
        QTEST(plainNumber(price), "unitPrice");
        QTEST(twoDecimalText(CompanyAmount(price, quantity).toDouble()), "amount");
    }

    void aLineIsPricedFromItsItem_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("outPrice");
        QTest::addColumn<bool>("withGsis");
        QTest::addColumn<QString>("listCost");
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("gsis");
        QTest::addColumn<QString>("amount");
        QTest::newRow("in-patient") << "102" << false << false << "10.37"
                                    << "11.9255"
                                    << ""
                                    << "23.85";
        // The price flag is off in this row, so the price stays the marked-up cost and just the
        // GSIS cell changes.
        QTest::newRow("out-patient with GSIS") << "102" << false << true << "10.37"
                                               << "11.9255"
                                               << "7.5"
                                               << "23.85";
        QTest::newRow("out-patient price") << "102" << true << true << "10.37"
                                           << "12.5"
                                           << "7.5"
                                           << "25.00";
        // An item without a master row prices to zero instead of failing, and the line still
        // records its mark-up of 15.
        QTest::newRow("no master row") << "199" << false << false << "0"
                                       << "0"
                                       << ""
                                       << "0.00";
    }

    void aLineIsPricedFromItsItem() {
        QFETCH(QString, item);
        QFETCH(bool, outPrice);
        QFETCH(bool, withGsis);
        test::CompanyFixture f;
        // The amount is set for every row, so a blank GSIS cell comes from the flag and not from
        // an empty column.
        f.exec("UPDATE tbInvent SET GSISAmount = 7.5 WHERE ItemID = '102'");
        EntryLine line;
        line.itemCode = item;
        line.issued = 2;
        PriceCompanyLine(line, {15, outPrice, withGsis}, ReadItemFacts(item, QStringLiteral("20")), 12.5);
        QTEST(line.text(EntryField::ListCost), "listCost");
        QTEST(line.text(EntryField::UnitPrice), "unitPrice");
        // The actual price is held against the unitPrice column because both cells must show the
        // same figure.
        QTEST(line.text(EntryField::ActualPrice), "unitPrice");
        QCOMPARE(line.text(EntryField::MarkUp), QString("15"));
        QTEST(line.text(EntryField::GSISAmount), "gsis");
        QTEST(line.text(EntryField::Amount), "amount");
    }
};

TABLORA_TEST(CompanyPricingRules)
#include "tst_CompanyPricingRules.moc"
