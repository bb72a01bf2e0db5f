#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "database/procedures/WorkQueue.h"
#include "platform/VbDate.h"

namespace tablora {

namespace {

// A name or an assessment number beginning with the search text; no condition without one.
QString searchCondition(const QString& search, QVariantList& params) {
    const QString s = search.trimmed();
    if (s.isEmpty()) return {};
    params << s + u'%' << s + u'%';
    return QStringLiteral(" AND (Name LIKE ? OR RefNum LIKE ?)");
}

// Paid (options 1, 2) and open (1, 2) or revoked (3, 4) assessments; odd options are today's.
// Columns as the work queue reads them: paid 2 patient name, 7 assessment number;
// open and revoked 0 assessment number, 1 patient name.
Recordset assessmentList(Database& db, const ProcArgs& a, bool paid) {
    const int option = int(a.number(QStringLiteral("OPTION")));
    QString status;
    if (paid)
        status = QStringLiteral("ISNULL(ORNumber, '') <> '' AND ISNULL(RecordStatus, '') <> 'R'");
    else if (option <= 2)
        status = QStringLiteral("ISNULL(ORNumber, '') = '' AND ISNULL(RecordStatus, '') <> 'R'");
    else
        status = QStringLiteral("RecordStatus = 'R'");
    QVariantList params{serverToday(db)};
    const QString where =
        QStringLiteral(" FROM BILLING..tbCashAssessment WHERE RefNum LIKE 'PH%' AND ") + status +
        QStringLiteral(" AND ") + dateCondition(QStringLiteral("TransDate"), option % 2 == 1) +
        searchCondition(a.text(QStringLiteral("SEARCH")), params) +
        // "+RefNum": SQLite then reads the day's range of the date index, not every assessment in number order.
        QStringLiteral(" GROUP BY +RefNum");
    if (paid)
        return db.open(
            QStringLiteral("SELECT MAX(ORNumber) AS [OR #], MAX(IDNum) AS [Patient #], MAX(Name) AS [Patient Name], "
                           "'' AS Room, MAX(userid) AS [User], '' AS Remarks, MAX(TransDate) AS [Trans. Date], "
                           "RefNum AS [Assessment #], SUM(Amount) AS Amount") +
                where + QStringLiteral(" ORDER BY 7, 8"),
            params);
    return db.open(
        QStringLiteral("SELECT RefNum AS [Assessment #], MAX(Name) AS [Patient Name], MAX(IDNum) AS [Patient #], "
                       "MAX(TransDate) AS [Trans. Date], MAX(userid) AS [User], '' AS Remarks, "
                       "SUM(Amount) AS Amount") +
            where + QStringLiteral(" ORDER BY 4, 1"),
        params);
}

Recordset paidAssessmentItems(Database& db, const ProcArgs& a) {
    return db.open(QStringLiteral("SELECT RefNum, ItemID, Description, Quantity, UnitPrice, Discount, Amount, ORNumber "
                                  "FROM BILLING..tbCashAssessment WHERE RefNum = ? AND ifnull(ORNumber, '') <> '' "
                                  "ORDER BY AssessmentID"),
                   {a.text(QStringLiteral("REFNUM"))});
}

// Something of the home-medicine row h is left. The stock card names a row's request and item,
// not the row: what was issued under them serves the patient's rows of them in the order the ward
// wrote them, as the take-home window shares it out, so something is left while less was issued
// than the rows up to this one ask.
const QString kSomethingLeft = QStringLiteral(
    "ROUND((SELECT ISNULL(SUM(s.Quantity), 0) "
    "FROM tbInvStockCard s WHERE s.IdNum = h.IdNum AND RTRIM(s.CreditMemoNum) = RTRIM(h.ItemID) "
    "AND RTRIM(ISNULL(s.RequestNumber, '')) = RTRIM(ISNULL(h.RequestNumber, '')) AND s.Communication = 1 "
    "AND s.SummaryCode = 'PH'), 4) < ROUND((SELECT SUM(ISNULL(e.Quantity, 0)) FROM STATION..tbNurseHomeMeds e "
    "WHERE e.IdNum = h.IdNum AND RTRIM(e.ItemID) = RTRIM(h.ItemID) "
    "AND RTRIM(ISNULL(e.RequestNumber, '')) = RTRIM(ISNULL(h.RequestNumber, '')) "
    "AND e.HomeMedsID <= h.HomeMedsID), 4)");

// Take-home medicines still to issue, a row waiting while it is pending and something of it is
// left (a cancelled 'X' row waits for nothing) (flag 1: options 1 in-patients today, 2 earlier,
// 3 out-patients today, 4 earlier) and refills (flag 0: 1 today, 2 earlier).
// Columns read: 1 patient id, 5 requested station id.
Recordset prescriptionList(Database& db, const ProcArgs& a) {
    const int option = int(a.number(QStringLiteral("INTOPTION")));
    const bool homeMed = a.flag(QStringLiteral("ISHOMEMED"));
    QString where = QStringLiteral(" WHERE ") + openStatus(QStringLiteral("h.RecordStatus")) + QStringLiteral(" AND ") +
                    kSomethingLeft + QStringLiteral(" AND h.IsHomeMed = ? AND ") +
                    dateCondition(QStringLiteral("h.RequestDate"), option % 2 == 1);
    QVariantList params{homeMed ? 1 : 0, serverToday(db)};
    if (homeMed) {
        where += QStringLiteral(" AND h.InOut = ?");
        params << (option <= 2 ? QStringLiteral("I") : QStringLiteral("O"));
    }
    return db.open(
        QStringLiteral("SELECT MAX(h.HospNum) AS [Hospital #], h.IdNum AS [Patient #], "
                       "MAX(COALESCE(p.LastName, o.LastName, '') || ', ' || COALESCE(p.FirstName, o.FirstName, '')) "
                       "AS [Patient Name], MAX(ISNULL(p.RoomID, '')) AS Room, MAX(ISNULL(s.Station, '')) AS Station, "
                       "h.StationID AS StationID, MIN(h.RequestDate) AS Requested "
                       "FROM STATION..tbNurseHomeMeds h "
                       "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = h.IdNum "
                       "LEFT JOIN PATIENT_DATA..tbOutPatient o ON o.IDNum = h.IdNum "
                       "LEFT JOIN BUILD_FILE..tbCoStation s ON s.StationID = h.StationID") +
            where + QStringLiteral(" GROUP BY h.IdNum, h.StationID ORDER BY 7, 2"),
        params);
}

// Only an assessment the cashier has not collected can be revoked.
Recordset cashRevokeAssessment(Database& db, const ProcArgs& a) {
    const int revoked = db.execute(
        QStringLiteral("UPDATE BILLING..tbCashAssessment SET RecordStatus = 'R' "
                       "WHERE RefNum = ? AND ifnull(ORNumber, '') = '' AND ifnull(RecordStatus, '') <> 'R'"),
        {a.text(QStringLiteral("REFNUM"))});
    return Recordset({QStringLiteral("Revoked")}, {{revoked}});
}

}  // namespace

void registerCashInfoProcedures(ProcedureRegistry& registry) {
    registry.add({QStringLiteral("Pharma_PaidAssessmentList"),
                  {textParam("@OPTION", 5), textParam("@SEARCH", 50)},
                  [](Database& db, const ProcArgs& a) { return assessmentList(db, a, true); }});
    registry.add({QStringLiteral("Pharma_PaidAssessmentItems"), {textParam("@REFNUM", 20)}, paidAssessmentItems});
    const ProcBody open = [](Database& db, const ProcArgs& a) { return assessmentList(db, a, false); };
    registry.add({QStringLiteral("Pharma_AssessmentList"), {textParam("@OPTION", 5)}, open});
    registry.add({QStringLiteral("Pharma_AssessmentList_WithSearch"),
                  {textParam("@OPTION", 5), textParam("@SEARCH", 50)},
                  open});
    registry.add({QStringLiteral("Pharma_PrescriptionList"),
                  {intParam("@INTOPTION"), intParam("@ISHOMEMED")},
                  prescriptionList});
    registry.add({QStringLiteral("Pharma_CashRevokeAssessment"), {textParam("@REFNUM", 20)}, cashRevokeAssessment});
}

}  // namespace tablora
