#include "app/AccountChecks.h"
#include "app/ItemLookups.h"
#include "app/PatientChecks.h"
#include "app/PriceLookups.h"
#include "app/mdlMain.h"
#include "platform/Prompt.h"
#include "suite/ItemFacts.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

// The look-ups answer from the demo database as a pharmacist would expect.
class DemoLookups : public QObject {
    Q_OBJECT
private slots:
    void demoPatientsAndItems() {
        test::Fixture f;
        gCurrentUser->useDatabase(Database::openEmbedded(QString(), true));
        f.db().setHostId(QStringLiteral("WS-TEST"));
        f.db().setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
        Prompt::setScripted(true);
        QCOMPARE(SearchAccount("2026000104"), QString("A0003 - MARIVELES SHIPPING LINES, INC."));
        QCOMPARE(GetExecutivePackage("2026000108"), QString("EXECUTIVE CHECK-UP PACKAGE A"));
        QCOMPARE(GetHMOClass("2026000102"), QString("HMO"));
        QVERIFY(IsVarneloPatient("2026000045B"));
        QVERIFY(IsCompanyClassS("A0002"));
        QVERIFY(IsERPatient("2026000046B"));
        QVERIFY(IsCleared("2026000107"));
        QVERIFY(IsDischarged("2026000107"));
        QVERIFY(!IsCleared("2026000101"));
        QVERIFY(IsChargeOkay("2026000101"));
        QVERIFY(IsOPDChargeOkay("2026000045B"));
        QCOMPARE(GetStationID("2026000104", ""), QString("ICU"));
        QCOMPARE(GetRoomClassID("305"), QString("B"));
        QVERIFY(ReadItemFacts("100009", "20").mdrp);
        QVERIFY(ReadItemFacts("100009", "20").mdrpPrice > 0);
        QCOMPARE(GetDiscountInfo("PRV-000123", "100009", "3"), 10.0);
        bool dangerous = false;
        IsDangerousDrug("100018", dangerous);
        QVERIFY(dangerous);
        QCOMPARE(f.db().open(GetPDEAQuery() + " order by b.itemname ").RecordCount(), 2);
        QVERIFY(CheckDangerousDrugs("D001", 2, [](int) { return QStringLiteral("100018"); }));
        QVERIFY(!CheckDangerousDrugs("D003", 2, [](int) { return QStringLiteral("100018"); }));
        QVERIFY(Prompt::shown().isEmpty());
    }
};

TABLORA_TEST(DemoLookups)
#include "tst_DemoLookups.moc"
