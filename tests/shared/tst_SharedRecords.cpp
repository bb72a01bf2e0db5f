/*
 * Checks the shared record classes against a seeded database: patient, drug, item master,
 * assessment, cash and employee registration. Apart from the number conversion at the end, each
 * test builds its own Fixture, runs SQL through it, calls a record class and compares its public
 * members, the tables or the texts shown to the user. Several tests keep one object through a hit
 * and then a miss, since a record that is loaded twice must not show values of the first load.
 * Tests that depend on the day pin the database clock before they call the class, and ages and
 * "today" lists follow from it.
 */
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "shared/clsAssessInfo.h"
#include "shared/clsCashInfo.h"
#include "shared/clsDrugInfo.h"
#include "shared/clsEmployeeReg.h"
#include "shared/clsInvMaster.h"
#include "shared/clsPatient.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
// The seeded dates are chosen around this moment: H1, born 1980-05-10, turns 46 on this very day,
// while H2, born 1990-05-11, is one day short of 36. Moving it changes the expected ages and the
// today/earlier lists.
const QDateTime kNow(QDate(2026, 5, 10), QTime(9, 30));

// Seeds two contrasting patients: H1 has an account, a zip code and a room but no billing date, H2
// has a billing date and NULL for the other three. It also sets the clock to kNow, so a test that
// needs another day must set its own clock after this call.
void patients(test::Fixture& f) {
    f.db().setClock([] { return kNow; });
    // The classes differ so that an account check for class S accepts C01 and rejects C02.
    f.exec(
        "INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class) VALUES ('C01', 'ACME CORP', 'S'), ('C02', "
        "'BETA', 'Y')");
    // The doubled quote is the SQL escape, so the stored name is O'BRIEN. The apostrophe also
    // shows that searches and saves cope with a quote inside a value.
    f.exec(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, AccountNum, "
        "ZipCode) VALUES "
        "('H1', 'O''BRIEN', 'ANA', 'CRUZ', 'F', '1980-05-10 00:00:00', 'C01', '4200'), "
        "('H2', 'SANTOS', 'BEN', NULL, 'M', '1990-05-11 00:00:00', NULL, NULL)");
    // The markup hangs on the room class, not on the room: R101 leads to class P, which leads to
    // PRIVATE and 20.
    f.exec("INSERT INTO BUILD_FILE..tbCoRoomClass (RoomClassID, RoomClass, MarkUp) VALUES ('P', 'PRIVATE', 20)");
    f.exec("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID) VALUES ('R101', 'P')");
    f.exec(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID, BillingDate, LastName, FirstName) VALUES "
        "('1001', 'H1', 'R101', NULL, 'O''BRIEN', 'ANA'), ('1002', 'H2', NULL, '2026-05-01 00:00:00', 'SANTOS', "
        "'BEN')");
}
}  // namespace

class SharedRecords : public QObject {
    Q_OBJECT
private slots:
    // One clsPatient goes through two hits and a miss, so a field that a later search fails to
    // reset shows up as a leftover from H1 or H2.
    void patientSearchLoadsAndClearsOnAMiss() {
        test::Fixture f;
        patients(f);
        clsPatient p;
        QVERIFY(p.Search("H1"));
        QCOMPARE(p.PatientName, QString("O'BRIEN, ANA CRUZ"));
        QCOMPARE(p.MasterAccountName, QString("ACME CORP"));
        QCOMPARE(p.Age, QString("46"));
        QVERIFY(p.Search("H2"));
        QCOMPARE(p.Age, QString("35"));  // birthday tomorrow
        // H2 has a NULL account, so the code loaded for H1 has to be gone. Comparing with
        // QString() accepts an empty string as well as a null one.
        QCOMPARE(p.MasterAccountCode, QString());
        QVERIFY(!p.Search("NOPE"));
        QCOMPARE(p.PatientName, QString());
        QCOMPARE(p.HospitalNumber, QString());
    }

    void patientBillAndPendingReturns() {
        test::Fixture f;
        patients(f);
        clsPatient p;
        // 1001 has a visit row with a NULL BillingDate, 1002 has a date, and 9999 has no row; a
        // missing visit counts as not billed.
        QVERIFY(!p.isBilled("1001"));
        QVERIFY(p.isBilled("1002"));
        QVERIFY(!p.isBilled("9999"));
        // Each of these rows misses being a pending return for one reason: the first is posted,
        // the second has revenue PH instead of PC, the third has status C.
        f.exec(
            "INSERT INTO tbPharmaCommunication (IDNum, RevenueID, isPosted, RecordStatus) VALUES "
            "('1001', 'PC', 1, NULL), ('1001', 'PH', NULL, NULL), ('1001', 'PC', NULL, 'C')");
        QVERIFY(!p.checkPatientCMPendingRequest("1001"));
        // This row is PC, unposted with 0 and has an empty status, so it alone turns the answer to
        // true.
        f.exec(
            "INSERT INTO tbPharmaCommunication (IDNum, RevenueID, isPosted, RecordStatus) VALUES ('1001', 'PC', 0, "
            "'')");
        QVERIFY(p.checkPatientCMPendingRequest("1001"));
    }

    void drugInfoLoadsAtALocationAndClears() {
        test::Fixture f;
        // ItemStatus works the other way round from Active: 0 for I1 loads as active, 1 for I2 as
        // inactive.
        f.exec(
            "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemClassificationID, isSeniorDiscounted, "
            "ItemStatus) VALUES "
            "('I1', 'PARACETAMOL', '500 MG', 'D', 1, 0), ('I2', 'OLD DRUG', NULL, NULL, 0, 1)");
        f.exec(
            "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn, SellingPriceOut, UnitCost) VALUES "
            "('I1', '20', 40, 5.5, 6, 3), ('I2', '20', 0, 1, 1, 1)");
        clsDrugInfo d;
        QVERIFY(d.Search("I1", "20"));
        QCOMPARE(d.DrugName, QString("PARACETAMOL"));
        QCOMPARE(d.StockOnHand, 40.0);
        QCOMPARE(d.SellingPriceIn, 5.5);
        QCOMPARE(d.SellingPriceOut, 6.0);
        // The markup is an amount, not a percentage: selling price in 5.5 less unit cost 3 gives
        // 2.5.
        QCOMPARE(d.MarkUpAmount, 2.5);
        QVERIFY(d.Active);
        QVERIFY(d.Discounted);
        QVERIFY(d.Search("I2", "20"));
        QVERIFY(!d.Active);
        QCOMPARE(d.Description, QString());
        // I1 exists in the item master but has no stock row at 109. The search needs both, so it
        // fails and clears the fields that I2 left behind.
        QVERIFY(!d.Search("I1", "109"));
        QCOMPARE(d.DrugName, QString());
        QCOMPARE(d.SellingPriceIn, 0.0);
    }

    void drugInfoErrorsCarryItsSource() {
        test::Fixture f;
        // Without the stock table the query itself fails, which must surface as an AppError and
        // not as an ordinary "not found".
        f.exec("DROP TABLE tbInvent");
        clsDrugInfo d;
        try {
            d.Search("I1", "20");
            // Reached only when Search returns normally; without it a swallowed error would pass
            // the test.
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QString("clsDrugInfo.Search"));
        }
    }

    void itemMasterNeverShowsThePreviousItem() {
        test::Fixture f;
        f.exec("INSERT INTO tbInvSupplier (SupplierID, SupplierName) VALUES ('S1', 'LUZON')");
        f.exec("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES ('G1', 'PARACETAMOL')");
        // I2 is built to expose leftovers: its generic G9 has no row in tbForGeneric, and its
        // description, supplier and PNF are NULL.
        f.exec(
            "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, GenericID, SupplierID, PNF) VALUES "
            "('I1', 'BIOGESIC', '500', 'G1', 'S1', 1), ('I2', 'X', NULL, 'G9', NULL, NULL), ('I3', 'Y', 'D', 'G1', "
            "'S1', 0)");
        clsInvMaster m;
        m.Init(f.db(), "I1");
        QVERIFY(m.IsPNF);
        QCOMPARE(m.Generic().GenericName, QString("PARACETAMOL"));
        QCOMPARE(m.Supplier().SupplierName, QString("LUZON"));
        // Keeps the address so that the check after the next Init can tell whether the supplier
        // object was reused.
        clsInvSupplier* supplier = &m.Supplier();
        m.Init(f.db(), "I2");
        QVERIFY(!m.IsPNF);
        QCOMPARE(m.ItemDesc, QString());
        QCOMPARE(m.Generic().GenericName, QString());
        QCOMPARE(m.Supplier().SupplierName, QString());
        // Supplier() hands out the same object after another Init, so a reference taken earlier
        // stays usable but now shows the new item's supplier, here a blank one.
        QCOMPARE(&m.Supplier(), supplier);
        m.Init(f.db(), "NONE");
        QCOMPARE(m.ItemID, QString());
        QCOMPARE(m.ItemName, QString());
        // Returning to G1 after the unknown G9 and a missing item shows that an earlier miss does
        // not stick.
        m.Init(f.db(), "I3");
        QCOMPARE(m.Generic().GenericName, QString("PARACETAMOL"));
    }

    void genericErrorsCarryBothLocations() {
        test::Fixture f;
        f.exec("INSERT INTO tbInvMaster (ItemID, ItemName, GenericID) VALUES ('I1', 'A', 'G1')");
        clsInvMaster m;
        // Init has to run before the table is dropped: it succeeds, and the generic is read only
        // when Generic() is called, which is where the error must arise.
        m.Init(f.db(), "I1");
        f.exec("DROP TABLE tbForGeneric");
        try {
            m.Generic();
            QFAIL("no error");
        } catch (const AppError& e) {
            // The inner location must come after some message text, hence an index above 0;
            // indexOf gives -1 when the text is missing. The outer location follows it, so the
            // description reads from the failing method outwards.
            const int inner = e.description().indexOf("in prjTablora.clsInvGeneric.Init");
            const int outer = e.description().indexOf("in prjTablora.clsInvMaster.Generic");
            QVERIFY(inner > 0);
            QVERIFY(outer > inner);
        }
    }

    void assessInfoFindsPatientsAndClearsTheRoom() {
        test::Fixture f;
        patients(f);
        clsAssessInfo a;
        // The lower-case search text finds O'BRIEN, so the match ignores case, and its apostrophe
        // must not break the query.
        QVERIFY(a.PatientInformationFound(3, 2, "o'brien"));
        QCOMPARE(a.IDnumber, QString("1001"));
        QCOMPARE(a.LastName, QString("O'BRIEN"));
        // Month first: the stored 1980-05-10 becomes 05/10/1980.
        QCOMPARE(a.BirthDate, QString("05/10/1980"));
        QCOMPARE(a.Age, QString("46"));
        QCOMPARE(a.RoomID, QString("R101"));
        QCOMPARE(a.RoomClass, QString("PRIVATE"));
        QCOMPARE(a.MarkUp, 20.0);
        // The second patient is discharged? No: bill closed only; it has no room.
        QVERIFY(a.PatientInformationFound(3, 2, "1002"));
        // 1002 is loaded into the object that still held 1001, so zip code, room, class and markup
        // must all fall back to blank or 0.
        QCOMPARE(a.ZipCode, QString());
        QCOMPARE(a.RoomID, QString());
        QCOMPARE(a.RoomClass, QString());
        QCOMPARE(a.MarkUp, 0.0);
        QVERIFY(!a.PatientInformationFound(3, 2, "NOBODY"));
        QCOMPARE(a.LastName, QString());
    }

    // Born on 29 February: on 28 February of a common year the patient is not a year older yet, for the
    // cash customer, the master record and the drug profile alike.
    void aLeapDayBirthTurnsOlderOnTheFirstOfMarch_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("age");
        QTest::newRow("28 February") << QDate(2026, 2, 28) << "25";
        QTest::newRow("1 March") << QDate(2026, 3, 1) << "26";
        QTest::newRow("29 February of a leap year") << QDate(2028, 2, 29) << "28";
    }
    void aLeapDayBirthTurnsOlderOnTheFirstOfMarch() {
        QFETCH(QDate, today);
        QFETCH(QString, age);
        test::Fixture f;
        patients(f);
        // Replaces the clock set by patients(), so it has to come after that call. The day is
        // captured by value because the lambda is kept and called later.
        f.db().setClock([today] { return QDateTime(today, QTime(10, 0)); });
        f.exec("UPDATE PATIENT_DATA..tbMaster SET BirthDate = '2000-02-29 00:00:00' WHERE HospNum = 'H1'");
        clsAssessInfo a;
        QVERIFY(a.PatientInformationFound(3, 2, "1001"));
        QCOMPARE(a.Age, age);
        clsPatient p;
        QVERIFY(p.Search("H1"));
        QCOMPARE(p.Age, age);
        // The procedure works out the age on its own path, so the same expected text is checked
        // there too.
        QCOMPARE(f.db().call("Pharma_GetPharmaPatientsCategory", {"1001"}).text("Age"), age);
    }

    void assessInfoSingleLookups() {
        test::Fixture f;
        patients(f);
        clsAssessInfo a;
        QCOMPARE(a.GetMaxCharges(), 3000.0);
        f.exec("INSERT INTO tbPharmaMaxCharges (MaxCharges) VALUES (NULL)");
        // A row whose MaxCharges is NULL gives the same 3000 as before the insert.
        QCOMPARE(a.GetMaxCharges(), 3000.0);
        QCOMPARE(a.GetPatientTotalCharges("1001"), QString("0.00"));
        f.exec("INSERT INTO tbInvStockCard (IdNum, Amount) VALUES ('1001', 1000), ('1001', 234.5)");
        // The amounts of both stock card rows are summed, 1000 + 234.5, and come back as text with
        // two decimals and no thousands separator.
        QCOMPARE(a.GetPatientTotalCharges("1001"), QString("1234.50"));
        QCOMPARE(a.GetGeneric("NONE"), QString());
        QVERIFY(!a.PatientListCashReturn("NOBODY").has_value());
        Recordset list = a.PatientList(3, 1, "", "1");
        QCOMPARE(list.RecordCount(), 2);
        QVERIFY(list.fieldCount() >= 7);
        QCOMPARE(a.PatientList(3, 1, "", "2").RecordCount(), 0);
    }

    void cashListsAndRevoke() {
        test::Fixture f;
        f.db().setClock([] { return kNow; });
        // PH1 has two lines under one number and must be listed once. PH2 carries a receipt number
        // and so counts as paid, and PH3 is unpaid but nine days older than the clock.
        f.exec(
            "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, Amount, ORNumber, TransDate) VALUES "
            "('PH1', 'LOPEZ', 10, NULL, '2026-05-10 08:00:00'), ('PH1', 'LOPEZ', 5, NULL, '2026-05-10 08:00:00'), "
            "('PH2', 'REYES', 7, 'OR9', '2026-05-10 08:00:00'), ('PH3', 'CRUZ', 1, NULL, '2026-05-01 08:00:00')");
        clsCashInfo c;
        Recordset& open = c.LoadPharmaAssessment(1, "");
        QCOMPARE(open.RecordCount(), 1);
        QCOMPARE(open.value(0).toString(), QString("PH1"));
        // Both calls return the same Recordset, so the reference taken above now shows the older
        // list with PH3. A caller that needs both lists at once cannot keep them by reference.
        QCOMPARE(&c.LoadPharmaAssessment(2, " "), &open);
        QCOMPARE(open.RecordCount(), 1);
        QCOMPARE(open.value(0).toString(), QString("PH3"));
        QCOMPARE(c.LoadPharmaPaidAssessment(1, "").value(7).toString(), QString("PH2"));

        QVERIFY(!c.Revoke_Assessment("PH2"));  // collected already
        QCOMPARE(Prompt::shownTexts().last(),
                 QString("Assessment # PH2 was not revoked: it was paid meanwhile (O.R. # OR9)."));
        QVERIFY(c.Revoke_Assessment("PH1"));
        QCOMPARE(Prompt::shownTexts().last(), QString("Request has been revoked."));
        // The revoke marks both lines of PH1 and leaves the rows in the table.
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'PH1' AND RecordStatus = 'R'"), 2);
        // Still listed at another workstation: a second revoke revokes nothing and says so.
        QVERIFY(!c.Revoke_Assessment("PH1"));
        QCOMPARE(Prompt::shownTexts().last(),
                 QString("Assessment # PH1 was not revoked: it was revoked at another workstation."));
        QCOMPARE(c.LoadPharmaAssessment(3, "").RecordCount(), 1);
        QCOMPARE(c.GetCashAdmNum("PH1"), QString("CASH"));
    }

    // The audit line fails after the revoke: both roll back, and the user reads that nothing was saved.
    void aFailedRevokeRevokesNothing() {
        test::Fixture f;
        f.exec("INSERT INTO BILLING..tbCashAssessment (RefNum, Name, Amount) VALUES ('PH1', 'LOPEZ', 10)");
        // The trigger makes the insert into the user log fail, which happens after the assessment
        // rows were changed in the same transaction.
        f.exec("CREATE TRIGGER failLog BEFORE INSERT ON tbInvUserLog BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        clsCashInfo c;
        // Empties the record of shown prompts so that the count below covers this revoke alone.
        Prompt::reset();
        QVERIFY(!c.Revoke_Assessment("PH1", "Revoked Assessment. AssessSlip# : PH1"));
        QCOMPARE(Prompt::shownTexts().size(), 1);
        QVERIFY(Prompt::shownTexts().first().startsWith("The save failed: disk full\r\nNothing was saved."));
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RecordStatus = 'R'"), 0);
        QCOMPARE(f.db().transactionDepth(), 0);
    }

    // Columns the work queue reads: 1 patient id, 5 requested station id.
    void prescriptionListsByKindAndDay_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("homeMed");
        QTest::addColumn<QStringList>("patients");
        QTest::newRow("in-patients today") << 1 << 1 << QStringList{"2026000101"};
        QTest::newRow("out-patients today") << 3 << 1 << QStringList{"OP7"};
        QTest::newRow("out-patients earlier") << 4 << 1 << QStringList{"OP8"};
        QTest::newRow("refills today") << 1 << 0 << QStringList{"2026000102"};
        // The only refill row is dated today, so the earlier list is empty.
        QTest::newRow("refills earlier") << 2 << 0 << QStringList{};
    }
    void prescriptionListsByKindAndDay() {
        QFETCH(int, option);
        QFETCH(int, homeMed);
        QFETCH(QStringList, patients);
        test::Fixture f;
        f.db().setClock([] { return kNow; });
        // Each row asks for an item nothing was issued of yet.
        f.exec(
            "INSERT INTO STATION..tbNurseHomeMeds (IdNum, InOut, IsHomeMed, StationID, RequestDate, RecordStatus, "
            "ItemID, Quantity) VALUES "
            "('2026000101', 'I', 1, 'NS2', '2026-05-10 08:00:00', '', 'D1', 2), "
            "('2026000103', 'I', 1, 'NS2', '2026-05-10 08:00:00', 'P', 'D1', 2), "
            "('OP7', 'O', 1, 'ER', '2026-05-10 08:00:00', NULL, 'D1', 2), "
            "('OP8', 'O', 1, 'ER', '2026-05-01 08:00:00', '', 'D1', 2), "
            "('2026000102', 'I', 0, 'ICU', '2026-05-10 07:00:00', '', 'D1', 2)");
        clsCashInfo c;
        Recordset& list = c.LoadPharmaPrescription(qint16(option), qint16(homeMed));
        QStringList ids;
        // Collects the patient ids in list order. The row with status P, 2026000103, appears in
        // none of the expected lists although it is dated today.
        for (list.MoveFirst(); !list.eof(); list.MoveNext()) ids << list.value(1).toString();
        QCOMPARE(ids, patients);
        // An empty list has no current record to read, so the station is checked only when rows
        // are expected; MoveFirst is needed because the loop ended past the last row.
        if (!patients.isEmpty()) {
            list.MoveFirst();
            QVERIFY(!list.value(5).toString().isEmpty());
        }
    }

    void employeeRegistrationCommitsOneVisit() {
        test::Fixture f;
        patients(f);
        clsEmployeeReg r;
        QVERIFY(r.isValidAccount("C01", "S"));
        QVERIFY(!r.isValidAccount("C02", "S"));
        // The padded number must be trimmed: the saved visit below holds H1 without spaces.
        QVERIFY(r.SaveData(" H1 ", "C01", "C"));
        QCOMPARE(r.OPD_ID, QString("1B"));
        QVERIFY(r.SaveData("H2", "C01", "C"));
        QCOMPARE(r.OPD_ID, QString("2B"));
        QCOMPARE(f.db().transactionDepth(), 0);
        // Joining the columns checks the whole row in one comparison. The name comes from the
        // patient's master record and AdmDate from the pinned clock, 09:30.
        QCOMPARE(f.scalar("SELECT HospNum || '|' || AccountNum || '|' || OPDType || '|' || UserID || '|' || LastName "
                          "|| '|' || AdmDate "
                          "FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '1B'")
                     .toString(),
                 QString("H1|C01|C|1001|O'BRIEN|2026-05-10 09:30:00"));
    }

    void employeeRegistrationSkipsUsedVisitNumbers() {
        test::Fixture f;
        patients(f);
        // Visits 1B and 2B exist while the counter knows nothing of them, so the first numbers it
        // yields are taken.
        f.exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum) VALUES ('1B', 'OTHER'), ('2B', 'OTHER')");
        clsEmployeeReg r;
        QVERIFY(r.SaveData("H1", "C01", "C"));
        QCOMPARE(r.OPD_ID, QString("3B"));
        QVERIFY(r.SaveData("H2", "C01", "C"));
        QCOMPARE(r.OPD_ID, QString("4B"));
        // The counter moves past the used numbers: 3B and 4B are given out and it ends at 4, so
        // later saves need not step over 1B and 2B again.
        QCOMPARE(f.scalar("SELECT LastNumber FROM PATIENT_DATA..tbPatientIDCounter WHERE Kind = 'OPD'").toInt(), 4);
        QCOMPARE(f.count("PATIENT_DATA..tbOutPatient", "HospNum = 'OTHER'"), 2);
        QVERIFY(Prompt::shown().isEmpty());
    }

    void employeeRegistrationRollsBackOnFailure() {
        test::Fixture f;
        patients(f);
        // Makes the visit insert fail, so the save has to undo the counter step as well.
        f.exec(
            "CREATE TRIGGER PATIENT_DATA.trFull BEFORE INSERT ON tbOutPatient BEGIN SELECT RAISE(ABORT, 'disk full'); "
            "END");
        clsEmployeeReg r;
        QVERIFY_THROWS_EXCEPTION(AppError, r.SaveData("H1", "C01", "C"));
        QCOMPARE(f.db().transactionDepth(), 0);
        QCOMPARE(r.OPD_ID, QString());
        // A null result means that no visit number was used up by the failed save.
        QCOMPARE(f.scalar("SELECT LastNumber FROM PATIENT_DATA..tbPatientIDCounter WHERE Kind = 'OPD'").isNull(), true);
    }

    void toStringReadsNumbers_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("blank") << QVariant("  ") << "";
        // Text made up of digits is read as a number, so leading zeros go; text with letters is
        // kept as it is.
        QTest::newRow("zeros") << QVariant("000123") << "123";
        QTest::newRow("letters") << QVariant("12AB") << "12AB";
        QTest::newRow("double") << QVariant(45.0) << "45";
    }
    void toStringReadsNumbers() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(clsEmployeeReg::ToString(value), text);
    }
};

TABLORA_TEST(SharedRecords)
#include "tst_SharedRecords.moc"
