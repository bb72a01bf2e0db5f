#include "app/PatientChecks.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/ProcedureRegistry.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "support/EmptyDates.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 30));

void admission(test::Fixture& f, const QString& id, const QVariant& billed, const QVariant& discharged, int late) {
    f.exec(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, BillingDate, DCRDate, LateCharges) "
        "VALUES (?, 'H1', 'H1', ?, ?, ?)",
        {id, billed, discharged, late});
}

void visit(test::Fixture& f, const QString& id, const QVariant& erNum, int late, const QVariant& admitted = {},
           const QVariant& discharged = {}) {
    f.exec(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, ERNum, LateCharges, AdmDate, dcrdate) "
        "VALUES (?, 'H2', 'H2', ?, ?, ?, ?)",
        {id, erNum, late, admitted, discharged});
}

void billing(test::Fixture& f, const QString& id, const QVariant& ok, const QVariant& cleared) {
    f.exec("INSERT INTO BILLING..tbBillPatientStatus (IDNum, OkeyCharge, ClearanceDate) VALUES (?, ?, ?)",
           {id, ok, cleared});
}
}  // namespace

class PatientChecks : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompt::setScripted(true); }

    void admissionChecks_data() {
        QTest::addColumn<QVariant>("billed");
        QTest::addColumn<QVariant>("discharged");
        QTest::addColumn<int>("late");
        QTest::addColumn<bool>("billedToday");
        QTest::addColumn<bool>("billClosed");
        QTest::addColumn<bool>("isDischarged");
        QTest::addColumn<bool>("openForLate");
        const QVariant null;
        QTest::newRow("admitted, late flag ignored") << null << null << 1 << false << false << false << true;
        QTest::newRow("billed today") << QVariant("2026-12-12 08:00:00") << QVariant("2026-12-12 09:00:00") << 0 << true
                                      << true << true << false;
        QTest::newRow("billed yesterday, late charges")
            << QVariant("2026-12-11 23:59:00") << QVariant("2026-12-11 09:00:00") << 1 << false << true << true << true;
        // Each form of none billing and the stations store: still admitted, the bill still open.
        for (const QVariant& none : test::storedEmptyDates()) {
            QTest::addRow("discharge of %s", qPrintable(test::emptyDateName(none)))
                << null << none << 0 << false << false << false << true;
            QTest::addRow("billing date of %s: open", qPrintable(test::emptyDateName(none)))
                << none << null << 0 << false << false << false << true;
        }
    }
    void admissionChecks() {
        QFETCH(QVariant, billed);
        QFETCH(QVariant, discharged);
        QFETCH(int, late);
        QFETCH(bool, billedToday);
        QFETCH(bool, isDischarged);
        QFETCH(bool, openForLate);
        test::Fixture f;
        f.db().setClock([] { return kNow; });
        admission(f, "2026000101", billed, discharged, late);
        const AdmissionBilling billing = ReadAdmissionBilling("2026000101");
        QCOMPARE(IsBilledToday(billing), billedToday);
        QTEST(billing.billClosed(), "billClosed");
        QCOMPARE(IsDischarged("2026000101"), isDischarged);
        QCOMPARE(IsOpenForLateCharges("2026000101"), openForLate);
    }

    void unknownAdmissionAndVisit() {
        test::Fixture f;
        QVERIFY(!IsBilledToday(ReadAdmissionBilling("9")));
        QVERIFY(!ReadAdmissionBilling("9").billClosed());
        QVERIFY(!IsDischarged("9"));
        QVERIFY(IsOpenForLateCharges("9"));
        QVERIFY(IsChargeOkay("9"));
        QVERIFY(!IsCleared("9"));
        QVERIFY(!IsOPDChargeOkay("9B"));
        QVERIFY(!IsERPatient("9B"));
        QVERIFY(!HasOPDLateCharges("9B"));
        QVERIFY(!IsAdmittedToday("9B"));
        QVERIFY(!IsIssuedToday("9", "100001"));
    }

    void chargeOkayAndClearance_data() {
        QTest::addColumn<QVariant>("ok");
        QTest::addColumn<QVariant>("cleared");
        QTest::addColumn<bool>("chargeOkay");
        QTest::addColumn<bool>("isCleared");
        QTest::newRow("may be charged") << QVariant(1) << QVariant() << true << false;
        QTest::newRow("cash basis") << QVariant(0) << QVariant() << false << false;
        QTest::newRow("null flag") << QVariant() << QVariant("2026-12-11 15:00:00") << true << true;
        for (const QVariant& none : test::storedEmptyDates())
            QTest::addRow("clearance of %s: none", qPrintable(test::emptyDateName(none)))
                << QVariant(1) << none << true << false;
    }
    void chargeOkayAndClearance() {
        QFETCH(QVariant, ok);
        QFETCH(QVariant, cleared);
        test::Fixture f;
        billing(f, "2026000101", ok, cleared);
        QTEST(IsChargeOkay("2026000101"), "chargeOkay");
        QTEST(IsCleared("2026000101"), "isCleared");
    }

    void chargeOkayShowsItsErrorAndAnswersNo() {
        test::Fixture f;
        f.exec("DROP TABLE BILLING.tbBillPatientStatus");
        QVERIFY(!IsChargeOkay("2026000101"));
        QCOMPARE(Prompt::shown().size(), 1);
        QCOMPARE(Prompt::shown().first().title, QString("Tablora"));
        QVERIFY(Prompt::shown().first().text.contains("tbBillPatientStatus"));
        // The other checks pass their error on.
        QVERIFY_THROWS_EXCEPTION(AppError, IsCleared("2026000101"));
    }

    void visitChecks_data() {
        QTest::addColumn<QVariant>("erNum");
        QTest::addColumn<int>("late");
        QTest::addColumn<QVariant>("admitted");
        QTest::addColumn<QVariant>("discharged");
        QTest::addColumn<bool>("er");
        QTest::addColumn<bool>("lateCharges");
        QTest::addColumn<bool>("admittedToday");
        QTest::addColumn<bool>("chargeOkay");
        QTest::addColumn<bool>("isDischarged");
        QTest::newRow("ER visit today") << QVariant(1021) << 0 << QVariant("2026-12-12 06:50:00") << QVariant() << true
                                        << false << true << true << false;
        QTest::newRow("null ER number") << QVariant() << 1 << QVariant("2026-12-11 13:00:00") << QVariant() << false
                                        << true << false << true << false;
        QTest::newRow("ER 0, closed visit") << QVariant(0) << 0 << QVariant() << QVariant("2026-12-12 09:00:00")
                                            << false << false << false << false << true;
        for (const QVariant& none : test::storedEmptyDates())
            QTest::addRow("discharge of %s: open", qPrintable(test::emptyDateName(none)))
                << QVariant(0) << 0 << QVariant() << none << false << false << false << true << false;
    }
    void visitChecks() {
        QFETCH(QVariant, erNum);
        QFETCH(int, late);
        QFETCH(QVariant, admitted);
        QFETCH(QVariant, discharged);
        test::Fixture f;
        f.db().setClock([] { return kNow; });
        visit(f, "2026000046B", erNum, late, admitted, discharged);
        QTEST(IsERPatient("2026000046B"), "er");
        QTEST(HasOPDLateCharges("2026000046B"), "lateCharges");
        QTEST(IsAdmittedToday("2026000046B"), "admittedToday");
        QTEST(IsOPDChargeOkay("2026000046B"), "chargeOkay");
        QTEST(ReadVisitBilling("2026000046B").isDischarged(), "isDischarged");
    }

    void visitStoppedByBillingMayNotBeCharged() {
        test::Fixture f;
        visit(f, "2026000045B", 0, 0);
        billing(f, "2026000045B", 0, QVariant());
        QVERIFY(!IsOPDChargeOkay("2026000045B"));
    }

    void issuedToday_data() {
        QTest::addColumn<QString>("transDate");
        QTest::addColumn<bool>("today");
        QTest::newRow("today") << "2026-12-12 07:15:00" << true;
        QTest::newRow("yesterday") << "2026-12-11 22:00:00" << false;
    }
    void issuedToday() {
        QFETCH(QString, transDate);
        test::Fixture f;
        f.db().setClock([] { return kNow; });
        f.exec(
            "INSERT INTO tbInvStockCard (IdNum, ItemID, RevenueID, Quantity, TransDate) VALUES ('2026000101', "
            "'100001', 'PH', 2, ?)",
            {transDate});
        QTEST(IsIssuedToday("2026000101", "100001"), "today");
        QVERIFY(!IsIssuedToday("2026000101", "100002"));
    }

    void noDirectReturnSupplies_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << QVariant("1") << true;
        QTest::newRow("0") << QVariant("0") << false;
        QTest::newRow("Y") << QVariant("Y") << false;
    }
    void noDirectReturnSupplies() {
        QFETCH(QVariant, value);
        test::Fixture f;
        QVERIFY(!IsNoDirectReturnSupplies());
        f.exec("INSERT INTO STATION..tbNurseSetup (FIELD, Value) VALUES ('NoDirectReturnSupplies', ?)", {value});
        QTEST(IsNoDirectReturnSupplies(), "on");
    }

    // Without the Keelmar switch the mode is not sent, so the procedure
    // cancels the ward request line even when the caller passes 1.
    void cancelNursingRequestSendsTheModeOnlyAtKeelmar_data() {
        QTest::addColumn<int>("seafarer");
        QTest::addColumn<int>("wardOpen");
        QTest::addColumn<int>("homeOpen");
        QTest::newRow("switch off") << 0 << 0 << 1;
        QTest::newRow("Keelmar") << 1 << 1 << 0;
    }
    void cancelNursingRequestSendsTheModeOnlyAtKeelmar() {
        QFETCH(int, seafarer);
        test::Fixture f;
        f.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, Seafarer) VALUES ('H', ?)", {seafarer});
        PharmaSwitches().Load(f.db(), QString());
        f.exec(
            "INSERT INTO STATION..tbNurseCommunicationFile (IDNum, RevenueID, ItemID, RecordStatus) VALUES "
            "('2026000101', 'PH', '100001', NULL)");
        f.exec(
            "INSERT INTO STATION..tbNurseHomeMeds (IdNum, ItemID, RecordStatus) VALUES ('2026000101', '100001', '')");
        {
            UnitOfWork withdrawal(f.db());
            CancelNursingRequest("2026000101", "PH", "100001", "1001", 1);
            withdrawal.commit();
        }
        QTEST(f.count("STATION..tbNurseCommunicationFile", "RecordStatus IS NULL"), "wardOpen");
        QTEST(f.count("STATION..tbNurseHomeMeds", "RecordStatus = ''"), "homeOpen");
    }

    void cancelNursingRequestLeavesOtherLinesAndBindsQuotes() {
        test::Fixture f;
        f.exec(
            "INSERT INTO STATION..tbNurseCommunicationFile (IDNum, RevenueID, ItemID, RecordStatus) VALUES "
            "('2026000101', 'PH', '100001', '')");
        f.exec(
            "INSERT INTO STATION..tbNurseCommunicationFile (IDNum, RevenueID, ItemID, RecordStatus) VALUES "
            "('2026000101', 'PH', '100002', '')");
        {
            UnitOfWork withdrawal(f.db());
            CancelNursingRequest("2026000101", "PH", "100001", "1001", 0);
            CancelNursingRequest("O'BRIEN", "PH", "100002", "1001", 0);
            withdrawal.commit();
        }
        QCOMPARE(
            f.scalar("SELECT RecordStatus || ProcessBy FROM STATION..tbNurseCommunicationFile WHERE ItemID = '100001'")
                .toString(),
            QString("X1001"));
        QCOMPARE(f.count("STATION..tbNurseCommunicationFile", "RecordStatus = ''"), 1);
    }
};

TABLORA_TEST(PatientChecks)
#include "tst_PatientChecks.moc"
