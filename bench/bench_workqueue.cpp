// Loads the in-patient work queue with 2,000 pending patients over 200,000
// request rows, the same list on an empty database, and a read of those 2,000
// patients by their key on the same data: the floor the list is measured by.
#include "ProcessorClock.h"
#include "QueryPlans.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tablora;

namespace {

constexpr int kPendingPatients = 2000;
constexpr int kRounds = 15;

QString patientId(int p) { return QStringLiteral("2026%1").arg(p, 6, 10, QLatin1Char('0')); }

double loadMs(PatientService& patients, int* rows) {
    const double start = cpuMs();
    Recordset rs = patients.LoadCommunication(QString(), QString(), 2, 2, QStringLiteral("I"));
    *rows = rs.RecordCount();
    return cpuMs() - start;
}

// The pending patients' rows, each found by its key, in one statement.
QString keyReadSql() {
    return QStringLiteral(
               "SELECT HospNum, IDNum, LastName, FirstName, RoomID FROM PATIENT_DATA..tbPatient "
               "WHERE IDNum IN (") +
           sqlPlaceholders(kPendingPatients) + u')';
}

double keyReadMs(Database& db, const QVariantList& ids, int* rows) {
    const double start = cpuMs();
    Recordset rs = db.open(keyReadSql(), ids);
    *rows = rs.RecordCount();
    return cpuMs() - start;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void fill(Database& db) {
    UnitOfWork work(db);
    for (int p = 0; p < 2500; ++p) {
        const QString id = patientId(p);
        db.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName, RoomID) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {id, QStringLiteral("H%1").arg(p), QStringLiteral("PATIENT%1").arg(p % 997),
                    QStringLiteral("NAME%1").arg(p), QStringLiteral("R%1").arg(p % 300)});
    }
    // 80 lines for each of 2,500 patients: the first 2,000 keep 10 pending lines, the rest are all posted.
    for (int i = 0; i < 200000; ++i) {
        const int p = i % 2500;
        const bool pending = p < 2000 && (i / 2500) < 10;
        db.execute(
            QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IDNum, HospNum, InOut, RevenueID, "
                           "ItemID, StationID, RoomID, "
                           "isStat, RequestDate, RecordStatus) VALUES (?, ?, 'I', 'PH', ?, ?, ?, ?, ?, ?)"),
            {patientId(p), QStringLiteral("H%1").arg(p), QStringLiteral("1%1").arg(i % 30, 5, 10, QLatin1Char('0')),
             QStringLiteral("NS%1").arg(p % 6), QStringLiteral("R%1").arg(p % 300), i % 97 == 0 ? 1 : 0,
             QStringLiteral("2026-12-12 07:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
             pending ? QString() : QStringLiteral("P")});
    }
    work.commit();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SessionLogin login;
    login.useDatabase(Database::openEmbedded(QString(), false));
    Database& db = *login.SQLConnection();
    PatientService patients;
    patients.InitConnection(db.connectionString());
    int rows = 0;
    const double empty = loadMs(patients, &rows);
    std::printf("empty database: %d patients in %.1f ms\n", rows, empty);
    fill(db);
    QVariantList ids;
    for (int p = 0; p < kPendingPatients; ++p) ids << patientId(p);
    int keyRows = 0;
    loadMs(patients, &rows);
    keyReadMs(db, ids, &keyRows);
    // The list and the key read alternate: a busy machine slows both alike.
    double bestLoad = 1e9, bestKeys = 1e9;
    std::vector<double> ratios;
    for (int i = 0; i < kRounds; ++i) {
        const double load = loadMs(patients, &rows), keys = keyReadMs(db, ids, &keyRows);
        bestLoad = std::min(bestLoad, load);
        bestKeys = std::min(bestKeys, keys);
        ratios.push_back(load / keys);
    }
    std::printf("200,000 request rows: %d pending patients in %.1f ms (processor time, best of %d)\n", rows, bestLoad,
                kRounds);
    std::printf("the same %d patients read by their key: %.1f ms\n", keyRows, bestKeys);
    std::printf("ratio list / key read: %.2f (at most 3); median of each round's pair %.2f\n", bestLoad / bestKeys,
                median(ratios));
    const Statements statements = statementsOf(
        db, [&] { patients.LoadCommunication(QString(), QString(), 2, 2, QStringLiteral("I")); });
    printPlans(db, statements, true);
    return 0;
}
