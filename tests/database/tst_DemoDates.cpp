#include "database/Database.h"
#include "database/Schema.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {

// The demo opened as if created on the day, the environment put back after.
std::unique_ptr<Database> demoMadeOn(const QDate& day) {
    const QByteArray before = qgetenv("TABLORA_DEMO_DAY");
    qputenv("TABLORA_DEMO_DAY", day.toString(Qt::ISODate).toLatin1());
    auto db = Database::openEmbedded(QString(), true);
    qputenv("TABLORA_DEMO_DAY", before);
    db->setClock([day] { return QDateTime(day, QTime(10, 0)); });
    return db;
}

QStringList column(Recordset rs, const QString& field) {
    QStringList values;
    for (; !rs.eof(); rs.MoveNext()) values << rs.text(field);
    return values;
}

}  // namespace

// A demo database is dated from the day it is made, so that what its guide says holds on any day.
class DemoDates : public QObject {
    Q_OBJECT
private slots:
    void shifting_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("shifted");
        QTest::newRow("date and time") << "VALUES ('2026-12-12 07:10:00', 'A')" << 3
                                       << "VALUES ('2026-12-15 07:10:00', 'A')";
        QTest::newRow("across the year") << "('2026-12-31 00:00:00')" << 1 << "('2027-01-01 00:00:00')";
        QTest::newRow("month first") << "('12/11/2026', '11/28/2026 15:20:00')" << 20
                                     << "('12/31/2026', '12/18/2026 15:20:00')";
        QTest::newRow("backwards") << "('2026-12-01')" << -1 << "('2026-11-30')";
        QTest::newRow("numbers stay") << "('2026000101', '2026-1', 2001)" << 5 << "('2026000101', '2026-1', 2001)";
        QTest::newRow("no days") << "('2026-12-12')" << 0 << "('2026-12-12')";
    }
    void shifting() {
        QFETCH(QString, script);
        QFETCH(int, days);
        QFETCH(QString, shifted);
        QCOMPARE(shiftDemoDates(script, days), shifted);
    }

    void theDemoIsDatedFromTheDayItIsMade_data() {
        QTest::addColumn<QDate>("day");
        QTest::newRow("as written") << kDemoWrittenOn;
        QTest::newRow("the day after") << kDemoWrittenOn.addDays(1);
        QTest::newRow("months later") << QDate(2027, 3, 15);
    }
    void theDemoIsDatedFromTheDayItIsMade() {
        QFETCH(QDate, day);
        auto db = demoMadeOn(day);
        const QString today = day.toString(Qt::ISODate), yesterday = day.addDays(-1).toString(Qt::ISODate);
        // This morning's sign-in and the take-home medicines requested today.
        QCOMPARE(db->scalar("SELECT COUNT(*) FROM tbInvUserLog WHERE LogText LIKE 'Login User%' AND "
                            "CONVERT(VARCHAR(10), LogDate, 120) = ?",
                            {today})
                     .toInt(),
                 1);
        QCOMPARE(
            db->scalar("SELECT COUNT(*) FROM STATION..tbNurseHomeMeds WHERE CONVERT(VARCHAR(10), RequestDate, 120) = ?",
                       {today})
                .toInt(),
            2);
        // The paid cash assessment was paid yesterday.
        QVERIFY(db->scalar("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE RefNum = 'PH900001' AND "
                           "CONVERT(VARCHAR(10), TransDate, 120) = ?",
                           {yesterday})
                    .toInt() > 0);
        // Nothing is dated after today but what expires.
        QVERIFY(db->scalar("SELECT MAX(RequestDate) FROM STATION..tbNurseCommunicationFile").toString() <
                day.addDays(1).toString(Qt::ISODate));
        // Dextrose and salbutamol expire within two months of today.
        const QStringList expiring = column(db->call("sp_inv_PharmaExpiringDrugs", {}), "ItemID");
        QVERIFY2(expiring.contains("100023") && expiring.contains("100013"), qPrintable(expiring.join(", ")));
    }
};

TABLORA_TEST(DemoDates)
#include "tst_DemoDates.moc"
