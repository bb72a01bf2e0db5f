#include "database/procedures/WorkQueue.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {

QString likePrefix(const QString& text) { return text.trimmed() + u'%'; }

QString isEmergencyRoomVisit(const QString& table) {
    return QStringLiteral("er.IDNum = %1.IDNum AND er.ERNum > 0").arg(table);
}

// Returns sent by the stations and not yet posted: "_7.1.1" in-patients today,
// "_7.2.1" out-patients today, "_7.2.2" out-patients earlier.
Recordset postReturns(Database& db, const QString& revenue, const QString& nodeKey) {
    const QString key = nodeKey.trimmed();
    const bool inpatient = key.startsWith(QLatin1String("_7.1"));
    const bool current = !key.endsWith(QLatin1String(".2"));
    const QString kind = inpatient ? QStringLiteral("substr(c.IDNum, length(c.IDNum), 1) BETWEEN '0' AND '9'")
                                   : QStringLiteral("NOT substr(c.IDNum, length(c.IDNum), 1) BETWEEN '0' AND '9'");
    return db.open(
        QStringLiteral("SELECT MAX(c.HospNum) AS [Hospital #], c.IDNum AS [Patient #], c.CreditMemo AS [CM Slip], "
                       "MAX(COALESCE(p.LastName, o.LastName, '') || ', ' || COALESCE(p.FirstName, o.FirstName, '')) "
                       "AS [Patient Name], MAX(ISNULL(s.Station, '')) AS Station, MAX(c.TransDate) AS [Trans. Date], "
                       "MAX(c.ChargeSlip) AS [Charge Slip], MAX(c.StationID) AS StationID, COUNT(*) AS Items "
                       "FROM tbPharmaCommunication c "
                       "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = c.IDNum "
                       "LEFT JOIN PATIENT_DATA..tbOutPatient o ON o.IDNum = c.IDNum "
                       "LEFT JOIN BUILD_FILE..tbCoStation s ON s.StationID = c.StationID "
                       "WHERE c.RevenueID = ? AND ISNULL(c.isPosted, 0) = 0 AND ") +
            openStatus(QStringLiteral("c.RecordStatus")) + QStringLiteral(" AND ") + kind + QStringLiteral(" AND ") +
            dateCondition(QStringLiteral("c.TransDate"), current) +
            QStringLiteral(" GROUP BY c.CreditMemo, c.IDNum ORDER BY 6, 3"),
        {revenue.trimmed(), serverToday(db)});
}

QString pendingPatientName() {
    return sqlConcat({QStringLiteral("COALESCE(p.LastName, o.LastName, '')"), QStringLiteral("', '"),
                      QStringLiteral("COALESCE(p.FirstName, o.FirstName, '')")});
}

// A patient's own record, read once per patient, gives the hospital number and
// the room, as the request window shows them; the request lines give them only
// where the record has none (no record, or an out-patient's without a room).
QString pendingPatientColumns() {
    const QString requestsRoom = QStringLiteral(
                                     "(SELECT MAX(n.RoomID) FROM STATION..tbNurseCommunicationFile n WHERE ") +
                                 openStatus(QStringLiteral("n.RecordStatus")) +
                                 QStringLiteral(
                                     " AND n.RevenueID = 'PH' AND n.InOut = %1 AND n.IDNum = q.IDNum "
                                     "AND n.StationID = q.StationID)")
                                     .arg(textKey());
    return QStringLiteral(
               "SELECT COALESCE(p.HospNum, o.HospNum, (SELECT MAX(n.HospNum) FROM "
               "STATION..tbNurseCommunicationFile n WHERE n.IDNum = q.IDNum)) AS [Hospital #], "
               "q.IDNum AS [Admission #], ") +
           pendingPatientName() + QStringLiteral(" AS [Patient Name], COALESCE(p.RoomID, ") + requestsRoom +
           QStringLiteral(
               ") AS Room, ISNULL(s.Station, '') AS Station, q.StationID AS StationID, q.FirstRequest AS Requested, "
               "CASE WHEN q.Stat = 1 THEN '*' ELSE '' END AS Stat, q.Lines AS Lines");
}

}  // namespace

QString openStatus(const QString& column) { return QStringLiteral("(%1 IS NULL OR %1 = '' OR %1 = ' ')").arg(column); }

QString emergencyRoomVisit(const QString& table) {
    return QStringLiteral("EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutPatient er WHERE ") + isEmergencyRoomVisit(table) +
           u')';
}

QString emergencyRoomVisits(const QString& table) {
    return QStringLiteral("PATIENT_DATA..tbOutPatient er ON ") + isEmergencyRoomVisit(table);
}

QString serverToday(Database& db) { return db.serverNow().date().toString(QStringLiteral("yyyy-MM-dd")); }

QString dateCondition(const QString& column, bool current) {
    return column + (current ? QStringLiteral(" >= ?") : QStringLiteral(" < ?"));
}

Recordset pendingRequestPatients(Database& db, const QString& station, const QString& search, int option, int sorted,
                                 const QString& inOut, bool emergencyRoomOnly) {
    // Pending lines are grouped first, so the patient look-ups run once per patient;
    // the pending index holds every column read here.
    QString inner = QStringLiteral(
                        "SELECT IDNum, StationID, MIN(RequestDate) AS FirstRequest, MAX(isStat) AS Stat, "
                        "COUNT(*) AS Lines FROM STATION..tbNurseCommunicationFile WHERE ") +
                    openStatus(QStringLiteral("RecordStatus")) + QStringLiteral(" AND RevenueID = 'PH' AND InOut = ") +
                    textKey();
    const QString kind = inOut.trimmed().toUpper();
    // The room's look-up comes first in the statement, the lines' filter after it.
    QVariantList params{kind, kind};
    if (option == 1) {
        inner += QStringLiteral(" AND StationID = ") + textKey();
        params << station.trimmed();
    }
    if (emergencyRoomOnly)
        inner += QStringLiteral(" AND ") + emergencyRoomVisit(QStringLiteral("tbNurseCommunicationFile"));
    inner += QStringLiteral(" GROUP BY IDNum, StationID");
    QString sql = pendingPatientColumns() + QStringLiteral(" FROM (") + inner +
                  QStringLiteral(
                      ") q LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = q.IDNum "
                      "LEFT JOIN PATIENT_DATA..tbOutPatient o ON o.IDNum = q.IDNum "
                      "LEFT JOIN BUILD_FILE..tbCoStation s ON s.StationID = q.StationID");
    if (!search.trimmed().isEmpty()) {
        sql += QStringLiteral(" WHERE ") + pendingPatientName() +
               QStringLiteral(" LIKE %1 OR q.IDNum LIKE %1").arg(textKey());
        params << likePrefix(search) << likePrefix(search);
    }
    sql += sorted == 2   ? QStringLiteral(" ORDER BY 3, 2")
           : sorted == 1 ? QStringLiteral(" ORDER BY 7, 2")
                         : QStringLiteral(" ORDER BY 2");
    return db.open(sql, params);
}

void registerWorkQueueProcedures(ProcedureRegistry& registry) {
    const auto type = [](const ProcArgs& a, const char* name) { return int(a.number(QString::fromLatin1(name))); };
    registry.add(
        {QStringLiteral("sp_Pharma_LoadPostReturns"),
         {{QStringLiteral("@RevenueID"), ParamType::Text, 10}, {QStringLiteral("@NodeKey"), ParamType::Text, 20}},
         [](Database& db, const ProcArgs& a) {
             return postReturns(db, a.text(QStringLiteral("RevenueID")), a.text(QStringLiteral("NodeKey")));
         }});
    registry.add({QStringLiteral("Pharma_PatientListPending_ER"),
                  {{QStringLiteral("@strStation"), ParamType::Text, 10},
                   {QStringLiteral("@strSearch"), ParamType::Text, 50},
                   {QStringLiteral("@intOption"), ParamType::Int},
                   {QStringLiteral("@intSorted"), ParamType::Int},
                   {QStringLiteral("@strInOut"), ParamType::Text, 1}},
                  [type](Database& db, const ProcArgs& a) {
                      return pendingRequestPatients(db, a.text(QStringLiteral("strStation")),
                                                    a.text(QStringLiteral("strSearch")), type(a, "intOption"),
                                                    type(a, "intSorted"), a.text(QStringLiteral("strInOut")), true);
                  }});
}

}  // namespace tablora
