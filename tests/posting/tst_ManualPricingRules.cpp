/*
 * Checks the price calculation behind the manual posting windows directly, without opening a
 * window. The data functions pair a PricingContext, which holds the site's switches and the
 * patient, with an item code; LinePricing then reads the seeded patient, company and stock rows
 * and returns a unit price and an amount. Inpatient rows price 3 pieces, outpatient rows 2 and
 * committed quantities 4. Since many rules can apply to one patient, several rows enable competing
 * rules to fix which one wins, and seed has to run before any pricing call.
 */
#include "app/LinePricing.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLine.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

// Lets QTest store a PricingContext in a data column through QVariant. It must stand at global
// scope, before the first addColumn that uses the type.
Q_DECLARE_METATYPE(tablora::PricingContext)

namespace {
void seed(test::Fixture& f) {
    f.exec(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum) VALUES ('100', 'H1', 'H1'), ('200', 'H2', "
        "'VA'), "
        "('300', 'H3', 'C1')");
    f.exec(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum) VALUES ('OP1', 'H1', 'H1'), "
        "('OPVA', 'H2', 'VA'), ('OPI', 'H3', 'CI'), ('OPER', 'H4', 'H4')");
    f.exec("UPDATE PATIENT_DATA..tbOutPatient SET ERNum = 7 WHERE IDNum = 'OPER'");
    f.exec(
        "INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class, OutPrice) VALUES ('C1', ' ', '', 0), "
        "('CI', 'INSURER', 'I', 0), ('OUT', 'OUT PRICE CO', '', 1)");
    f.exec("INSERT INTO BUILD_FILE..tbCoVarneloPatient (IDNum, Varnelo) VALUES ('100', 1), ('OP1', 1)");
    f.exec("INSERT INTO RADIOLOGY..tbRadPatientClass (IdNum, Class) VALUES ('200', 'P'), ('400', 'P'), ('OPH', 'P')");
    f.exec(
        "INSERT INTO tbInvMaster (ItemID, ItemName, isMDRP, MDRPDrugPrice, isVATExempt) VALUES ('A', 'PLAIN', 0, 0, "
        "0), "
        "('F', 'FIXED', 0, 0, 0), ('M', 'MDRP', 1, 3.5, 0), ('007', 'ZEROS', 0, 0, 0), ('V', 'VAT FREE', 0, 0, 1)");
    // Items hold competing prices so that the winner shows in the result: M has HMO and VA prices
    // beside its MDRP price. V has a fixed charge of 0, which must not count as a charge, or its
    // amounts would be zero.
    f.exec(
        "INSERT INTO tbInvent (ItemID, LocationID, FixedCharge, HMOMarkupInPrice, HMOMarkupOutPrice, VASellingPrice, "
        "VarneloPrice) VALUES ('A', '20', NULL, 7, 6.5, 6, 4), ('F', '20', 5, NULL, NULL, NULL, NULL), "
        "('M', '20', NULL, 7, 7, 5, NULL), ('007', '20', 0.45, 9, 8, NULL, NULL), ('V', '20', 0, NULL, NULL, NULL, "
        "NULL)");
}

// Starts with only the entry, rule set, patient and location filled in; each case then turns on
// what it needs. Location 20 has to match the seeded stock rows, which hold the fixed, HMO, VA and
// Varnelo prices.
PricingContext context(bool outPatient, const QString& patient) {
    PricingContext c;
    c.entry = PricedEntry::ManualPosting;
    c.rules = outPatient ? PriceRules::Outpatient : PriceRules::Inpatient;
    c.patientKey = patient;
    c.locationId = "20";
    return c;
}

// The unit price as the line's grid cell shows it.
QString unitPriceCell(const LinePrice& price) {
    EntryLine line;
    line.itemCode = QStringLiteral("X");
    line.unitPrice = price.unitPrice;
    // This flag decides between "12.00" and "12" in the cell, so the expected unit texts test the
    // format as well as the value.
    line.priceInCents = price.inCents;
    return line.text(EntryField::UnitPrice);
}

// The out price, average cost and rate B all differ from the in price of 10, so a wrong base shows
// in the result. RateA equals the in price, and these cases cannot tell the two apart.
ItemPrices prices() {
    ItemPrices p;
    p.SellingPriceIn = 10;
    p.SellingPriceOut = 12;
    p.AverageCost = 6;
    p.RateA = 10;
    p.RateB = 8;
    p.MarkupIn = 12.5;
    return p;
}
}  // namespace

// The price rules of the two manual posting windows, case by case.
// Unit prices from a room mark-up, mark-up group, HMO or VA rule show their centavos; the others show plain.
class ManualPricingRules : public QObject {
    Q_OBJECT
private slots:
    void inpatientRules_data() {
        QTest::addColumn<PricingContext>("ctx");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("mdrp");
        QTest::newRow("selling price") << context(false, "100") << "A"
                                       << "10"
                                       << "30.00" << false;
        PricingContext room = context(false, "100");
        room.socializePricing = true;
        // 20 percent on the selling price of 10 gives 12.00, and three pieces give 36.00.
        room.roomMarkUp = 20;
        QTest::newRow("room mark-up first") << room << "A"
                                            << "12.00"
                                            << "36.00" << false;
        PricingContext zob = room;
        // With this client code the same 20 percent goes on the average cost: 6 becomes 7.20, and
        // three pieces 21.60.
        zob.clientCode = "ZOB";
        QTest::newRow("room mark-up on the average cost at ZOB") << zob << "A"
                                                                 << "7.20"
                                                                 << "21.60" << false;
        PricingContext noRoom = context(false, "100");
        // Room pricing is on but no room mark-up is given, so the price falls through to the plain
        // 10.
        noRoom.socializePricing = true;
        QTest::newRow("no room mark-up: the next rule") << noRoom << "A"
                                                        << "10"
                                                        << "30.00" << false;
        PricingContext group = context(false, "100");
        // The 12.5 mark-up is a percentage: 10 becomes 11.25, and three pieces 33.75.
        group.markUpGroup = true;
        QTest::newRow("mark-up group") << group << "A"
                                       << "11.25"
                                       << "33.75" << false;
        PricingContext truv = context(false, "999");
        truv.clientCode = "TRUV";
        QTest::newRow("rate B at TRUV") << truv << "A"
                                        << "8"
                                        << "24.00" << false;
        // Patient 300 does have an account, but its company name is a single space. That case
        // keeps the selling price of 10 instead of rate B at 8.
        PricingContext truvBlank = context(false, "300");
        truvBlank.clientCode = "TRUV";
        QTest::newRow("TRUV with a blank company: selling price") << truvBlank << "A"
                                                                  << "10"
                                                                  << "30.00" << false;
        PricingContext varnelo = context(false, "100");
        varnelo.varnelo = true;
        QTest::newRow("Varnelo patient") << varnelo << "A"
                                         << "4"
                                         << "12.00" << false;
        // The site switch alone is not enough. Patient 300 has no Varnelo row, so the item's price
        // of 4 is not used.
        PricingContext notVarnelo = context(false, "300");
        notVarnelo.varnelo = true;
        QTest::newRow("Varnelo site, other patient: selling price") << notVarnelo << "A"
                                                                    << "10"
                                                                    << "30.00" << false;
        // A fixed charge changes the amount and not the unit price: the cell still shows 10 while
        // three pieces cost 3 times 5, or 15.00.
        QTest::newRow("fixed charge over the site rule") << context(false, "100") << "F"
                                                         << "10"
                                                         << "15.00" << false;
        // Item 007 has both a fixed charge of 0.45 and an HMO in-patient price of 9. The HMO price
        // replaces both unit and amount, giving 27.00 and not 1.35.
        PricingContext hmo = context(false, "400");
        hmo.invSwitch104 = true;
        QTest::newRow("HMO over the fixed charge") << hmo << "007"
                                                   << "9.00"
                                                   << "27.00" << false;
        // Patient 200 qualifies for both rules, through the VA account and class P. Item A costs 7
        // under HMO and 6 under VA, so 6.00 shows that VA wins.
        PricingContext va = context(false, "200");
        va.invSwitch103 = true;
        va.invSwitch104 = true;
        QTest::newRow("VA over HMO") << va << "A"
                                     << "6.00"
                                     << "18.00" << false;
        // The same context with item M: its MDRP price of 3.5 beats its VA price of 5 and HMO
        // price of 7. This is the one in-patient row that expects the mdrp mark.
        QTest::newRow("MDRP over everything") << va << "M"
                                              << "3.5"
                                              << "10.50" << true;
    }

    void inpatientRules() {
        test::Fixture f;
        seed(f);
        QFETCH(PricingContext, ctx);
        QFETCH(QString, item);
        const LinePrice line = LinePricing(ctx).price(item, prices(), 3);
        QTEST(unitPriceCell(line), "unit");
        QTEST(twoDecimalText(line.amount.toDouble()), "amount");
        QTEST(line.mdrp, "mdrp");
        // The actual price stays at the in-patient selling price, whichever rule set the unit
        // price.
        QCOMPARE(line.actualPrice, 10.0);
        QCOMPARE(Prompt::shownTexts(), QStringList());
    }

    // The numbers in the row names give the order in which the rules are tried. The "actual"
    // column is separate from the unit price: it is 12 under the first two rules and 10 in the
    // other rows.
    void outpatientRules_data() {
        QTest::addColumn<PricingContext>("ctx");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("amount");
        QTest::newRow("out-patient price") << context(true, "OP1") << "A"
                                           << "12"
                                           << "10"
                                           << "24.00";
        PricingContext opd = context(true, "OP1");
        opd.opdPrice = true;
        // The mark-up group is turned on as well, so a unit of 12 proves that the out price is
        // tried first; the group would give 11.25.
        opd.markUpGroup = true;
        QTest::newRow("1: every out-patient at the out price") << opd << "A"
                                                               << "12"
                                                               << "12"
                                                               << "24.00";
        PricingContext account = context(true, "OP1");
        account.outPriceAccount = true;
        account.markUpGroup = true;
        QTest::newRow("2: an out-price account") << account << "A"
                                                 << "12"
                                                 << "12"
                                                 << "24.00";
        PricingContext group = context(true, "OP1");
        // The mark-up is taken on 10, not on the out price: 12.5 percent on 12 would be 13.50.
        group.markUpGroup = true;
        QTest::newRow("3: mark-up group") << group << "A"
                                          << "11.25"
                                          << "10"
                                          << "22.50";
        PricingContext truv = context(true, "OPX");
        truv.clientCode = "TRUV";
        QTest::newRow("4: rate B at TRUV") << truv << "A"
                                           << "8"
                                           << "10"
                                           << "16.00";
        PricingContext varnelo = context(true, "OP1");
        varnelo.varnelo = true;
        QTest::newRow("5: Varnelo patient") << varnelo << "A"
                                            << "4"
                                            << "10"
                                            << "8.00";
        // OPI has no Varnelo row, so the search goes on past this rule and ends at the out price
        // of 12.
        PricingContext notVarnelo = context(true, "OPI");
        notVarnelo.varnelo = true;
        QTest::newRow("5: other patient falls through") << notVarnelo << "A"
                                                        << "12"
                                                        << "10"
                                                        << "24.00";
        // OPI's account CI belongs to a company of class I, which brings the price down from 12 to
        // the in-patient 10.
        PricingContext lobix = context(true, "OPI");
        lobix.clientCode = "LOBIX";
        QTest::newRow("6: LOBIX class I account") << lobix << "A"
                                                  << "10"
                                                  << "10"
                                                  << "20.00";
        PricingContext raqu = context(true, "OPI");
        raqu.clientCode = "RAQU";
        QTest::newRow("6: RAQU account with a class") << raqu << "A"
                                                      << "10"
                                                      << "10"
                                                      << "20.00";
        // OP1's account is its own hospital number and matches no company, so there is no class
        // and the out price stays.
        PricingContext raquOwn = context(true, "OP1");
        raquOwn.clientCode = "RAQU";
        QTest::newRow("6: RAQU paying patient") << raquOwn << "A"
                                                << "12"
                                                << "10"
                                                << "24.00";
        // OPER is an out-patient whose ERNum is 7; that number is what earns the in-patient price
        // with this client code.
        PricingContext femu = context(true, "OPER");
        femu.clientCode = "FEMU";
        QTest::newRow("FEMU emergency patient at the in-patient price") << femu << "A"
                                                                        << "10"
                                                                        << "10"
                                                                        << "20.00";
        // As for in-patients, the charge of 5 sets the amount, 10.00 for two, and the unit cell
        // keeps 12.
        QTest::newRow("fixed charge") << context(true, "OP1") << "F"
                                      << "12"
                                      << "10"
                                      << "10.00";
        // The exemption takes the tax out of the amount only: 2 times 12 is 24, and 24 divided by
        // 1.12 is 21.43. The unit price still shows 12.
        PricingContext vat = context(true, "OP1");
        vat.invSwitch106 = true;
        QTest::newRow("VAT exempt") << vat << "V"
                                    << "12"
                                    << "10"
                                    << "21.43";
        // The code must reach the query as text. Read as a number, 007 would become 7 and miss its
        // stock row, and the HMO out-patient price of 8 would not be found.
        PricingContext hmo = context(true, "OPH");
        hmo.invSwitch104 = true;
        QTest::newRow("HMO out-patient price, code kept as text") << hmo << "007"
                                                                  << "8.00"
                                                                  << "10"
                                                                  << "16.00";
        PricingContext va = context(true, "OPVA");
        va.invSwitch103 = true;
        QTest::newRow("VA price") << va << "A"
                                  << "6.00"
                                  << "10"
                                  << "12.00";
        // MDRP wins over the VA price here too: two pieces at 3.5 make 7.00, where VA would give
        // 10.00.
        QTest::newRow("MDRP") << va << "M"
                              << "3.5"
                              << "10"
                              << "7.00";
    }

    void outpatientRules() {
        test::Fixture f;
        seed(f);
        QFETCH(PricingContext, ctx);
        QFETCH(QString, item);
        const LinePrice line = LinePricing(ctx).price(item, prices(), 2);
        QTEST(unitPriceCell(line), "unit");
        QTEST(plainNumber(line.actualPrice), "actual");
        QTEST(twoDecimalText(line.amount.toDouble()), "amount");
        QVERIFY(Prompt::shown().isEmpty());
    }

    // These rows cover pricing again once a quantity is committed, where the line's own unit price
    // is the starting point. That is why the VAT exempt out-patient shows 10 and not 12: 4 times
    // 10 is 40, and 40 divided by 1.12 is 35.71.
    void committedQuantityUsesTheLinesOwnCode_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("amount");
        QTest::newRow("plain") << false << "100"
                               << "A"
                               << "10"
                               << "40.00";
        QTest::newRow("fixed charge") << false << "100"
                                      << "F"
                                      << "10"
                                      << "20.00";
        QTest::newRow("MDRP by the line's code") << false << "100"
                                                 << "M"
                                                 << "3.5"
                                                 << "14.00";
        QTest::newRow("VA by the visit number") << true << "OPVA"
                                                << "A"
                                                << "6.00"
                                                << "24.00";
        QTest::newRow("VAT exempt out-patient") << true << "OP1"
                                                << "V"
                                                << "10"
                                                << "35.71";
    }

    void committedQuantityUsesTheLinesOwnCode() {
        test::Fixture f;
        seed(f);
        QFETCH(bool, outPatient);
        QFETCH(QString, patient);
        QFETCH(QString, item);
        PricingContext ctx = context(outPatient, patient);
        // Both switches are on for all rows, so the plain row also proves that they change nothing
        // for a patient off the VA account and an item that is not exempt.
        ctx.invSwitch103 = true;
        ctx.invSwitch106 = true;
        // The arguments after the code are the line's unit price, its fixed charge and the
        // quantity. Only F passes a charge, so 4 pieces cost 20.00. The MDRP and VA prices are not
        // passed in; they have to be found from the item code and the visit number.
        const LinePrice line = LinePricing(ctx).quantityAmount(item, 10, item == "F" ? 5 : 0, 4);
        QTEST(unitPriceCell(line), "unit");
        QTEST(twoDecimalText(line.amount.toDouble()), "amount");
    }
};

TABLORA_TEST(ManualPricingRules)
#include "tst_ManualPricingRules.moc"
