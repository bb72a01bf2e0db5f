/*
 * Checks the price, flag and discount look-ups against items with full, null and missing data.
 * Each test builds its own Fixture and fills it, mostly through prices(), then calls the look-ups
 * and compares rounded amounts. The cases keep apart a missing row, which gives zero, and a null
 * price, which depending on the look-up gives zero, throws, or keeps the regular price and shows a
 * message. Messages are read back from the scripted Prompt.
 */
#include "app/ItemLookups.h"
#include "app/PriceLookups.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "suite/ItemFacts.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
// Item 100009 has every price, 100010 has its rows but null prices, and 100011 has a master row
// only. Item 999, used by the tests, has no row at all.
void prices(test::Fixture& f) {
    f.exec(
        "INSERT INTO tbInvMaster (ItemID, MDRPDrugPrice, isSeniorDiscounted, FixedEmp, isVATExempt) VALUES "
        "('100009', 45.125, 1, 12.34565, 1), ('100010', NULL, NULL, NULL, 2), ('100011', 0, 0, 0, 0)");
    // Several prices sit on or beside a half cent, such as 48.125, 52.005 and 47.994, so that the
    // tests can tell how they are rounded. The row for location 186 holds different values, which
    // would show up if a look-up ignored the location.
    f.exec(
        "INSERT INTO tbInvent (ItemID, LocationID, FixedPrice, FixedCharge, HMOMarkupInPrice, HMOMarkupOutPrice, "
        "HMOPrice, VarneloPrice, VASellingPrice) VALUES "
        "('100009', '186', 9, 99, 0, 0, 0, 0, 0), "
        "('100009', '20', 50.5, 55.25, 48.125, 52.005, 47.994, 45.125, 44.445), "
        "('100010', '20', NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
}
}  // namespace

class PriceLookups : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test row. Scripted prompts are recorded in Prompt::shown(), so a message
    // does not wait for someone to close it.
    void init() { Prompt::setScripted(true); }

    void itemPrices_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("mdrp");
        QTest::addColumn<bool>("senior");
        QTest::addColumn<QString>("fixedPrice");
        QTest::addColumn<QString>("fixedCharge");
        QTest::addColumn<QString>("fixedEmp");
        QTest::addColumn<bool>("vatExempt");
        // The employee price 12.34565 is expected with four decimals as 12.3456, not rounded up to
        // 12.3457.
        QTest::newRow("set") << "100009" << 45.125 << true << "50.5"
                             << "55.25"
                             << "12.3456" << true;
        // The VAT flag of this item is 2 and still counts as exempt, just as 1 does, while its
        // null prices and null senior flag read as zero and false.
        QTest::newRow("nulls") << "100010" << 0.0 << false << "0"
                               << "0"
                               << "0" << true;
        QTest::newRow("no stock row") << "100011" << 0.0 << false << "0"
                                      << "0"
                                      << "0" << false;
        QTest::newRow("unknown item") << "999" << 0.0 << false << "0"
                                      << "0"
                                      << "0" << false;
    }
    void itemPrices() {
        QFETCH(QString, item);
        test::Fixture f;
        prices(f);
        const ItemFacts facts = ReadItemFacts(item, "20");
        QTEST(facts.mdrpPrice, "mdrp");
        QTEST(IsSeniorDiscounted(item), "senior");
        // The satellite's row comes first; the main location's own row counts.
        QTEST(facts.fixedPrice.toString(), "fixedPrice");
        QTEST(facts.fixedCharge.toString(), "fixedCharge");
        QTEST(facts.fixedEmployeePrice.toString(), "fixedEmp");
        QTEST(IsVATExempt(item), "vatExempt");
    }

    void varneloPriceRoundsHalvesAway() {
        test::Fixture f;
        prices(f);
        // 45.125 lies exactly on the half cent and must go up to 45.13; rounding halves to the
        // even digit would give 45.12.
        QCOMPARE(GetVarneloPrice("100009", "20"), 45.13);
        QCOMPARE(GetVarneloPrice("999", "20"), 0.0);
        // A missing row gives zero, but a row with a null price throws, so callers of this look-up
        // have to be ready for AppError.
        QVERIFY_THROWS_EXCEPTION(AppError, GetVarneloPrice("100010", "20"));
    }

    void hmoPrice_data() {
        QTest::addColumn<bool>("switch104");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("price");
        // With the switch on, the patient id chooses the price: this one gets the in-patient
        // markup 48.125, rounded to 48.13, while the id ending in B and the empty id get the
        // out-patient markup 52.005, rounded to 52.01.
        QTest::newRow("switch on, in-patient") << true << "2026000102"
                                               << "100009" << 48.13;
        QTest::newRow("switch on, out-patient") << true << "2026000045B"
                                                << "100009" << 52.01;
        QTest::newRow("switch on, empty id") << true << ""
                                             << "100009" << 52.01;
        QTest::newRow("switch on, no stock row") << true << "2026000102"
                                                 << "999" << 0.0;
        // A null markup price counts as zero here. With the switch off, a null price is a failure
        // instead, as the next test shows.
        QTest::newRow("switch on, null price") << true << "2026000102"
                                               << "100010" << 0.0;
        // With the switch off, HMOPrice applies even to the out-patient id, and 47.994 rounds down
        // to 47.99.
        QTest::newRow("switch off") << false << "2026000045B"
                                    << "100009" << 47.99;
        QTest::newRow("switch off, no row") << false << "2026000102"
                                            << "999" << 0.0;
    }
    void hmoPrice() {
        QFETCH(bool, switch104);
        QFETCH(QString, patient);
        QFETCH(QString, item);
        test::Fixture f;
        prices(f);
        // No row expects the regular price of 60.0, so falling back to it would be noticed. The
        // zero results must also come without a message.
        QTEST(GetHMOPrice(item, patient, "20", 60.0, switch104), "price");
        QVERIFY(Prompt::shown().isEmpty());
    }

    // A failed look-up keeps the line's regular price and says why.
    void failedSpecialPriceKeepsTheRegularPrice_data() {
        QTest::addColumn<bool>("va");
        QTest::newRow("HMO") << false;
        QTest::newRow("VA") << true;
    }
    void failedSpecialPriceKeepsTheRegularPrice() {
        QFETCH(bool, va);
        test::Fixture f;
        prices(f);
        // A null price cannot be read.
        const double price = va ? GetVAPrice("2026000101", "100010", "20", 61.5)
                                : GetHMOPrice("100010", "2026000101", "20", 61.5, false);
        QCOMPARE(price, 61.5);
        QCOMPARE(Prompt::shown().size(), 1);
        QCOMPARE(Prompt::shown().first().title, QString("Tablora"));
        QCOMPARE(Prompt::shown().first().buttons, Prompt::Buttons::Ok);
        // The second failure comes from the statement itself. Item 100009 has both special prices,
        // so a null value cannot be the cause this time.
        f.exec("DROP TABLE tbInvent");
        const double again = va ? GetVAPrice("2026000101", "100009", "20", 61.5)
                                : GetHMOPrice("100009", "2026000101", "20", 61.5, false);
        QCOMPARE(again, 61.5);
        // The first message is still in the list, so the newest one is examined; it has to name
        // the table that could not be read.
        QVERIFY(Prompt::shown().last().text.contains("tbInvent"));
    }

    void vaPrice() {
        test::Fixture f;
        prices(f);
        // 44.445 rounds up to 44.45, and the missing row below gives zero rather than the regular
        // 60.0. The patient comes first in this call, whereas GetHMOPrice takes the item first.
        QCOMPARE(GetVAPrice("2026000109", "100009", "20", 60.0), 44.45);
        QCOMPARE(GetVAPrice("2026000109", "999", "20", 60.0), 0.0);
    }

    void discountOfACard_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("discount");
        QTest::newRow("card of the type") << "PRV-000123"
                                          << "3"
                                          << "100009" << 10.0;
        QTest::newRow("item without discount") << "PRV-000123"
                                               << "3"
                                               << "100011" << 0.0;
        // This card is active and its own type 1 has a 20 discount on the item, but the question
        // is about type 3, so neither 20 nor 10 may be returned.
        QTest::newRow("card of another type") << "OSCA-1"
                                              << "3"
                                              << "100009" << 0.0;
        QTest::newRow("inactive card") << "OLD-1"
                                       << "3"
                                       << "100009" << 0.0;
        QTest::newRow("empty card") << ""
                                    << "3"
                                    << "100009" << 0.0;
    }
    void discountOfACard() {
        QFETCH(QString, card);
        QFETCH(QString, type);
        QFETCH(QString, item);
        test::Fixture f;
        f.exec(
            "INSERT INTO tbPharmaCardMaster (CardNum, CardTypeID, Status) VALUES ('PRV-000123', '3', 'A'), ('OSCA-1', "
            "'1', 'A'), "
            "('OLD-1', '3', 'I')");
        // The card type is a number here but text in the card rows and in the call, so the look-up
        // has to match 3 with '3'.
        f.exec(
            "INSERT INTO tbPharmaCardDiscount (CardTypeID, ItemID, Discount) VALUES (3, '100009', 10), (1, '100009', "
            "20)");
        QTEST(GetDiscountInfo(card, item, type), "discount");
    }
};

TABLORA_TEST(PriceLookups)
#include "tst_PriceLookups.moc"
