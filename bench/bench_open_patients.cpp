// The lists of the patients still admitted and of the discharge notices not yet
// cleared, and the poll of those notices, on a hospital of 1,000 admitted
// patients and on the same hospital with 500,000 discharged patients and as many
// cleared notices besides: each should cost what it lists, not the hospital's
// history. Then the query plan of each statement they ran on the large one (a
// SCAN line reads a whole table).
#include "ProcessorClock.h"
#include "QueryPlans.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportService.h"
#include "suite/InpatientPicker.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"
#include "support/EmptyDates.h"
#include "support/SourcePaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace tablora;

namespace {

constexpr int kAdmitted = 1000;
constexpr int kDischarged = 500000;
constexpr int kRounds = 30;
constexpr double kMostRatio = 1.5;

QString admissionId(int p) { return QStringLiteral("2026%1").arg(p, 6, 10, QLatin1Char('0')); }

// 1,000 admitted patients in 20 rooms of 4 stations, each with a unit-dose order
// and a doctor's note to sell; one in ten has a discharge notice not yet cleared.
// Their discharge and clearance dates hold each stored form of none in turn.
void fillAdmitted(Database& db) {
    const QVariantList noDates = test::storedEmptyDates();
    for (int s = 0; s < 4; ++s)
        db.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES (?, ?)"),
                   {QStringLiteral("NS%1").arg(s), QStringLiteral("STATION %1").arg(s)});
    for (int r = 0; r < 20; ++r)
        db.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID) VALUES (?, ?)"),
                   {QStringLiteral("R%1").arg(r), QStringLiteral("NS%1").arg(r % 4)});
    for (int p = 0; p < kAdmitted; ++p) {
        const QString id = admissionId(p);
        const QString room = QStringLiteral("R%1").arg(p % 20);
        db.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName, RoomID, "
                                  "AdmDate, DCRDate) VALUES (?, ?, ?, ?, ?, '2026-12-01 08:00:00', ?)"),
                   {id, QStringLiteral("H%1").arg(p), QStringLiteral("PATIENT%1").arg(p % 397),
                    QStringLiteral("NAME%1").arg(p), room, noDates.at(p % noDates.size())});
        db.execute(QStringLiteral("INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, StationID) VALUES (?, "
                                  "'100001', ?)"),
                   {id, QStringLiteral("NS%1").arg(p % 4)});
        db.execute(QStringLiteral("INSERT INTO STATION..tbNurseTranscription (IDNum, HospNum, RoomID, RevenueID, "
                                  "ItemID, Quantity) VALUES (?, ?, ?, 'PH', '100001', 1)"),
                   {id, QStringLiteral("H%1").arg(p), room});
        if (p % 10 == 0)
            db.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RevenueID, NoticeDate, "
                                      "ClearDate) VALUES (?, 'PH', '2026-12-12 06:00:00', ?)"),
                       {id, noDates.at(p / 10 % noDates.size())});
    }
}

// Discharged patients, each with the notice the pharmacy cleared for the discharge.
void fillDischarged(Database& db) {
    const QDateTime first(QDate(2010, 1, 1), QTime(8, 0));
    for (int p = 0; p < kDischarged; ++p) {
        const QString id = QStringLiteral("20%1").arg(p, 8, 10, QLatin1Char('0'));
        const QDateTime discharged = first.addSecs(qint64(p) * 600);
        db.execute(
            QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName, RoomID, "
                           "AdmDate, DCRDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {id, QStringLiteral("H%1").arg(p), QStringLiteral("PATIENT%1").arg(p % 397),
             QStringLiteral("NAME%1").arg(p), QStringLiteral("R%1").arg(p % 20), discharged.addDays(-3), discharged});
        db.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RevenueID, NoticeDate, "
                                  "ClearDate) VALUES (?, 'PH', ?, ?)"),
                   {id, discharged.addSecs(-7200), discharged.addSecs(-600)});
    }
}

// One hospital: its session, and the suite's components connected to it.
struct Hospital {
    SessionLogin login;
    PatientService patients;
    InpatientPicker picker;

    explicit Hospital(bool withHistory) {
        login.useDatabase(Database::openEmbedded(QString(), false));
        Database& db = *login.SQLConnection();
        UnitOfWork work(db);
        fillAdmitted(db);
        if (withHistory) fillDischarged(db);
        work.commit();
        patients.InitConnection(db.connectionString());
        picker.InitConnection(db.connectionString());
    }
    Database& db() { return *login.SQLConnection(); }
};

Recordset reportRows(const QString& file, const QVariantMap& values = {}) {
    const ReportPtr report = Report::open(ResolveReportPath(file));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        report->setValue(report->parameterIndex(it.key()), it.value());
    return report->fetch();
}

// What a list or poll reads, and the rows it gives.
using Reading = std::pair<const char*, std::function<int(Hospital&)>>;
const std::vector<Reading>& readings() {
    static const std::vector<Reading> all{
        {"in-patient picker (not discharged)",
         [](Hospital& h) { return h.picker.Patients(QStringLiteral("%"), 2).RecordCount(); }},
        {"unit-dose queue, all stations",
         [](Hospital& h) { return h.patients.ListUnitDosePatients(QString(), 1, 2).RecordCount(); }},
        {"admission list (report)",
         [](Hospital&) { return reportRows(QStringLiteral("AdmissionList.rpt")).RecordCount(); }},
        {"cash window's current in-patients",
         [](Hospital& h) {
             return h.db()
                 .call(QStringLiteral("Pharma_CashAssessmentInfo"),
                       {QStringLiteral("3"), QStringLiteral("1"), QString()})
                 .RecordCount();
         }},
        {"transcription list",
         [](Hospital& h) {
             return h.db().call(QStringLiteral("Pharma_PatientTranscription"), {QStringLiteral("PH"), 1}).RecordCount();
         }},
        {"discharge notices (window)",
         [](Hospital& h) {
             return h.db().call(QStringLiteral("Pharma_LoadDischargeNotice"), {QStringLiteral("PH")}).RecordCount();
         }},
        {"patients with discharge notice (report)",
         [](Hospital&) {
             return reportRows(QStringLiteral("PatientsWithDischargeNotice.rpt"),
                               {{QStringLiteral("@DEPARTMENTID"), QStringLiteral("PH")}})
                 .RecordCount();
         }},
        {"discharge-notice poll (every second)",
         [](Hospital& h) {
             return h.db()
                 .call(QStringLiteral("Pharma_LoadDischargeNoticeCount"), {QStringLiteral("PH")})
                 .value(QStringLiteral("RecCount"))
                 .toInt();
         }},
    };
    return all;
}

// The reading on the hospital, with the session's connection its own.
double readMs(Hospital& h, const Reading& reading, int* rows) {
    gCurrentUser = &h.login;
    const double start = cpuMs();
    *rows = reading.second(h);
    return cpuMs() - start;
}

// The two hospitals' readings alternate, after one each to warm the statement
// caches: a busy machine slows both alike. Prints the best of each and their
// ratio; false when the large one's goes beyond the bound.
bool compare(Hospital& small, Hospital& large, const Reading& reading) {
    int smallRows = 0, largeRows = 0;
    readMs(small, reading, &smallRows);
    readMs(large, reading, &largeRows);
    double bestSmall = 1e9, bestLarge = 1e9;
    for (int i = 0; i < kRounds; ++i) {
        bestSmall = std::min(bestSmall, readMs(small, reading, &smallRows));
        bestLarge = std::min(bestLarge, readMs(large, reading, &largeRows));
    }
    const double ratio = bestLarge / bestSmall;
    std::printf("  %-42s %5d rows %8.3f ms | %5d rows %8.3f ms | ratio %5.2f (at most %.1f)%s\n", reading.first,
                smallRows, bestSmall, largeRows, bestLarge, ratio, kMostRatio, ratio > kMostRatio ? "  OVER" : "");
    return ratio <= kMostRatio;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    test::useSourceReports();
    QElapsedTimer filling;
    filling.start();
    Hospital small(false);
    Hospital large(true);
    std::printf("filled in %.1f s\n", filling.elapsed() / 1000.0);
    std::printf("processor time, best of %d: %d admitted | the same and %d discharged, as many notices cleared\n",
                kRounds, kAdmitted, kDischarged);
    int over = 0;
    for (const Reading& reading : readings()) over += !compare(small, large, reading);
    std::printf("%d of %zu beyond %.1f times\n", over, readings().size(), kMostRatio);
    gCurrentUser = &large.login;
    const Statements statements = statementsOf(large.db(), [&] {
        int rows = 0;
        for (const Reading& reading : readings()) readMs(large, reading, &rows);
    });
    const int scans = printPlans(large.db(), statements, true);
    std::printf("\n%zu statements, %d reading a whole table\n", statements.size(), scans);
    gCurrentUser = nullptr;
    return 0;
}
