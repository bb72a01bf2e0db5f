#include "app/LinePricing.h"
#include "app/PriceLookups.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLine.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

Q_DECLARE_METATYPE(tablora::PricingContext)
Q_DECLARE_METATYPE(tablora::ItemPrices)

namespace {
void seed(test::Fixture& f) {
    f.exec(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum) VALUES ('100', 'H1', 'H1'), ('200', 'H2', "
        "'VA'), "
        "('300', 'H3', 'C1')");
    f.exec("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company) VALUES ('C1', ' ')");
    f.exec("INSERT INTO RADIOLOGY..tbRadPatientClass (IdNum, Class) VALUES ('200', 'P'), ('400', 'P')");
    f.exec(
        "INSERT INTO tbInvMaster (ItemID, ItemName, isMDRP, MDRPDrugPrice) VALUES ('A', 'PLAIN', 0, 0), ('F', 'FIXED', "
        "0, 0), "
        "('M', 'MDRP', 1, 3.5), ('007', 'ZEROS', 0, 0)");
    // A satellite's row of F comes first: the line's own location prices it.
    f.exec(
        "INSERT INTO tbInvent (ItemID, LocationID, FixedCharge, HMOMarkupInPrice, VASellingPrice) VALUES "
        "('A', '20', NULL, 7, 6), ('F', '186', 99, NULL, NULL), ('F', '20', 5, NULL, NULL), ('M', '20', NULL, 7, "
        "NULL), ('007', '20', 0.45, 9, NULL)");
}

PricingContext context(const QString& admission, double markUp = 0) {
    PricingContext c;
    c.patientKey = admission;
    c.roomMarkUp = markUp;
    c.locationId = "20";
    return c;
}
}  // namespace

// The price rule of a request line, case by case.
class LinePricingRules : public QObject {
    Q_OBJECT
private slots:
    void priceRule_data() {
        QTest::addColumn<PricingContext>("ctx");
        QTest::addColumn<QString>("item");
        QTest::addColumn<ItemPrices>("prices");
        QTest::addColumn<double>("q");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("mdrp");

        ItemPrices p;
        p.SellingPriceIn = 10;
        p.SellingPriceOut = 9;
        p.AverageCost = 6;
        p.RateA = 10;
        p.RateB = 8;
        p.MarkupIn = 12.5;
        QTest::newRow("selling price") << context("100") << "A" << p << 3.0 << "10"
                                       << "10"
                                       << "30.00" << false;
        PricingContext room = context("100", 25);
        room.socializePricing = true;
        QTest::newRow("room mark-up") << room << "A" << p << 3.0 << "12.5"
                                      << "12.5"
                                      << "37.50" << false;
        PricingContext zob = room;
        zob.clientCode = "ZOB";
        QTest::newRow("room mark-up at ZOB") << zob << "A" << p << 3.0 << "7.5"
                                             << "7.5"
                                             << "22.50" << false;
        ItemPrices odd = p;
        odd.SellingPriceIn = 10.1;
        PricingContext room15 = context("100", 15);
        room15.socializePricing = true;
        QTest::newRow("mark-up keeps its decimals") << room15 << "A" << odd << 3.0 << "11.615"
                                                    << "11.615"
                                                    << "34.85" << false;
        PricingContext noMarkUp = context("100", 0);
        noMarkUp.socializePricing = true;
        QTest::newRow("room without mark-up") << noMarkUp << "A" << p << 3.0 << "10"
                                              << "10"
                                              << "30.00" << false;
        PricingContext group = context("100");
        group.markUpGroup = true;
        QTest::newRow("mark-up group") << group << "A" << p << 2.0 << "11.25"
                                       << "11.25"
                                       << "22.50" << false;
        PricingContext truv = context("999");
        truv.clientCode = "TRUV";
        QTest::newRow("TRUV without company row: rate B") << truv << "A" << p << 2.0 << "8"
                                                          << "8"
                                                          << "16.00" << false;
        PricingContext truvBlank = context("300");
        truvBlank.clientCode = "TRUV";
        QTest::newRow("TRUV blank company: selling price") << truvBlank << "A" << p << 2.0 << "10"
                                                           << "10"
                                                           << "20.00" << false;
        QTest::newRow("fixed charge") << context("100") << "F" << p << 4.0 << "10"
                                      << "10"
                                      << "20.00" << false;
        PricingContext hmo = context("400");
        hmo.invSwitch104 = true;
        QTest::newRow("HMO") << hmo << "A" << p << 3.0 << "7"
                             << "10"
                             << "21.00" << false;
        QTest::newRow("HMO item code keeps its zeros") << hmo << "007" << p << 2.0 << "9"
                                                       << "10"
                                                       << "18.00" << false;
        QTest::newRow("HMO and MDRP: MDRP wins") << hmo << "M" << p << 2.0 << "3.5"
                                                 << "10"
                                                 << "7.00" << true;
        PricingContext va = context("200");
        va.invSwitch103 = true;
        va.invSwitch104 = true;
        QTest::newRow("VA and HMO: VA wins") << va << "A" << p << 3.0 << "6"
                                             << "10"
                                             << "18.00" << false;
    }

    void priceRule() {
        test::Fixture f;
        seed(f);
        QFETCH(PricingContext, ctx);
        QFETCH(QString, item);
        QFETCH(ItemPrices, prices);
        QFETCH(double, q);
        const LinePrice line = LinePricing(ctx).price(item, prices, q);
        QTEST(plainNumber(line.unitPrice), "unit");
        QTEST(plainNumber(line.basePrice), "base");
        QTEST(twoDecimalText(line.amount.toDouble()), "amount");
        QTEST(line.mdrp, "mdrp");
        QCOMPARE(line.sellOut, 9.0);
        QCOMPARE(line.fixedPrice, item == "F" || item == "007");
        QVERIFY(Prompt::shown().isEmpty());
    }

    // An out-patient visit's prices: the account's out-patient prices, the site rules, no room mark-up.
    void visitPriceRule_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("visit");
        QTest::addColumn<bool>("outPrice");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("q");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("amount");

        QTest::newRow("plain account: out-patient price") << ""
                                                          << "OP1" << false << false << "A" << 2.0 << "9"
                                                          << "18.00";
        QTest::newRow("out-price account") << ""
                                           << "OP1" << true << false << "A" << 2.0 << "9"
                                           << "18.00";
        QTest::newRow("group, out-price account: mark-up out") << ""
                                                               << "OP1" << true << true << "A" << 2.0 << "12"
                                                               << "24.00";
        QTest::newRow("group, plain account: mark-up in") << ""
                                                          << "OP1" << false << true << "A" << 2.0 << "11.25"
                                                          << "22.50";
        QTest::newRow("LOBIX, class I account") << "LOBIX"
                                                << "OP2" << false << false << "A" << 2.0 << "10"
                                                << "20.00";
        QTest::newRow("LOBIX, class I, out-price") << "LOBIX"
                                                   << "OP2" << true << false << "A" << 2.0 << "9"
                                                   << "18.00";
        QTest::newRow("LOBIX, own account") << "LOBIX"
                                            << "OP1" << false << false << "A" << 2.0 << "9"
                                            << "18.00";
        QTest::newRow("fixed charge") << ""
                                      << "OP1" << false << false << "F" << 3.0 << "9"
                                      << "15.00";
        QTest::newRow("FEMU, ER visit: in-patient price over the fixed charge")
            << "FEMU"
            << "OP3" << false << false << "F" << 3.0 << "10"
            << "30.00";
        QTest::newRow("FEMU, plain visit") << "FEMU"
                                           << "OP1" << false << false << "A" << 3.0 << "9"
                                           << "27.00";
    }

    void visitPriceRule() {
        test::Fixture f;
        seed(f);
        f.exec("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class) VALUES ('CI', 'IN-PRICED CO', 'I')");
        f.exec(
            "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, ERNum) VALUES ('OP1', 'H1', 'H1', 0), "
            "('OP2', 'H2', 'CI', 0), ('OP3', 'H3', 'H3', 1021)");
        QFETCH(QString, site);
        QFETCH(QString, visit);
        QFETCH(bool, outPrice);
        QFETCH(bool, group);
        QFETCH(QString, item);
        QFETCH(double, q);
        ItemPrices p;
        p.SellingPriceIn = 10;
        p.SellingPriceOut = 9;
        p.RateA = 10;
        p.RateB = 8;
        p.MarkupIn = 12.5;
        p.MarkupOut = 20;
        PricingContext ctx = context(visit);
        ctx.rules = PriceRules::Outpatient;
        ctx.clientCode = site;
        ctx.markUpGroup = group;
        ctx.outPriceAccount = outPrice;
        const LinePrice line = LinePricing(ctx).price(item, p, q);
        QTEST(plainNumber(line.unitPrice), "unit");
        QTEST(twoDecimalText(line.amount.toDouble()), "amount");
        QCOMPARE(line.sellIn, 10.0);
        QCOMPARE(line.sellOut, 9.0);
        QCOMPARE(line.fixedPrice, item == "F");
    }

    // The grid shows the mark-up group's price with two decimals; any other price as worked out or given.
    void unitPriceShownAsItsRuleWritesIt_data() {
        QTest::addColumn<PricingContext>("ctx");
        QTest::addColumn<QString>("shown");
        PricingContext group = context("100");
        group.markUpGroup = true;
        QTest::newRow("mark-up group") << group << "12.00";
        PricingContext visitGroup = PricingContext::forVisit(PricedEntry::WardRequest, "OP1", false, "20");
        visitGroup.markUpGroup = true;
        QTest::newRow("mark-up group, out-patient") << visitGroup << "12.00";
        PricingContext roomFirst = context("100", 25);
        roomFirst.socializePricing = true;
        roomFirst.markUpGroup = true;
        QTest::newRow("room mark-up before the group") << roomFirst << "12.5";
        PricingContext hmo = group;
        hmo.patientKey = "400";
        hmo.invSwitch104 = true;
        QTest::newRow("HMO price over the group's") << hmo << "7";
        QTest::newRow("selling price") << context("100") << "10";
    }
    void unitPriceShownAsItsRuleWritesIt() {
        test::Fixture f;
        seed(f);
        QFETCH(PricingContext, ctx);
        ItemPrices p;
        p.SellingPriceIn = 10;
        p.RateA = 10;
        p.MarkupIn = 20;
        const LinePrice price = LinePricing(ctx).price("A", p, 1);
        EntryLine line;
        line.unitPrice = price.unitPrice;
        line.priceInCents = price.inCents;
        QTEST(line.text(EntryField::UnitPrice), "shown");
    }

    void fixedChargeKeepsTheBasePrice() {
        test::Fixture f;
        seed(f);
        ItemPrices p;
        p.SellingPriceIn = 2.25;
        const LinePrice line = LinePricing(context("100")).price("F", p, 4);
        QCOMPARE(line.fixedCharge, 5.0);
        QCOMPARE(line.unitPrice, 2.25);
        QCOMPARE(line.amount, Currency::fromText("20"));
    }

    // A committed quantity: the line's unit price and fixed charge; the HMO, VA
    // and MDRP prices change the amount only.
    void quantityAmount_data() {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("unit");
        QTest::addColumn<double>("fixed");
        QTest::addColumn<double>("q");
        QTest::addColumn<QString>("amount");
        QTest::newRow("below one") << "100"
                                   << "A" << 0.45 << 0.0 << 1.0 << "0.45";
        QTest::newRow("two at a quarter") << "100"
                                          << "A" << 0.25 << 0.0 << 2.0 << "0.5";
        QTest::newRow("a half centavo rounds away") << "100"
                                                    << "A" << 0.125 << 0.0 << 1.0 << "0.13";
        QTest::newRow("fixed charge") << "100"
                                      << "007" << 0.1 << 0.45 << 1.0 << "0.45";
        QTest::newRow("the line's fixed charge") << "100"
                                                 << "F" << 2.0 << 5.0 << 3.0 << "15";
        QTest::newRow("plain") << "100"
                               << "A" << 12.5 << 0.0 << 4.0 << "50";
        QTest::newRow("HMO price") << "400"
                                   << "A" << 12.5 << 0.0 << 2.0 << "14";
        QTest::newRow("MDRP line at its changed price") << "100"
                                                        << "M" << 4.25 << 0.0 << 2.0 << "8.5";
    }

    void quantityAmount() {
        test::Fixture f;
        seed(f);
        QFETCH(QString, patient);
        QFETCH(QString, item);
        QFETCH(double, unit);
        QFETCH(double, fixed);
        QFETCH(double, q);
        PricingContext ctx = context(patient);
        ctx.invSwitch104 = true;
        const LinePrice line = LinePricing(ctx).quantityAmount(item, unit, fixed, q);
        QTEST(line.amount.toString(), "amount");
        QCOMPARE(line.unitPrice, unit);
    }

    // The ward request and the manual posting price alike but where their table of differences says.
    void entriesDiffer_data() {
        QTest::addColumn<PricingContext>("ctx");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("requestUnit");
        QTest::addColumn<QString>("requestAmount");
        QTest::addColumn<QString>("manualUnit");
        QTest::addColumn<QString>("manualAmount");
        PricingContext room = context("100", 15);
        room.socializePricing = true;
        QTest::newRow("room mark-up: kept, or in centavos") << room << "A"
                                                            << "11.615"
                                                            << "34.85"
                                                            << "11.62"
                                                            << "34.86";
        PricingContext varnelo = context("100");
        varnelo.varnelo = true;
        QTest::newRow("Varnelo plan: manual only") << varnelo << "A"
                                                   << "10.1"
                                                   << "30.30"
                                                   << "4"
                                                   << "12.00";
        PricingContext outPrice = context("OP1");
        outPrice.rules = PriceRules::Outpatient;
        outPrice.outPriceAccount = true;
        outPrice.markUpGroup = true;
        QTest::newRow("out-price account: group first, or out price first") << outPrice << "A"
                                                                            << "12"
                                                                            << "36.00"
                                                                            << "9"
                                                                            << "27.00";
        PricingContext raqu = context("OP2");
        raqu.rules = PriceRules::Outpatient;
        raqu.clientCode = "RAQU";
        QTest::newRow("RAQU classed account: manual only") << raqu << "A"
                                                           << "9"
                                                           << "27.00"
                                                           << "10.1"
                                                           << "30.30";
        PricingContext femu = context("OP3");
        femu.rules = PriceRules::Outpatient;
        femu.clientCode = "FEMU";
        QTest::newRow("FEMU ER visit: over the fixed charge, or under it") << femu << "F"
                                                                           << "10.1"
                                                                           << "30.30"
                                                                           << "10.1"
                                                                           << "15.00";
    }

    void entriesDiffer() {
        test::Fixture f;
        seed(f);
        f.exec("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class) VALUES ('CI', 'IN-PRICED CO', 'I')");
        f.exec(
            "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, ERNum) VALUES ('OP1', 'H1', 'H1', 0), "
            "('OP2', 'H2', 'CI', 0), ('OP3', 'H3', 'H3', 1021)");
        f.exec("INSERT INTO BUILD_FILE..tbCoVarneloPatient (IDNum, Varnelo) VALUES ('100', 1)");
        f.exec("UPDATE tbInvent SET VarneloPrice = 4 WHERE ItemID = 'A'");
        QFETCH(PricingContext, ctx);
        QFETCH(QString, item);
        ItemPrices p;
        p.SellingPriceIn = 10.1;
        p.SellingPriceOut = 9;
        p.RateA = 10;
        p.MarkupIn = 12.5;
        p.MarkupOut = 20;
        const LinePrice request = LinePricing(ctx).price(item, p, 3);
        QTEST(plainNumber(request.unitPrice), "requestUnit");
        QTEST(twoDecimalText(request.amount.toDouble()), "requestAmount");
        ctx.entry = PricedEntry::ManualPosting;
        const LinePrice manual = LinePricing(ctx).price(item, p, 3);
        QTEST(plainNumber(manual.unitPrice), "manualUnit");
        QTEST(twoDecimalText(manual.amount.toDouble()), "manualAmount");
    }

    void numberTexts() {
        QCOMPARE(plainNumber(12.5), QString("12.5"));
        QCOMPARE(plainNumber(10.1 * 15 / 100 + 10.1), QString("11.615"));
        QCOMPARE(plainNumber(0), QString("0"));
        QCOMPARE(twoDecimalText(0.5), QString("0.50"));
    }
};

TABLORA_TEST(LinePricingRules)
#include "tst_LinePricingRules.moc"
