#include "support/LockOrder.h"
#include "support/ServerForm.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

// Two units of work anywhere in the suite that take two tables in opposite
// orders: on the hospital's server each can hold one and wait for the other.
class LockOrder : public QObject {
    Q_OBJECT
private slots:
    void oppositeOrdersAreFoundAcrossUnitsOfWork() {
        test::LockOrders orders;
        QVERIFY(orders.take({"inventory.tbinvent", "patient_data.tbpatient", "inventory.tbinvstockcard"}, "save A")
                    .isEmpty());
        QVERIFY(orders.take({"inventory.tbinvent", "inventory.tbinvstockcard"}, "save B").isEmpty());
        QCOMPARE(orders.take({"inventory.tbinvstockcard", "patient_data.tbpatient"}, "save C"),
                 QStringList{"tables taken in opposite orders: inventory.tbinvstockcard then "
                             "patient_data.tbpatient in save C; patient_data.tbpatient then "
                             "inventory.tbinvstockcard in save A"});
    }

    // Runs after every other test of the suite (CTest fixture "statements").
    void noTwoUnitsOfWorkOfTheSuiteTakeTwoTablesInOppositeOrders() {
        if (test::statementsFolder().isEmpty())
            QSKIP("Run through CTest: the other test processes leave their orders there.");
        const QStringList faults = test::lockOrderFaultsOfTheSuite();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

TABLORA_TEST(LockOrder)
#include "tst_LockOrder.moc"
