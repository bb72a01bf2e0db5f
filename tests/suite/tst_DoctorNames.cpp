#include "suite/DoctorService.h"
#include "suite/DrugService.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

// A doctor's name as the headers show it and the licence message repeats it.
class DoctorNames : public QObject {
    Q_OBJECT
private slots:
    void aDoctorWithoutFirstNameHasNoComma_data() {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("middle");
        QTest::addColumn<QString>("full");       // the doctor look-up: last, first and middle names
        QTest::addColumn<QString>("attending");  // the patient's and the request's doctor: last and first names
        QTest::newRow("last name only") << QVariant() << QVariant() << "LIM"
                                        << "LIM";
        QTest::newRow("blank first and middle") << QVariant("") << QVariant(" ") << "LIM"
                                                << "LIM";
        QTest::newRow("first name") << QVariant("JOSE") << QVariant() << "LIM, JOSE"
                                    << "LIM, JOSE";
        QTest::newRow("all three") << QVariant("JOSE") << QVariant("R.") << "LIM, JOSE R."
                                   << "LIM, JOSE";
    }
    void aDoctorWithoutFirstNameHasNoComma() {
        QFETCH(QVariant, first);
        QFETCH(QVariant, middle);
        QFETCH(QString, full);
        QFETCH(QString, attending);
        test::Fixture f;
        f.exec(
            "INSERT INTO BUILD_FILE..tbCoDoctor (doctorid, LastName, FirstName, MiddleName) VALUES ('D1', 'LIM', ?, ?)",
            {first, middle});
        f.exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('H1', 'SANTOS', 'ANA')");
        f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, DoctorID) VALUES ('2026000101', 'H1', 'D1')");
        f.exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, DoctorID) VALUES ('260000201B', 'H1', 'D1')");
        f.exec(
            "INSERT INTO STATION..tbNurseCommunicationFile (IDNum, HospNum, InOut, RevenueID, ItemID, StationID, "
            "DoctorID) "
            "VALUES ('2026000101', 'H1', 'I', 'PH', '100001', 'NS2', 'D1')");
        DoctorService doctor;
        PatientService patient;
        OutpatientService outpatient;
        DrugService drug;
        f.connect({&doctor, &patient, &outpatient, &drug});
        QVERIFY(doctor.Search("D1"));
        QCOMPARE(doctor.DoctorName, full);
        QVERIFY(patient.LoadInfo("2026000101"));
        QCOMPARE(patient.Doctor, attending);
        QVERIFY(outpatient.Search("260000201B"));
        QCOMPARE(outpatient.Doctor, attending);
        Recordset pending = drug.Drug.ListPendingRequests("2026000101", "NS2", "I");
        QVERIFY(!pending.eof());
        QCOMPARE(pending.text("Doctor"), attending);
    }
};

TABLORA_TEST(DoctorNames)
#include "tst_DoctorNames.moc"
