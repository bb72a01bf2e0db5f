// What the main window's polls answer: which requests wait, how many patients
// they are, which items expire.
#include "database/Database.h"
#include "support/EmptyDates.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {

void request(test::Fixture& f, const QVariant& id, const QString& inOut, const QVariant& status,
             const QString& revenue = "PH") {
    f.exec(
        "INSERT INTO STATION..tbNurseCommunicationFile (IDNum, InOut, RevenueID, ItemID, StationID, RecordStatus) "
        "VALUES (?, ?, ?, '100001', 'NS2', ?)",
        {id, inOut, revenue, status});
}

void visit(test::Fixture& f, const QString& id, const QVariant& erNumber) {
    f.exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, LastName, ERNum) VALUES (?, ?, 'CRUZ', ?)",
           {id, id, erNumber});
}

int count(test::Fixture& f, const char* procedure) {
    return f.db().call(QString::fromLatin1(procedure), {"PH"}).value("reqCount").toInt();
}

void admission(test::Fixture& f, const QString& id, const QVariant& discharged) {
    f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, DCRDate) VALUES (?, ?, 'CRUZ', ?)",
           {id, id, discharged});
}

// A ward's discharge notice, a minute after the one before.
void notice(test::Fixture& f, const QString& id, const QVariant& cleared, const QString& revenue = "PH") {
    const int before = f.count("STATION..tbNurseDischargeNotice");
    f.exec("INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RevenueID, NoticeDate, ClearDate) VALUES (?, ?, ?, ?)",
           {id, revenue, QString("2026-12-12 06:%1:00").arg(before, 2, 10, QChar('0')), cleared});
}

QStringList ids(Recordset rs) {
    QStringList listed;
    for (; !rs.eof(); rs.MoveNext()) listed << rs.text("IDNum");
    return listed;
}

QStringList items(Recordset rs) {
    QStringList ids;
    for (; !rs.eof(); rs.MoveNext()) ids << rs.text("ItemID");
    return ids;
}

}  // namespace

class PollStatements : public QObject {
    Q_OBJECT
private slots:
    // A patient counts once however many lines wait (an emergency-room visit too); null, '' and ' ' wait, any
    // other status does not.
    void theBadgesCountPatientsWithWaitingLines() {
        test::Fixture f;
        for (const char* id : {"2026000101", "2026000101", "2026000101"}) request(f, id, "I", "");
        request(f, "2026000102", "I", " ");
        request(f, "2026000103", "I", QVariant());
        request(f, "2026000103", "I", "P");
        request(f, "2026000104", "I", "P");
        request(f, "2026000105", "I", "R");
        request(f, "2026000106", "I", "", "PC");
        request(f, QVariant(), "I", "");
        for (const char* id : {"OP-1", "OP-1", "OP-2", "OP-3", "OP-5", "OP-5"}) request(f, id, "O", "");
        request(f, "OP-4", "O", "P");
        visit(f, "OP-1", 0);
        visit(f, "OP-2", 7);
        visit(f, "OP-3", QVariant());
        visit(f, "OP-4", 9);
        visit(f, "OP-5", 3);
        QCOMPARE(count(f, "PharmaCsr_Check_Communication_In_Count"), 3);
        QCOMPARE(count(f, "PharmaCsr_Check_Communication_Out_Count"), 4);
        QCOMPARE(count(f, "PharmaCsr_Check_Communication_Out_Count_ER"), 2);
        QCOMPARE(f.db().call("PharmaCsr_Check_Communication_Out_ER", {"PH"}).RecordCount(), 1);
        f.exec("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'P' WHERE IDNum IN ('OP-2', 'OP-5')");
        QCOMPARE(count(f, "PharmaCsr_Check_Communication_Out_Count_ER"), 0);
        QCOMPARE(f.db().call("PharmaCsr_Check_Communication_Out_ER", {"PH"}).RecordCount(), 0);
    }

    void nothingWaitingCountsNone() {
        test::Fixture f;
        request(f, "2026000101", "I", "P");
        QCOMPARE(count(f, "PharmaCsr_Check_Communication_In_Count"), 0);
        QCOMPARE(count(f, "PharmaCsr_Check_Communication_Out_Count_ER"), 0);
        QCOMPARE(f.db().call("PharmaCsr_Check_Communication_In", {"PH"}).RecordCount(), 0);
    }

    // A notice is open whichever form of none its clearance date holds: counted by the poll and listed. A
    // cleared one is listed while its patient is still admitted, whichever form of none the discharge date
    // holds, and no longer once the patient went home. Another department's notices are its own.
    void dischargeNoticesAreOpenWhicheverFormOfNoneTheyHold() {
        test::Fixture f;
        QStringList listed;
        for (const QVariant& none : test::storedEmptyDates()) {
            const QString open = QString::number(2026000100 + listed.size());
            admission(f, open, "2026-12-11 16:30:00");
            notice(f, open, none);
            const QString stillIn = QString::number(2026000101 + listed.size());
            admission(f, stillIn, none);
            notice(f, stillIn, "2026-12-12 07:00:00");
            listed << open << stillIn;
        }
        admission(f, "2026000900", "2026-12-11 16:30:00");
        notice(f, "2026000900", "2026-12-12 07:00:00");
        notice(f, "2026000100", QVariant(), "LAB");
        QCOMPARE(f.db().call("Pharma_LoadDischargeNoticeCount", {"PH"}).value("RecCount").toInt(),
                 test::storedEmptyDates().size());
        QCOMPARE(ids(f.db().call("Pharma_LoadDischargeNotice", {"PH"})), listed);
    }

    // Active stock of the pharmacy whose expiry falls on or before the 90th day, by date or date and time; an
    // expiry left unset, whichever form of none it holds, is none.
    void expiringDrugsAreThoseOfTheNextNinetyDays() {
        test::Fixture f;
        f.db().setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
        const QList<std::tuple<QString, QString, QVariant, double, int>> stock{
            {"EXPIRED", "20", "2026-11-30", 5, 0},
            {"DAY-90", "20", "2027-03-12", 5, 0},
            {"DAY-90-EVENING", "20", "2027-03-12 23:59:59", 5, 0},
            {"DAY-91", "20", "2027-03-13", 5, 0},
            {"NONE-ON-HAND", "20", "2026-12-20", 0, 0},
            {"INACTIVE", "20", "2026-12-20", 5, 1},
            {"WARD-STOCK", "186", "2026-12-20", 5, 0}};
        for (const auto& [item, location, expiry, onHand, status] : stock)
            f.exec("INSERT INTO tbInvent (ItemID, LocationID, ExpiryDate, OnHand, ItemStatus) VALUES (?, ?, ?, ?, ?)",
                   {item, location, expiry, onHand, status});
        for (const QVariant& none : test::storedEmptyDates())
            f.exec(
                "INSERT INTO tbInvent (ItemID, LocationID, ExpiryDate, OnHand, ItemStatus) VALUES (?, '20', ?, 5, 0)",
                {"NO-DATE " + test::emptyDateName(none), none});
        QCOMPARE(items(f.db().call("sp_inv_PharmaExpiringDrugs")),
                 (QStringList{"EXPIRED", "DAY-90", "DAY-90-EVENING"}));
    }
};

TABLORA_TEST(PollStatements)
#include "tst_PollStatements.moc"
