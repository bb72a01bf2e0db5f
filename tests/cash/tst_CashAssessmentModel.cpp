#include "cash/CashFixture.h"
#include "cash/assessment/CashAssessment.h"
#include "cash/assessment/CashGrid.h"
#include "shared/entry/EntryLines.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
using Kind = CashCustomer::Kind;
using Option = DiscountChoice::Option;

// The customer as the window's boxes make it: "walk-in", "out-patient", "in-patient" or "dialysis".
CashCustomer customerOf(const QString& kind) {
    CashCustomer c;
    if (kind == "in-patient") c.kind = Kind::InPatient;
    if (kind == "out-patient") c.kind = Kind::OutPatient;
    c.dialysis = kind == "dialysis";
    if (c.isPatient()) c.patientId = "2026000100";
    return c;
}

// The class layout's discount as the cashier applies it: the box ticked, the class chosen and its percent shown.
DiscountChoice classDiscount(const QString& classEntry) {
    DiscountChoice c;
    c.typeA = !classEntry.isEmpty();
    c.classText = classEntry;
    if (const std::optional<double> rate = CashAssessment::classRate(classEntry))
        c.percentText = QString::number(*rate);
    return c;
}

// The item found at the counter's location, on the row, sold in the quantity.
void sell(CashAssessment& assessment, EntryLines& lines, int row, const QString& code, double quantity) {
    QVERIFY(gDrug->Drug.SearchDrug(code, "20"));
    EntryLine line = assessment.itemLine(code, gDrug->Drug);
    line.issued = quantity;
    assessment.priceQuantity(line, quantity);
    lines.setLine(row, line);
}

// Ten paracetamol (in-patient price 6, out-patient 5) and one amoxicillin (12 and 10).
struct Sale {
    test::CashFixture f;
    EntryLines lines{cashColumns()};
    CashAssessment assessment{lines, "20"};

    explicit Sale(const QString& kind) {
        lines.reset(3);
        assessment.customer = customerOf(kind);
        sell(assessment, lines, 1, "100001", 10);
        sell(assessment, lines, 2, "100002", 1);
    }
};
}  // namespace

// The assessment beside the cash window's lines: the customer's prices, the discount taken and the totals.
class CashAssessmentModel : public QObject {
    Q_OBJECT
private slots:
    void totalsByCustomerAndDiscount_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("discountClass");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("discount");
        QTest::addColumn<bool>("scPwd");
        const QString other = "OD-OTHER DISCOUNT", senior = "CF-SENIOR CITIZENS DISCOUNT";
        // Walk-in and out-patient customers pay the out-patient price (60), the others the in-patient price (72).
        QTest::newRow("walk-in, none") << "walk-in" << QString() << 60.0 << 0.0 << false;
        QTest::newRow("walk-in, other 5%") << "walk-in" << other << 57.0 << 3.0 << false;
        QTest::newRow("walk-in, senior") << "walk-in" << senior << 48.0 << 12.0 << true;
        QTest::newRow("out-patient, none") << "out-patient" << QString() << 60.0 << 0.0 << false;
        QTest::newRow("out-patient, other 5%") << "out-patient" << other << 57.0 << 3.0 << false;
        QTest::newRow("out-patient, senior") << "out-patient" << senior << 48.0 << 12.0 << true;
        QTest::newRow("in-patient, none") << "in-patient" << QString() << 72.0 << 0.0 << false;
        QTest::newRow("in-patient, other 5%") << "in-patient" << other << 68.4 << 3.6 << false;
        QTest::newRow("in-patient, senior") << "in-patient" << senior << 57.6 << 14.4 << true;
        QTest::newRow("dialysis, none") << "dialysis" << QString() << 72.0 << 0.0 << false;
        QTest::newRow("dialysis, other 5%") << "dialysis" << other << 68.4 << 3.6 << false;
        QTest::newRow("dialysis, senior") << "dialysis" << senior << 57.6 << 14.4 << true;
    }

    void totalsByCustomerAndDiscount() {
        QFETCH(QString, kind);
        QFETCH(QString, discountClass);
        Sale sale(kind);
        sale.assessment.chooseDiscount(classDiscount(discountClass));
        sale.assessment.computeDiscounts();
        QTEST(sale.assessment.totalCharges().toDouble(), "total");
        QTEST(sale.assessment.totalDiscount().toDouble(), "discount");
        QTEST(sale.assessment.scPwd(), "scPwd");
        // The saved lines carry what the totals sum.
        double saved = 0;
        for (const AssessmentLine& line : sale.assessment.savedLines()) saved += line.amount;
        QCOMPARE(saved, sale.assessment.totalCharges().toDouble());
    }

    // Removing the discount gives the lines back their gross and ends senior-citizen pricing.
    void removingTheDiscount() {
        Sale sale("walk-in");
        sale.assessment.chooseDiscount(classDiscount("CF-SENIOR CITIZENS DISCOUNT"));
        sale.assessment.computeDiscounts();
        QVERIFY(sale.assessment.showsVatSplit());
        sale.assessment.removeDiscounts();
        QVERIFY(!sale.assessment.scPwd());
        QVERIFY(!sale.assessment.showsVatSplit());
        QCOMPARE(sale.assessment.totalCharges().toDouble(), 60.0);
        QCOMPARE(sale.lines.text(1, cashcol::Discount), QString());
    }

    // Ticking the dialysis box after the lines were entered prices them again, and unticking it back.
    void dialysisPricesTheLinesAgain() {
        Sale sale("walk-in");
        sale.assessment.customer.dialysis = true;
        sale.assessment.applyPatientPrices();
        QCOMPARE(sale.assessment.totalCharges().toDouble(), 72.0);
        QCOMPARE(sale.lines.line(1).unitPrice.value_or(0), 6.0);
        sale.assessment.customer.dialysis = false;
        sale.assessment.applyPatientPrices();
        QCOMPARE(sale.assessment.totalCharges().toDouble(), 60.0);
    }

    // A discount type at cost charges each line its cost; a type without a rate row shows none.
    void discountTypeAtCost() {
        Sale sale("walk-in");
        sale.f.exec(
            "INSERT INTO BUILD_FILE..tbCoDiscountRates (DiscountCode, RevenueID, Rate, ChargeAtCost) "
            "VALUES ('AC', 'PH', 0, 1)");
        QCOMPARE(sale.assessment.chooseDiscountType("AC-AT COST"), QString("At Cost"));
        DiscountChoice others;
        others.option = Option::Others;
        others.othersText = "AC-AT COST";
        others.rateText = "At Cost";
        gOptDiscountType = true;
        sale.assessment.chooseDiscount(others);
        sale.assessment.computeDiscounts();
        // The fixture's average cost is half the out-patient price.
        QCOMPARE(sale.assessment.totalCharges().toDouble(), 30.0);
        QCOMPARE(sale.assessment.discountName(), QString("AC-AT COST"));
        QCOMPARE(sale.assessment.chooseDiscountType("XX-UNKNOWN"), QString(" "));
        sale.assessment.computeDiscounts();
        QCOMPARE(sale.assessment.totalCharges().toDouble(), 60.0);
    }

    void slipNames_data() {
        QTest::addColumn<bool>("optionLayout");
        QTest::addColumn<QString>("setup");  // class=<entry>, senior, others=<entry>
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mark");
        QTest::newRow("class layout, none") << false << ""
                                            << "None"
                                            << "";
        QTest::newRow("class layout, senior class") << false << "class=CF-SENIOR CITIZENS DISCOUNT"
                                                    << "CF-SENIOR CITIZENS DISCOUNT"
                                                    << "CF";
        QTest::newRow("class layout, other class") << false << "class=OD-OTHER DISCOUNT"
                                                   << "OD-OTHER DISCOUNT"
                                                   << "";
        QTest::newRow("options, none") << true << ""
                                       << "None"
                                       << "";
        QTest::newRow("options, senior citizen") << true << "senior"
                                                 << "Senior Citizen"
                                                 << "CF";
        QTest::newRow("options, others") << true << "others=OD-OTHER DISCOUNT"
                                         << "OD-OTHER DISCOUNT"
                                         << "";
    }

    void slipNames() {
        QFETCH(bool, optionLayout);
        QFETCH(QString, setup);
        test::CashFixture f;
        gOptDiscountType = optionLayout;
        EntryLines lines(cashColumns());
        CashAssessment assessment(lines, "20");
        DiscountChoice c;
        if (setup.startsWith("class=")) c = classDiscount(setup.section(u'=', 1));
        if (setup == "senior") c.option = Option::SeniorCitizen;
        if (setup.startsWith("others=")) c.option = Option::Others, c.othersText = setup.section(u'=', 1);
        assessment.chooseDiscount(c);
        QTEST(assessment.discountName(), "name");
        QTEST(assessment.seniorMark(), "mark");
    }

    // "Others" needs a discount type; the other options do not.
    void othersNeedAType() {
        test::CashFixture f;
        EntryLines lines(cashColumns());
        CashAssessment assessment(lines, "20");
        DiscountChoice c;
        c.option = Option::Others;
        assessment.chooseDiscount(c);
        QVERIFY(assessment.discountTypeMissing());
        c.othersText = "OD-OTHER DISCOUNT";
        assessment.chooseDiscount(c);
        QVERIFY(!assessment.discountTypeMissing());
        c.option = Option::SeniorCitizen;
        c.othersText.clear();
        assessment.chooseDiscount(c);
        QVERIFY(!assessment.discountTypeMissing());
    }

    // An item without a quantity is named, and its row keeps the save back.
    void linesToSave() {
        Sale sale("walk-in");
        QVERIFY(!sale.assessment.lineWithoutQuantity());
        QVERIFY(sale.assessment.canSave());
        QCOMPARE(sale.assessment.incompleteRows(), QString());
        sale.lines.edit(2, [](EntryLine& line) { line.issued.reset(); });
        QCOMPARE(sale.assessment.lineWithoutQuantity().value_or(QString()), QString("AMOXICILLIN 500 MG CAPSULE"));
        QVERIFY(sale.assessment.canSave());
        QCOMPARE(sale.assessment.incompleteRows(), QString(" 2"));
        sale.lines.edit(1, [](EntryLine& line) { line.issued.reset(); });
        QVERIFY(!sale.assessment.canSave());
    }
};

TABLORA_TEST(CashAssessmentModel)
#include "tst_CashAssessmentModel.moc"
