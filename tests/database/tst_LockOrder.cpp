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

    // Each unit of work on its own against the order written beside the seam: a number taken after
    // the earlier document's rows it serves is out of it, whatever other units of work did.
    void aNumberTakenAfterTheRowsIsOutOfTheWrittenOrder() {
        QCOMPARE(test::writtenOrderFaults(
                     {"inventory.tbinvent", "station.tbnursetranscription", "inventory.tbpharmacashnumber",
                      "inventory.tbpharmacashstockcard", "inventory.tbpharmacashprint"},
                     "note sale"),
                 QStringList{"inventory.tbpharmacashnumber (step 4 of the written order) taken after "
                             "station.tbnursetranscription (step 5) in note sale"});
        QCOMPARE(test::writtenOrderFaults({"inventory.tbpharmacashprint", "patient_data.tbpatient"}, "save"),
                 QStringList{"patient_data.tbpatient (step 2 of the written order) taken after "
                             "inventory.tbpharmacashprint (step 6) in save"});
        QVERIFY(test::writtenOrderFaults(
                    {"inventory.tbinvent", "inventory.tbpharmacashnumber", "inventory.tbpharmacashstockcard",
                     "station.tbnursetranscription", "inventory.tbpharmacashprint"},
                    "note sale")
                    .isEmpty());
        // The stock card is a number's used-check and the earlier documents' lines alike; a table
        // the written order does not name is not placed.
        QVERIFY(test::writtenOrderFaults({"inventory.tbpharmachargeslipcounter", "inventory.tbinvstockcard",
                                          "billing.tbbillcharges", "station.tbnursecommunicationfile"},
                                         "ward request")
                    .isEmpty());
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
