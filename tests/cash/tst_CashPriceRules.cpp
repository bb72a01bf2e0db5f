#include "cash/assessment/CashPricing.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

// The price of an assessment line: the first rule that applies decides.
class CashPriceRules : public QObject {
    Q_OBJECT
private slots:
    void firstRuleDecides_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("inPrice");
        QTest::addColumn<double>("outPrice");
        // Every case: selling price in 50, out 40, average cost 30, RateA 100.
        QTest::newRow("1 fixed price wins over MDRP and plans") << "fixed=25 mdrp varnelo hmo" << 25.0 << 25.0 << 25.0;
        QTest::newRow("2 MDRP price") << "mdrp varnelo" << 33.0 << 33.0 << 33.0;
        QTest::newRow("3 socialized mark-up on the in-patient price")
            << "markup=10 socialize dialysis" << 55.0 << 55.0 << 55.0;
        QTest::newRow("3 socialized mark-up on cost at ZOB") << "markup=10 socialize costbased" << 33.0 << 33.0 << 33.0;
        QTest::newRow("3 mark-up without socialized pricing is skipped") << "markup=10" << 40.0 << 50.0 << 40.0;
        QTest::newRow("4 Varnelo plan customer") << "varnelo customer dialysis" << 44.0 << 50.0 << 40.0;
        QTest::newRow("4 Varnelo site, no plan: out-patient price")
            << "varnelo dialysis inpatient" << 40.0 << 50.0 << 40.0;
        QTest::newRow("5 HMO customer") << "hmo hmocustomer" << 47.0 << 50.0 << 40.0;
        QTest::newRow("5 HMO site, no HMO: out-patient price") << "hmo dialysis" << 40.0 << 50.0 << 40.0;
        QTest::newRow("6 dialysis box") << "dialysis markupgroup" << 50.0 << 50.0 << 40.0;
        QTest::newRow("7 mark-up group") << "markupgroup inpatient" << 130.0 << 120.0 << 130.0;
        QTest::newRow("8 in-patient box") << "inpatient" << 50.0 << 50.0 << 40.0;
        QTest::newRow("9 VAT-exempt item at the in-patient price") << "vatexempt" << 50.0 << 50.0 << 40.0;
        QTest::newRow("10 out-patient price") << "" << 40.0 << 50.0 << 40.0;
        QTest::newRow("fixed price 0 is no fixed price") << "fixed=0" << 40.0 << 50.0 << 40.0;
    }

    void firstRuleDecides() {
        QFETCH(QString, setup);
        PriceRuleInputs in;
        in.sellIn = 50;
        in.sellOut = 40;
        in.averageCost = 30;
        in.rateA = 100;
        in.markupIn = 20;
        in.markupOut = 30;
        in.mdrpPrice = 33;
        in.varneloPrice = 44;
        in.hmoPrice = 47;
        for (const QString& word : setup.split(u' ', Qt::SkipEmptyParts)) {
            const QString key = word.section(u'=', 0, 0);
            const double value = word.section(u'=', 1).toDouble();
            if (key == "fixed")
                in.fixedPrice = Currency::fromDouble(value);
            else if (key == "mdrp")
                in.mdrp = true;
            else if (key == "markup")
                in.markUp = value;
            else if (key == "socialize")
                in.socialize = true;
            else if (key == "costbased")
                in.costBased = true;
            else if (key == "varnelo")
                in.varneloEnabled = true;
            else if (key == "customer")
                in.varneloCustomer = true;
            else if (key == "hmo")
                in.hmoEnabled = true;
            else if (key == "hmocustomer")
                in.hmoCustomer = true;
            else if (key == "dialysis")
                in.dialysis = true;
            else if (key == "markupgroup")
                in.markUpGroup = true;
            else if (key == "inpatient")
                in.inPatient = true;
            else if (key == "vatexempt")
                in.vatExemptAtInPatientPrice = true;
            else
                QFAIL(qPrintable("unknown setting " + key));
        }
        const LinePrices p = chooseLinePrices(in);
        QTEST(p.price, "price");
        QTEST(p.inPrice, "inPrice");
        QTEST(p.outPrice, "outPrice");
    }
};

TABLORA_TEST(CashPriceRules)
#include "tst_CashPriceRules.moc"
