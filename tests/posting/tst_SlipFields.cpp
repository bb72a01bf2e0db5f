/*
 * Feeds one made-up patient, with spaces around most of its texts, through both slip builders and
 * compares the fields that come out. The data row picks the builder and the five fields that
 * differ between the two slips; the rest must be equal for both. A statement count read before and
 * after the call shows whether the builder queried the database.
 */
#include "database/Database.h"
#include "posting/slip/SlipFields.h"
#include "shared/entry/WindowPatient.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
// The padding is the point: " H1 " must reach the slip as "H1", so trimming these values here
// would leave the builders' trimming untested.
WindowPatient paddedPatient() {
    WindowPatient p;
    p.patientId = " 2026000101 ";
    p.hospitalNumber = " H1 ";
    p.name = " CRUZ, LINA M ";
    p.doctor = " DR. SANTOS ";
    p.station = "2A - SECOND FLOOR";
    p.age = " 40 ";
    p.sex = "F";
    p.account = " C01 ";
    p.accountName = " O'HARA SHIPPING ";
    return p;
}

SlipIssue issue() {
    SlipIssue i;
    i.encoder = "ANA REYES";
    i.position = "PHARMACIST";
    i.requested = "12/12/2026 09:30 AM";
    return i;
}
}  // namespace

// The slip builder fills a slip's fields from what the window hands it and asks the database nothing.
class SlipFields : public QObject {
    Q_OBJECT
private slots:
    // The list is matched by position, so its order must stay that of the list built from the slip
    // in the test.
    void fieldsComeFromWhatTheWindowHands_data() {
        QTest::addColumn<bool>("visit");
        QTest::addColumn<QStringList>("roomDoctorCompanyAccountPackage");
        QTest::newRow("admission") << false
                                   << QStringList{"", "DR. SANTOS", "C01 - O'HARA SHIPPING", "", "EXECUTIVE A"};
        // The out-patient slip's template prints the doctor where the room stands.
        QTest::newRow("visit") << true << QStringList{"DR. SANTOS", "", "", "(C01)O'HARA SHIPPING", ""};
    }

    void fieldsComeFromWhatTheWindowHands() {
        QFETCH(bool, visit);
        QFETCH(QStringList, roomDoctorCompanyAccountPackage);
        test::Fixture f;
        SlipAccount account;
        account.company = "C01 - O'HARA SHIPPING";
        account.package = "EXECUTIVE A";
        // Read after the fixture is set up, so that only statements run by the builder can change
        // it.
        const qint64 before = f.db().statementCount();
        // The visit builder is not handed the account, so its "(C01)O'HARA SHIPPING" has to come
        // from the patient's own account and name.
        const ChargeSlipFields s = visit ? visitSlipFields(paddedPatient(), issue())
                                         : patientSlipFields(paddedPatient(), account, issue());
        QCOMPARE(f.db().statementCount(), before);
        QCOMPARE((QStringList{s.room, s.doctor, s.company, s.account, s.package}), roomDoctorCompanyAccountPackage);
        QCOMPARE((QStringList{s.name, s.admNum, s.hospNum, s.station, s.age, s.sex}),
                 (QStringList{"CRUZ, LINA M", "2026000101", "H1", "2A - SECOND FLOOR", "40", "F"}));
        QCOMPARE((QStringList{s.encoder, s.position, s.dateRequest}),
                 (QStringList{"ANA REYES", "PHARMACIST", "12/12/2026 09:30 AM"}));
        // The slip's own values are the window's to set.
        QVERIFY(s.refNum.isEmpty() && s.transType.isEmpty() && s.inputUserId.isEmpty());
    }
};

TABLORA_TEST(SlipFields)
#include "tst_SlipFields.moc"
