// Loads the in-patient work queue with 2,000 pending patients over 200,000
// request rows, and the same list on an empty database.
#include "database/Database.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace tablora;

namespace {

double loadMs(PatientService& patients, int* rows) {
    QElapsedTimer t;
    t.start();
    Recordset rs = patients.LoadCommunication(QString(), QString(), 2, 2, QStringLiteral("I"));
    *rows = rs.RecordCount();
    return t.nsecsElapsed() / 1e6;
}

void fill(Database& db) {
    UnitOfWork work(db);
    for (int p = 0; p < 2500; ++p) {
        const QString id = QStringLiteral("2026%1").arg(p, 6, 10, QLatin1Char('0'));
        db.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName, RoomID) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {id, QStringLiteral("H%1").arg(p), QStringLiteral("PATIENT%1").arg(p % 997),
                    QStringLiteral("NAME%1").arg(p), QStringLiteral("R%1").arg(p % 300)});
    }
    // 80 lines for each of 2,500 patients: the first 2,000 keep 10 pending lines, the rest are all posted.
    for (int i = 0; i < 200000; ++i) {
        const int p = i % 2500;
        const bool pending = p < 2000 && (i / 2500) < 10;
        db.execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IDNum, HospNum, InOut, RevenueID, "
                                  "ItemID, StationID, RoomID, "
                                  "isStat, RequestDate, RecordStatus) VALUES (?, ?, 'I', 'PH', ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("2026%1").arg(p, 6, 10, QLatin1Char('0')), QStringLiteral("H%1").arg(p),
                    QStringLiteral("1%1").arg(i % 30, 5, 10, QLatin1Char('0')), QStringLiteral("NS%1").arg(p % 6),
                    QStringLiteral("R%1").arg(p % 300), i % 97 == 0 ? 1 : 0,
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
    loadMs(patients, &rows);
    double best = 1e9;
    for (int i = 0; i < 5; ++i) best = std::min(best, loadMs(patients, &rows));
    std::printf("200,000 request rows: %d pending patients in %.1f ms (best of 5)\n", rows, best);
    return 0;
}
