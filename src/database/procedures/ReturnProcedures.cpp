/*
 * Lists the return requests that stations have sent to the pharmacy, for one registered procedure.
 * The arguments become a status condition, a prefix pattern and two day strings, which are joined
 * into a single query. Item, patient and both user names come through left joins, so a request
 * still shows when one of them is not found. The code only reads; it changes no request.
 */
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

#include <QDate>

namespace tablora {

namespace {

// The day as the stored dates begin; none matches nothing.
QString storedDay(const QDate& day) { return day.isValid() ? day.toString(Qt::ISODate) : QStringLiteral("-"); }

// The station return requests of a span of days: type 1 those not yet
// confirmed, 2 the confirmed ones, 3 both; the search narrows to a patient
// name, id or credit memo that begins with it.
Recordset creditMemoCommunication(Database& db, const ProcArgs& a) {
    // Text that is empty or not a number becomes 0 and is handled like type 3 below.
    const int type = a.text(QStringLiteral("TYPE")).trimmed().toInt();
    // The last branch shows everything except status 'R'. These pieces are fixed text, so no
    // argument ends up in the SQL itself.
    const QString status = type == 1   ? QStringLiteral("AND ISNULL(c.RecordStatus, '') IN ('', ' ') ")
                           : type == 2 ? QStringLiteral("AND c.RecordStatus = 'C' ")
                                       : QStringLiteral("AND ISNULL(c.RecordStatus, '') <> 'R' ");
    // An empty search leaves just "%", which matches any value that is not null.
    const QString like = a.text(QStringLiteral("SEARCH")).trimmed() + QStringLiteral("%");
    // Cutting TransDate to ten characters drops the time, so BETWEEN includes the whole last day:
    // "2024-03-31 15:20" is compared as "2024-03-31". The pattern is bound three times, once for
    // each LIKE.
    return db.open(
        QStringLiteral("SELECT c.IDNum AS [Adm #], "
                       "TRIM(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '')) AS Patients, "
                       "c.ChargeSlip, c.CreditMemo, c.ItemID AS Code, "
                       "TRIM(ISNULL(i.ItemName, '') || ' ' || ISNULL(i.ItemDesc, '')) AS Description, "
                       "c.qtyi AS Issued, c.qtyr AS Returned, c.Amount, "
                       "CASE WHEN c.RecordStatus = 'C' THEN 'CONFIRMED' ELSE 'UNCONFIRMED' END AS Status, "
                       "c.TransDate AS [Returned Date], "
                       "TRIM(COALESCE(n.LastName, '') || ', ' || COALESCE(n.FirstName, '')) AS ReturnedBy, "
                       "c.ProcessDate AS ConfirmedDate, "
                       "TRIM(COALESCE(x.LastName, '') || ', ' || COALESCE(x.FirstName, '')) AS [Confirmed By] "
                       "FROM tbPharmaCommunication c "
                       "LEFT JOIN tbInvMaster i ON i.ItemID = c.ItemID "
                       "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = c.HospNum "
                       "LEFT JOIN PASSWORD..tbPasswordMaster n ON n.EmployeeID = c.userid "
                       "LEFT JOIN PASSWORD..tbPasswordMaster x ON x.EmployeeID = c.ProcessBy "
                       "WHERE c.RevenueID = 'PC' ") +
            status +
            QStringLiteral("AND substr(c.TransDate, 1, 10) BETWEEN ? AND ? "
                           "AND (c.IDNum LIKE ? OR c.CreditMemo LIKE ? OR m.LastName LIKE ?) "
                           "ORDER BY c.CreditMemo, c.IDNum, c.ItemID"),
        {storedDay(a.day("STARTDATE")), storedDay(a.day("ENDDATE")), like, like, like});
}

}  // namespace

void registerReturnProcedures(ProcedureRegistry& registry) {
    registry.add({QStringLiteral("Pharma_CreditMemoCommunication"),
                  {textParam("@TYPE", 5), textParam("@SEARCH", 50), dateParam("@STARTDATE"), dateParam("@ENDDATE")},
                  creditMemoCommunication});
}

}  // namespace tablora
