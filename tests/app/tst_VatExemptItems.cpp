#include "app/LinePricing.h"
#include "platform/Numbers.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

Q_DECLARE_METATYPE(tablora::PricingContext)

namespace {

// An admission, an out-patient's visit and an emergency-room visit; a VAT-exempt item and a taxable one.
void seed(test::Fixture& f) {
    f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum) VALUES ('2026000100', 'H1', 'H1')");
    f.exec(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, ERNum) VALUES ('2026000102B', 'H2', 'H2', "
        "0), ('2026000101B', 'H3', 'H3', 1021)");
    f.exec(
        "INSERT INTO tbInvMaster (ItemID, ItemName, isMDRP, MDRPDrugPrice, isVATExempt) VALUES ('V1', 'EXEMPT', 0, 0, "
        "1), ('T1', 'TAXABLE', 0, 0, 0)");
    f.exec("INSERT INTO tbInvent (ItemID, LocationID, FixedCharge) VALUES ('V1', '20', 0), ('T1', '20', 0)");
}

// Each window that charges a patient, as it prices its lines, and whether it charges an out-patient's visit.
struct Window {
    const char* name;
    PricingContext context;
    bool visit;
};

QVector<Window> windows() {
    const QString main = QStringLiteral("20"), admission = QStringLiteral("2026000100"),
                  visit = QStringLiteral("2026000102B"), emergency = QStringLiteral("2026000101B");
    return {
        {"in-patient manual posting", PricingContext::forAdmission(PricedEntry::ManualPosting, admission, 0, main),
         false},
        {"out-patient manual posting", PricingContext::forVisit(PricedEntry::ManualPosting, visit, false, main), true},
        {"in-patient request", PricingContext::forAdmission(PricedEntry::WardRequest, admission, 0, main), false},
        {"out-patient request", PricingContext::forVisit(PricedEntry::WardRequest, visit, false, main), true},
        {"emergency-room request", PricingContext::forVisit(PricedEntry::WardRequest, emergency, false, main), true},
        {"take-home of an admission", PricingContext::forTakeHome(admission, 0, main), false},
        {"take-home of an out-patient", PricingContext::forTakeHome(visit, 0, main), true},
    };
}

}  // namespace

// A VAT-exempt item charged to an out-patient's visit is charged without the VAT at a site whose
// prices carry it, whichever window charges the visit; an admission pays the price as it stands.
class VatExemptItems : public QObject {
    Q_OBJECT
private slots:
    void aVisitIsChargedAlikeInEveryWindow_data() {
        QTest::addColumn<PricingContext>("context");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("amount");
        for (const Window& w : windows())
            for (bool vatSite : {true, false})
                for (const char* item : {"V1", "T1"}) {
                    PricingContext c = w.context;
                    c.invSwitch106 = vatSite;
                    const bool withoutVat = vatSite && QLatin1String(item) == QLatin1String("V1") && w.visit;
                    QTest::addRow("%s, %s item, %s", w.name, item[0] == 'V' ? "exempt" : "taxable",
                                  vatSite ? "VAT site" : "no VAT")
                        << c << item << (withoutVat ? "32.14" : "36.00");
                }
    }
    // 10 at 3.60: 3.60 / 1.12 each without the VAT.
    void aVisitIsChargedAlikeInEveryWindow() {
        test::Fixture f;
        seed(f);
        QFETCH(PricingContext, context);
        QFETCH(QString, item);
        ItemPrices prices;
        prices.SellingPriceIn = prices.SellingPriceOut = 3.60;
        const LinePricing pricing(context);
        // As the line is found, as its quantity is typed, and as a take-home line is served.
        const LinePrice found = pricing.price(item, prices, 10);
        QCOMPARE(plainNumber(found.unitPrice), QString("3.6"));
        QTEST(twoDecimalText(found.amount.toDouble()), "amount");
        QTEST(twoDecimalText(pricing.quantityAmount(item, 3.60, 0, 10).amount.toDouble()), "amount");
        QTEST(twoDecimalText(pricing.unitCharge(item, 3.60, 0).of(10).toDouble()), "amount");
    }
};

TABLORA_TEST(VatExemptItems)
#include "tst_VatExemptItems.moc"
