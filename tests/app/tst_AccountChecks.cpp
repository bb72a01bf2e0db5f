#include "app/AccountChecks.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
// An in-patient charged to a company, an out-patient who pays, one charged to class S.
void patients(test::Fixture& f) {
    f.exec(
        "INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class, CreditLimit) VALUES "
        "('A0003', 'MARIVELES SHIPPING', 'I', 100000.125), ('A0002', 'EMPLOYEES'' ADVANCES', 'S', 5000), "
        "('A0009', '   ', NULL, NULL), ('VA', 'VETERANS', 'I', 0)");
    f.exec(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, RoomID, PackageID) VALUES "
        "('2026000104', '001245', 'A0003', 'ICU-1', 'EXE1'), ('2026000109', '001800', 'VA', '201', NULL)");
    f.exec(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, ClinicID) VALUES "
        "('2026000045B', '001701', '001701', 'OPD'), ('2026000047B', '001703', 'A0002', 'OPD'), "
        "('2026000049B', '001705', 'A0009', 'ER'), ('2026000050B', '001706', 'VA', 'OPD')");
    f.exec(
        "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID) VALUES ('ICU-1', 'E', 'ICU'), "
        "('201', 'A', 'NS2'), ('X1', NULL, 'NS9')");
    f.exec("INSERT INTO BUILD_FILE..tbCoPackage (PackageID, Package) VALUES ('EXE1', 'EXECUTIVE PACKAGE A')");
}
}  // namespace

class AccountChecks : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompt::setScripted(true); }

    void companyClassAndAccount_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("opdClass");
        QTest::addColumn<QString>("account");
        QTest::newRow("patient pays") << "2026000045B"
                                      << ""
                                      << "";
        QTest::newRow("class S account") << "2026000047B"
                                         << "S"
                                         << "A0002 - EMPLOYEES' ADVANCES";
        QTest::newRow("company without class") << "2026000049B"
                                               << ""
                                               << "A0009 -    ";
        QTest::newRow("in-patient") << "2026000104"
                                    << ""
                                    << "A0003 - MARIVELES SHIPPING";
        QTest::newRow("unknown") << "X'1"
                                 << ""
                                 << "";
    }
    void companyClassAndAccount() {
        QFETCH(QString, id);
        test::Fixture f;
        patients(f);
        QTEST(GetOPDCompanyClass(id), "opdClass");
        QTEST(SearchAccount(id), "account");
    }

    void companyAccounts() {
        test::Fixture f;
        patients(f);
        QVERIFY(IsCompanyClassS("A0002"));
        QVERIFY(!IsCompanyClassS("A0003"));
        QVERIFY(!IsCompanyClassS("NONE"));
        QCOMPARE(GetCreditLimit("A0003").raw(), Currency::fromText("100000.125").raw());
        QVERIFY(GetCreditLimit("A0009").isZero());
        QVERIFY(GetCreditLimit("NONE").isZero());
        QCOMPARE(GetExecutivePackage("2026000104"), QString("EXECUTIVE PACKAGE A"));
        QCOMPARE(GetExecutivePackage("2026000109"), QString());
    }

    // Issues as the employee and company windows write them; what returns and
    // corrections take off is shown with lines the return window writes.
    void chargesOfTheAccountThisYear() {
        test::Fixture f;
        f.db().setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(9, 0)); });
        f.exec(
            "INSERT INTO tbInvStockCard (AcctNum, SummaryCode, RevenueID, Amount, TransDate) VALUES "
            "('A0002', 'PH', 'PH', 120.50, '2026-03-01 10:00:00'), ('A0002', 'PH', 'PH', 80, '2026-12-12 08:00:00'), "
            "('A0002', 'PH', 'PH', 999, '2025-12-31 10:00:00'), ('A0005', 'PH', 'PH', 5, '2026-12-12 08:00:00')");
        QCOMPARE(GetChargesAccount("A0002").toString(), QString("200.5"));
        QVERIFY(GetChargesAccount("NONE").isZero());
    }

    // On 5 January: a slip of 1,000.00 less its 100.00 credit, and December's slip of 600.00 less 60.00
    // returned today whole, which counts in December with the 60.00 it gave back. Radiology's credit to
    // another patient under the same number, and another department's code, are not the account's.
    void aYearsChargesAreItsSlipsLessTheirOwnCredits() {
        test::Fixture f;
        f.db().setClock([] { return QDateTime(QDate(2027, 1, 5), QTime(9, 0)); });
        f.exec("INSERT INTO tbPharmaDiscounts (Discount, TypeA, DiscountCode) VALUES (10, 1, 'ED')");
        f.exec(
            "INSERT INTO tbInvStockCard (AcctNum, IdNum, SummaryCode, RevenueID, RefNum, CreditMemoNum, PostOrReturn, "
            "Amount, TransDate) VALUES "
            "('E100', 'OPD1', 'PH', 'PH', 'S1', '0', 1, 1000, '2027-01-02 10:00:00'), "
            "('E100', 'OPD0', 'PH', 'PH', 'S0', '0', 1, 600, '2026-12-20 10:00:00'), "
            "('E100', 'OPD0', 'PC', 'PC', 'S0', 'CM1', 2, 600, '2027-01-05 08:00:00')");
        f.exec(
            "INSERT INTO BILLING..tbBillCharges (IDNum, RefNum, RevenueID, Amount, DrCr) VALUES "
            "('OPD1', 'S1', 'ED', 100, 'C'), ('OPD9', 'S1', 'ED', 500, 'C'), ('OPD1', 'S1', 'XR', 40, 'C'), "
            "('OPD0', 'S0', 'ED', 60, 'C'), ('OPD0', 'CM1', 'ED', -60, 'C')");
        QCOMPARE(GetChargesAccount("E100").toDouble(), 900.0);
    }

    void stationOfAChargeOrOfThePatient_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("station");
        QTest::newRow("charge in ICU") << "2026000109"
                                       << "00001000"
                                       << "ICU";
        QTest::newRow("no reference") << "2026000109"
                                      << ""
                                      << "NS2";
        QTest::newRow("other reference") << "2026000109"
                                         << "00009999"
                                         << "NS2";
        QTest::newRow("out-patient") << "2026000049B"
                                     << ""
                                     << "ER";
        QTest::newRow("unknown") << "9"
                                 << ""
                                 << "";
    }
    void stationOfAChargeOrOfThePatient() {
        QFETCH(QString, id);
        QFETCH(QString, ref);
        test::Fixture f;
        patients(f);
        f.exec(
            "INSERT INTO tbInvStockCard (IdNum, RefNum, RoomID, ItemID, RevenueID) VALUES ('2026000109', '00001000', "
            "'ICU-1', '1', 'PH')");
        QTEST(GetStationID(id, ref), "station");
    }

    void gsisAmountAtTheWorkstationsLocation() {
        test::Fixture f;
        f.exec(
            "INSERT INTO tbInvent (ItemID, LocationID, GSISAmount) VALUES ('100001', '20', 2.5), ('100001', '186', 3), "
            "('100002', '20', NULL)");
        gLocationID = "186";
        QCOMPARE(GetGSISAmount("100001").toString(), QString("3"));
        gLocationID = "20";
        QCOMPARE(GetGSISAmount("100001").toString(), QString("2.5"));
        QVERIFY(GetGSISAmount("100002").isZero());
        QVERIFY(GetGSISAmount("100009").isZero());
    }

    void satelliteIsTheCallingWorkstations() {
        test::Fixture f;
        QVERIFY(!IsSatelliteLocation());
        f.exec(
            "INSERT INTO tbPharmaComputerLocation (HostID, LocationID, isSatelite) VALUES ('WS-OTHER', '186', 1), "
            "('WS-TEST', '20', 0)");
        QVERIFY(!IsSatelliteLocation());
        f.exec("UPDATE tbPharmaComputerLocation SET isSatelite = 1 WHERE HostID = 'WS-TEST'");
        QVERIFY(IsSatelliteLocation());
    }

    void companyBlankOnlyAtTruv_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("blank");
        QTest::newRow("elsewhere, blank") << ""
                                          << "2026000049B" << false;
        QTest::newRow("TRUV, blanks") << "TRUV"
                                      << "2026000049B" << true;
        QTest::newRow("TRUV, patient pays") << "TRUV"
                                            << "2026000045B" << true;
        QTest::newRow("TRUV, company") << "TRUV"
                                       << "2026000104" << false;
        QTest::newRow("TRUV, unknown") << "TRUV"
                                       << "9" << false;
    }
    void companyBlankOnlyAtTruv() {
        QFETCH(QString, site);
        QFETCH(QString, id);
        test::Fixture f;
        patients(f);
        QTEST(IsCompanyBlank(id, site), "blank");
    }

    void outPriceAccount_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("outPrice");
        QTest::newRow("out-price account") << "OUT" << true;
        QTest::newRow("flag off") << "A0003" << false;
        QTest::newRow("flag null") << "A0009" << false;
        QTest::newRow("no row") << "NONE" << false;
        QTest::newRow("blank account, though a blank row has the flag") << " " << false;
    }
    void outPriceAccount() {
        QFETCH(QString, account);
        test::Fixture f;
        patients(f);
        f.exec(
            "INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, OutPrice) VALUES ('OUT', 'OUT PRICE CO', 1), "
            "(' ', 'BLANK', 1)");
        f.exec("UPDATE BUILD_FILE..tbCoCompany SET OutPrice = 0 WHERE AccountNum = 'A0003'");
        QTEST(IsForOutPrice(account), "outPrice");
    }

    void coverage() {
        test::Fixture f;
        patients(f);
        f.exec(
            "INSERT INTO BUILD_FILE..tbCoVarneloPatient (IDNum, Varnelo) VALUES ('2026000045B', 1), ('2026000104', 0)");
        f.exec(
            "INSERT INTO RADIOLOGY..tbRadPatientClass (IdNum, Class) VALUES ('2026000102', 'P'), ('2026000103', 'p')");
        QVERIFY(IsVarneloPatient(" 2026000045B "));
        QVERIFY(!IsVarneloPatient("2026000104"));
        QVERIFY(!IsVarneloPatient("9"));
        QCOMPARE(GetHMOClass("2026000102"), QString("HMO"));
        QCOMPARE(GetHMOClass("2026000103"), QString());
        QCOMPARE(GetHMOClass("9"), QString());
    }

    void vaAccountLooksInTheRightTable_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("va");
        QTest::newRow("admission") << "2026000109" << true;
        QTest::newRow("visit") << "2026000050B" << true;
        QTest::newRow("company") << "2026000104" << false;
        QTest::newRow("unknown") << "2026000050" << false;
    }
    void vaAccountLooksInTheRightTable() {
        QFETCH(QString, id);
        test::Fixture f;
        patients(f);
        QTEST(IsVAAccount(id), "va");
        QVERIFY(Prompt::shown().isEmpty());
    }

    void vaAccountShowsItsErrorAndAnswersNo() {
        test::Fixture f;
        f.exec("DROP TABLE PATIENT_DATA.tbOutPatient");
        QVERIFY(!IsVAAccount("2026000050B"));
        QCOMPARE(Prompt::shown().size(), 1);
        QCOMPARE(Prompt::shown().first().title, QString("Tablora"));
    }

    void roomClass_data() {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("roomClass");
        QTest::newRow("out-patient") << "OP"
                                     << "A";
        QTest::newRow("lower case op is a room") << "op"
                                                 << "A";
        QTest::newRow("ICU, blanks trimmed") << " ICU-1 "
                                             << "E";
        QTest::newRow("null class") << "X1"
                                    << "";
        QTest::newRow("unknown") << "999"
                                 << "A";
    }
    void roomClass() {
        QFETCH(QString, room);
        test::Fixture f;
        patients(f);
        QTEST(GetRoomClassID(room), "roomClass");
    }

    void roomClassErrorReportsAndEnds() {
        test::Fixture f;
        f.exec("DROP TABLE BUILD_FILE.tbCoRoom");
        QCOMPARE(GetRoomClassID("OP"), QString("A"));
        QVERIFY(!programEndRequested());
        GetRoomClassID("201");
        QVERIFY(programEndRequested());
        QCOMPARE(Prompt::shown().last().title, QString("Application Error"));
        QVERIFY(Prompt::shown().last().text.contains("in prjTablora.mdlMain.GetRoomClassID at line 100"));
    }

    void ageInYears_data() {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("age");
        const QDate dec10(2026, 12, 10);
        QTest::newRow("birthday today") << "12/10/1980" << dec10 << "46";
        QTest::newRow("birthday tomorrow") << "12/11/1980" << dec10 << "45";
        QTest::newRow("leap day") << "02/29/2000" << dec10 << "26";
        QTest::newRow("leap day, 28 Feb") << "2000-02-29 00:00:00" << QDate(2026, 2, 28) << "25";
        QTest::newRow("leap day, 1 Mar") << "02/29/2000" << QDate(2026, 3, 1) << "26";
        QTest::newRow("later year") << "01/01/2028" << dec10 << "-2";
        QTest::newRow("empty") << "" << dec10 << "";
        QTest::newRow("no date") << "not a date" << dec10 << "";
    }
    void ageInYears() {
        QFETCH(QString, birth);
        QFETCH(QDate, today);
        QTEST(AgeInYears(birth, today), "age");
    }
};

TABLORA_TEST(AccountChecks)
#include "tst_AccountChecks.moc"
