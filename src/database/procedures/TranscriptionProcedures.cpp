#include "database/Database.h"
#include "database/Dialect.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {

// A note line still to be sold: its own row neither revoked nor sold (the sale marks the rows it
// sold by their keys; another row of the request number may still be open).
QString openNoteLine(const QString& t) {
    return QStringLiteral("ISNULL(%1.RecordStatus, '') NOT IN ('R', 'P')").arg(t);
}

// One row per patient and room with open lines: 0 hospital #, 1 patient id, 2 name, 3 room,
// 4 station, 5 station id, 6 "CLOSED" once an in-patient's bill is closed (1 January 1900 is the
// server's empty date: open, as the charging windows read it).
Recordset patientsWithNotes(Database& db, const QString& revenue) {
    const QString name = sqlConcat({QStringLiteral("COALESCE(p.LastName, o.LastName, '')"), QStringLiteral("', '"),
                                    QStringLiteral("COALESCE(p.FirstName, o.FirstName, '')")});
    return db.open(QStringLiteral("SELECT q.HospNum AS [Hospital #], q.IDNum AS [Admission #], ") + name +
                       QStringLiteral(" AS [Patient Name], q.RoomID AS Room, ISNULL(s.Station, '') AS Station, "
                                      "ISNULL(r.StationID, '') AS StationID, "
                                      "CASE WHEN ") +
                       emptyDate(QStringLiteral("p.BillingDate")) +
                       QStringLiteral(" THEN '' ELSE 'CLOSED' END AS Bill FROM ("
                                      "SELECT t.IDNum, ISNULL(t.RoomID, '') AS RoomID, MAX(t.HospNum) AS HospNum "
                                      "FROM STATION..tbNurseTranscription t WHERE t.RevenueID = ? AND ") +
                       openNoteLine(QStringLiteral("t")) +
                       QStringLiteral(" GROUP BY t.IDNum, ISNULL(t.RoomID, '')) q "
                                      "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = q.IDNum "
                                      "LEFT JOIN PATIENT_DATA..tbOutPatient o ON o.IDNum = q.IDNum "
                                      "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = q.RoomID "
                                      "LEFT JOIN BUILD_FILE..tbCoStation s ON s.StationID = r.StationID "
                                      "ORDER BY 3, 2"),
                   {revenue.trimmed()});
}

}  // namespace

void registerTranscriptionProcedures(ProcedureRegistry& registry) {
    // The items of a patient's note still to be sold. A note may name a generic or a stock item.
    registry.add({QStringLiteral("Drug_ListTranscription"),
                  {textParam("@IDNum", 20), textParam("@RoomID", 20), textParam("@RevenueID", 5)},
                  [](Database& db, const ProcArgs& a) {
                      return db.open(
                          QStringLiteral("SELECT t.ItemID AS [Generic Code], "
                                         "ISNULL(g.GenericName, ISNULL(m.ItemName, '')) AS [Generic Name], "
                                         "t.Quantity AS [Quantity], ISNULL(t.DosageID, '') AS [Dosage], "
                                         "ISNULL(t.Remarks, '') AS [Remarks], ISNULL(t.RequestNum, '') AS [RequestNum] "
                                         "FROM STATION..tbNurseTranscription t "
                                         "LEFT JOIN tbForGeneric g ON g.GenericID = t.ItemID "
                                         "LEFT JOIN tbInvMaster m ON m.ItemID = t.ItemID "
                                         "WHERE t.IDNum = ? AND ISNULL(t.RoomID, '') = ? AND t.RevenueID = ? AND ") +
                              openNoteLine(QStringLiteral("t")) + QStringLiteral(" ORDER BY t.TranscriptionID"),
                          {a.text("IDNum"), a.text("RoomID"), a.text("RevenueID")});
                  }});
    // The patients with notes to sell. Option 1, the one the main window asks for, lists them all.
    registry.add({QStringLiteral("Pharma_PatientTranscription"),
                  {textParam("@RevenueID", 5), {QStringLiteral("@intOption"), ParamType::Int, 0}},
                  [](Database& db, const ProcArgs& a) { return patientsWithNotes(db, a.text("RevenueID")); }});
}

}  // namespace tablora
