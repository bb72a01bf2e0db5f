#include "app/LinePricing.h"
#include "platform/Currency.h"
#include "shared/entry/WhatIsLeft.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

using Parts = QList<double>;
Q_DECLARE_METATYPE(Parts)
Q_DECLARE_METATYPE(tablora::UnitCharge)

// Requested less served: a row served in parts gives exactly its whole, in
// quantity and in money, and refuses what goes beyond it.
class WhatIsLeft : public QObject {
    Q_OBJECT
private slots:
    void partsSumToTheWhole_data() {
        QTest::addColumn<double>("whole");
        QTest::addColumn<Parts>("parts");
        QTest::newRow("one at once") << 4.0 << Parts{4};
        QTest::newRow("two parts") << 4.0 << Parts{1, 3};
        QTest::newRow("three parts of a third") << 3.0 << Parts{1, 1, 1};
        QTest::newRow("three uneven parts") << 7.0 << Parts{2, 2, 3};
        QTest::newRow("fractional parts") << 3.5 << Parts{0.5, 2.5, 0.5};
        QTest::newRow("four-decimal parts") << 1.0 << Parts{0.3333, 0.3333, 0.3334};
    }
    void partsSumToTheWhole() {
        QFETCH(double, whole);
        QFETCH(Parts, parts);
        EarlierRow row{whole, 0};
        for (int i = 0; i < parts.size(); ++i) {
            QVERIFY2(row.takes(parts[i]), qPrintable(QString::number(i)));
            QCOMPARE(row.closedBy(parts[i]), i == parts.size() - 1);
            row.served += parts[i];
        }
        QCOMPARE(row.left(), 0.0);
        QVERIFY(!row.takes(0.0001));
    }

    // The parts charge what the whole quantity charges at that price.
    void partsAtAPriceSumToTheWhole_data() {
        QTest::addColumn<UnitCharge>("price");
        QTest::addColumn<Parts>("parts");
        QTest::addColumn<QString>("whole");
        QTest::newRow("a third of a centavo") << UnitCharge{0.3333} << Parts{1, 1, 1} << "1.00";
        QTest::newRow("fractions") << UnitCharge{10.0} << Parts{0.5, 2.5, 1} << "40.00";
        QTest::newRow("halves") << UnitCharge{0.125} << Parts{1, 1, 1, 1} << "0.50";
        QTest::newRow("a fixed charge") << UnitCharge{10.0, 12.5} << Parts{1, 2} << "37.50";
        QTest::newRow("without the VAT") << UnitCharge{3.60, 0, true} << Parts{4, 6} << "32.14";
    }
    void partsAtAPriceSumToTheWhole() {
        QFETCH(UnitCharge, price);
        QFETCH(Parts, parts);
        QFETCH(QString, whole);
        EarlierRow row{0, 0};
        Currency charged;
        for (double part : parts) {
            row.whole += part;
        }
        for (double part : parts) {
            charged += row.partAt(price, part);
            row.served += part;
        }
        QCOMPARE(charged, Currency::fromText(whole));
    }

    // What goes beyond what is left is refused.
    void beyondWhatIsLeftIsRefused_data() {
        QTest::addColumn<double>("whole");
        QTest::addColumn<double>("served");
        QTest::addColumn<double>("part");
        QTest::addColumn<bool>("takes");
        QTest::addColumn<double>("left");
        QTest::newRow("the rest") << 4.0 << 1.0 << 3.0 << true << 3.0;
        QTest::newRow("one more than the rest") << 4.0 << 1.0 << 4.0 << false << 3.0;
        QTest::newRow("a fraction beyond") << 2.5 << 2.0 << 0.5001 << false << 0.5;
        QTest::newRow("the fraction left") << 2.5 << 2.0 << 0.5 << true << 0.5;
        QTest::newRow("nothing") << 4.0 << 0.0 << 0.0 << false << 4.0;
        QTest::newRow("served beyond the whole") << 4.0 << 5.0 << 1.0 << false << 0.0;
    }
    void beyondWhatIsLeftIsRefused() {
        QFETCH(double, whole);
        QFETCH(double, served);
        QFETCH(double, part);
        EarlierRow row{whole, served};
        QTEST(row.takes(part), "takes");
        QTEST(row.left(), "left");
    }
};

TABLORA_TEST(WhatIsLeft)
#include "tst_WhatIsLeft.moc"
