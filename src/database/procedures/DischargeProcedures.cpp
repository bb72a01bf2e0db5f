/*
 * Lists, shows and clears the discharge notices that the stations send, and counts the requests
 * still open for an admission. A notice is open while its ClearDate is empty, and the list and the
 * clearing both rest on that test. Clearing fills ClearDate, which moves the notice from the first
 * half of the list to the second, where it stays until the patient's DCRDate is set. Nothing is
 * kept between calls: each function works from its arguments and the tables. Clearing does not
 * look at the pending count, which is a separate call.
 */
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {

// Open notices, and cleared ones while the patient is still admitted: each part read from the rows it lists
// (the open notices, the admitted patients' notices), never from every notice cleared.
Recordset loadNotices(Database& db, const ProcArgs& a) {
    // Both halves of the union use this text, because their columns must agree in number and
    // order. NoticeID is there only for the final sort. Null name parts become empty, since one
    // null would turn the whole joined name null.
    const QString columns = QStringLiteral(
        "SELECT ISNULL(p.LastName, '') || ', ' || ISNULL(p.FirstName, '') || ' ' || ISNULL(p.MiddleName, '') "
        "AS PatientName, p.RoomID, n.IDNum, n.DischargeNurse, n.NoticeDate, n.ClearDate, n.NoticeID ");
    // UNION ALL can list no notice twice, because ClearDate is empty in one half and filled in the
    // other. The left join keeps an open notice whose patient row is missing. Each half has its
    // own placeholder, hence the revenue passed twice.
    return db.open(QStringLiteral("SELECT PatientName, RoomID, IDNum, DischargeNurse, NoticeDate, ClearDate FROM (") +
                       columns +
                       QStringLiteral("FROM STATION..tbNurseDischargeNotice n LEFT JOIN PATIENT_DATA..tbPatient p "
                                      "ON p.IDNum = n.IDNum WHERE n.RevenueID = ? AND ") +
                       emptyDate(QStringLiteral("n.ClearDate")) + QStringLiteral(" UNION ALL ") + columns +
                       QStringLiteral("FROM PATIENT_DATA..tbPatient p JOIN STATION..tbNurseDischargeNotice n "
                                      "ON n.IDNum = p.IDNum AND n.RevenueID = ? WHERE ") +
                       emptyDate(QStringLiteral("p.DCRDate")) + QStringLiteral(" AND NOT ") +
                       emptyDate(QStringLiteral("n.ClearDate")) + QStringLiteral(") ORDER BY NoticeDate, NoticeID"),
                   {trimmedArg(a, "REVENUEID"), trimmedArg(a, "REVENUEID")});
}

// The admission's latest notice with the patient's admission.
Recordset loadNoticePatient(Database& db, const ProcArgs& a) {
    // The highest NoticeID counts as the latest, whether cleared or not. The left joins still
    // return the notice when the patient or doctor is not on file.
    return db.open(
        QStringLiteral("SELECT p.LastName, p.FirstName, p.MiddleName, p.HospNum, n.IDNum, p.AdmDate, "
                       "ISNULL(d.LastName, '') || CASE WHEN d.FirstName IS NULL THEN '' ELSE ', ' || d.FirstName END "
                       "AS Doctor, p.RoomID, n.NoticeDate, n.OrderedDate, n.DischargeNurse, n.Remarks, n.UserID, "
                       "n.ClearDate, n.ClearRemarks FROM STATION..tbNurseDischargeNotice n "
                       "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = n.IDNum "
                       "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.doctorid = p.DoctorID "
                       "WHERE n.IDNum = ? AND n.RevenueID = ? ORDER BY n.NoticeID DESC LIMIT 1"),
        {trimmedArg(a, "IDNUM"), trimmedArg(a, "REVENUEID")});
}

// The count always gives one row, with total 0 when nothing is pending.
Recordset checkWithPending(Database& db, const ProcArgs& a) {
    return db.open(
        QStringLiteral("SELECT COUNT(*) AS total FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? "
                       "AND RevenueID = ? AND (RecordStatus IS NULL OR RecordStatus = '' OR RecordStatus = ' ')"),
        {trimmedArg(a, "IDNUM"), trimmedArg(a, "REVENUEID")});
}

// Clears the admission's open notice; "Cleared" is 0 when there was none left to clear.
Recordset clearForDischarge(Database& db, const ProcArgs& a) {
    // The empty-date test keeps a second call from overwriting the first user, time and remarks.
    // The time is the server's, so workstation clocks do not matter.
    const int cleared = db.execute(
        QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET UserID = ?, ClearDate = ?, "
                       "ClearRemarks = ? WHERE IDNum = ? AND RevenueID = ? AND ") +
            emptyDate(QStringLiteral("ClearDate")),
        {trimmedArg(a, "USERID"), db.serverNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
         a.text(QStringLiteral("REMARKS")), trimmedArg(a, "IDNUM"), trimmedArg(a, "REVENUEID")});
    // This is the number of rows updated, so two open notices cleared together answer 2.
    return Recordset({QStringLiteral("Cleared")}, {{cleared}});
}

}  // namespace

void registerDischargeProcedures(ProcedureRegistry& registry) {
    registry.add({QStringLiteral("Pharma_LoadDischargeNotice"), {textParam("@REVENUEID", 5)}, loadNotices});
    registry.add({QStringLiteral("Pharma_LoadDischargeNoticePatient"),
                  {textParam("@IDNUM", 15), textParam("@REVENUEID", 5)},
                  loadNoticePatient});
    registry.add({QStringLiteral("Pharma_CheckWithPending"),
                  {textParam("@IDNUM", 15), textParam("@REVENUEID", 5)},
                  checkWithPending});
    registry.add(
        {QStringLiteral("Pharma_ClearPatientForDischarge"),
         {textParam("@IDNUM", 15), textParam("@REVENUEID", 5), textParam("@USERID", 20), textParam("@REMARKS", 0)},
         clearForDischarge});
}

}  // namespace tablora
