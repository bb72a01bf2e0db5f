/*
 * Checks how a site's settings travel from the database into the program's globals and into the
 * switch object. Each test makes a fixture, puts rows in the settings tables where it needs them,
 * calls a loader and compares the results. Absent records, null columns and failing queries are
 * separate cases: a null takes a default, an absent record leaves the earlier values, and an error
 * either ends the program or reads as off, depending on the loader.
 */
#include "app/HospitalSettings.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

class SiteSettings : public QObject {
    Q_OBJECT
private slots:
    void nullFlagsGiveTheirDefaults() {
        test::Fixture f;
        // The record exists but its flag is null, which is what brings in the defaults 20 and 1
        // below.
        f.exec("INSERT INTO tbHospitalInfo (isSocializePricing) VALUES (NULL)");
        LoadHospitalFlags();
        QCOMPARE(gMaxReceiptEntry, qint16(20));
        QCOMPARE(gDefaultDiscount, qint16(1));
        QVERIFY(!gSocializePricing && !gHasValidation && !gAutoDetectShift && !gSeparateER);
    }

    void flagsAreRead() {
        test::Fixture f;
        // The values 7 and 3 differ from the defaults 20 and 1, so a fallback cannot pass for a
        // value that was read.
        f.exec(
            "INSERT INTO tbHospitalInfo (isSocializePricing, MaximumReceiptEntry, DefaultDiscount, IsHasValidation, "
            "IsHasAutoDetectShift) VALUES (1, 7, 3, 1, 1)");
        LoadHospitalFlags();
        QVERIFY(gSocializePricing && gHasValidation && gAutoDetectShift);
        QCOMPARE(gMaxReceiptEntry, qint16(7));
        QCOMPARE(gDefaultDiscount, qint16(3));
    }

    void anEmptyFlagsTableChangesNothing() {
        test::Fixture f;
        LoadHospitalFlags();
        // With no record the globals keep their 0; the defaults 20 and 1 apply only to a record
        // with null columns.
        QCOMPARE(gMaxReceiptEntry, qint16(0));
        QCOMPARE(gDefaultDiscount, qint16(0));
    }

    void anErrorReadingTheFlagsEndsTheProgram() {
        test::Fixture f;
        f.exec("INSERT INTO tbHospitalInfo (isOPDPrice) VALUES (1)");
        // Dropping a column that the loader selects makes its query fail, and the message then
        // names that column.
        f.exec("ALTER TABLE tbHospitalInfo DROP COLUMN isSocializePricing");
        // The program's end arrives as an exception, which lets the test go on and inspect the
        // message shown before it.
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, LoadHospitalFlags());
        QCOMPARE(Prompt::shown().size(), 1);
        QVERIFY(Prompt::shown().first().text.contains("isSocializePricing"));
        QCOMPARE(Prompt::shown().first().icon, Prompt::Icon::None);
    }

    void hospitalInformationAndTheECartLocation() {
        test::Fixture f;
        f.exec(
            "INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, Address1, ByGeneric, ClientName, AllowPriceChange) "
            "VALUES ('ST. JUDE''S HOSPITAL', 'MAIN ST', 1, NULL, 1)");
        QVERIFY(LoadHospitalInfo());
        QCOMPARE(gHospitalName, QString("ST. JUDE'S HOSPITAL"));
        QCOMPARE(gClientCode, QString());
        QVERIFY(gByGeneric && gAllowPriceChange && !gAllowZeroOnHand);
        QCOMPARE(gECartLocationID, QString());  // switch "1" off
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('1', 1)");
        // The switch counts only when the hospital information is loaded, so a second load is
        // needed after the insert.
        QVERIFY(LoadHospitalInfo());
        QCOMPARE(gECartLocationID, QString("20"));  // null column gives "20"
    }

    void noHospitalRecordLeavesTheSettings() {
        test::Fixture f;
        // A marker value: a load that finds no record returns false and must not blank it.
        gHospitalName = "KEPT";
        QVERIFY(!LoadHospitalInfo());
        QCOMPARE(gHospitalName, QString("KEPT"));
    }

    void discountRates() {
        test::Fixture f;
        // With no hospital record the rate is 0 rather than an error.
        QCOMPARE(GetDiscountRate(1), 0.0);
        f.exec(
            "INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, Address1, ByGeneric, SeniorDiscount, "
            "CashEmployeeDiscount) "
            "VALUES ('H', 'A', 0, 20, NULL)");
        QCOMPARE(GetDiscountRate(1), 20.0);
        QCOMPARE(GetDiscountRate(2), 0.0);
        f.exec("INSERT INTO tbPharmaDiscountType (SeniorCitizen, Cash, Employee, VAT) VALUES (20, 5, 10, 12)");
        // These rates come from a table of their own and reach the globals only through this call.
        LoadDiscountTypes();
        QCOMPARE(gSeniorRate, 20.0);
        QCOMPARE(gEmployeeRate, 10.0);
        QCOMPARE(gVATRate, 12.0);
    }

    void switchObjectReadsKeysOnce() {
        test::Fixture f;
        f.exec(
            "INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('22', 1), ('5', NULL), ('12', 1), ('102', 1), "
            "(' 7', 1), ('026', 1), ('26', 0), ('203', 1), ('9', 1), ('9', 0)");
        clsPharmaSwitches& s = PharmaSwitches();
        s.Load(f.db(), "");
        QVERIFY(s.Switch(22));
        QVERIFY(!s.Switch(5));
        QVERIFY(!s.Switch(7));  // a leading blank names no key
        QVERIFY(s.Switch(26));  // always on
        QVERIFY(!s.Switch(9));  // the later row wins
        QVERIFY(s.DisplaySupplierInCommunicationEntry(""));
        QVERIFY(!s.DisplayPNFInCommunicationEntry(""));
        // This client code turns the display on without its switch, and the comparison is
        // case-sensitive, as the next line shows.
        QVERIFY(s.DisplayPNFInCommunicationEntry("PIRAW"));
        QVERIFY(!s.DisplayPNFInCommunicationEntry("piraw"));
        f.exec("UPDATE tbPharmaSwitch SET KeyValue = 1 WHERE IDKey = '5'");
        // The object still answers from what Load() read, so the update goes unseen until the next
        // Load(). GetPharmaSwitch() below asks the table and sees the new value; a key with no row
        // reads as off.
        QVERIFY(!s.Switch(5));
        QVERIFY(GetPharmaSwitch("5"));
        QVERIFY(!GetPharmaSwitch("404"));
    }

    void hospitalFlagsOfTheSwitchObject() {
        test::Fixture f;
        clsPharmaSwitches& s = PharmaSwitches();
        s.Load(f.db(), "");
        QVERIFY(!s.ActivateCashierRegularVATDeduction("") && !s.IsKeelmarHospital());
        // This client code turns the deduction on even with no hospital record.
        QVERIFY(s.ActivateCashierRegularVATDeduction("UJB"));
        f.exec("INSERT INTO BILLING..tbHospitalInfo (ActivateCashierRegularVATDeduction) VALUES (1)");
        f.exec(
            "INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, Address1, ByGeneric, Seafarer) VALUES ('H', 'A', 0, "
            "1)");
        // Both flags are held by the object, so it has to load again to see the new records.
        s.Load(f.db(), "");
        QVERIFY(s.ActivateCashierRegularVATDeduction(""));
        QVERIFY(s.IsKeelmarHospital());
    }

    void inventorySwitchErrorsAreShownAndReadAsOff() {
        test::Fixture f;
        f.exec("INSERT INTO tbInvSwitch (IDKey, KeyValue) VALUES ('104', 1), ('106', NULL)");
        LoadSwitches();
        QVERIFY(gInvSwitch104);
        // A null value (106) and an absent key (103) both read as off, without a message.
        QVERIFY(!gInvSwitch106 && !gInvSwitch103);
        // Without the table the query fails. Unlike the hospital flags, this error shows one
        // message, answers false and lets the program run on.
        f.exec("DROP TABLE tbInvSwitch");
        QVERIFY(!GetInvSwitch("104"));
        QCOMPARE(Prompt::shown().size(), 1);
        QVERIFY(Prompt::shown().first().text.startsWith(
            "An error has occured. Please contact IT Personnel for assistance.\r\n"));
    }
};

TABLORA_TEST(SiteSettings)
#include "tst_SiteSettings.moc"
