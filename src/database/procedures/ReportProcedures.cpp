// The procedures behind the stock card, the audit trail and the report dialogs'
// look-ups.
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {

// A period's first day and the day after its last, as the stored dates sort.
QVariantList period(const ProcArgs& a, const char* start, const char* end) {
    // The end is exclusive, which is why the queries compare with >= on the first value and < on
    // the second. A period of 2024-03-01 to 2024-03-31 gives "2024-03-01" and "2024-04-01", so a
    // row stamped 23:10 on the last day still falls inside. Comparing with <= on the end would
    // also take in rows stored as the bare following date.
    return {a.day(start).toString(Qt::ISODate), a.day(end).addDays(1).toString(Qt::ISODate)};
}

// The window heads columns 0 to 8 and 14 to 16 (the clerk's name, the receiving report, the posting
// date); 9 to 13 carry the figures, and the remark comes last.
Recordset stockCardList(Database& db, const ProcArgs& a, bool ascending) {
    // This is a piece of SQL text, not a value; it is spliced into the CASE below. Each part is
    // wrapped in ISNULL so that one missing name does not turn the whole name null.
    const QString name = sqlConcat(
        {QStringLiteral("ISNULL(m.LastName, '')"), QStringLiteral("', '"), QStringLiteral("ISNULL(m.FirstName, '')")});
    // With no matching user both names are empty and only the blank between them is left, which
    // the LTRIM and RTRIM around this expression in the query take away.
    const QString clerk = sqlConcat(
        {QStringLiteral("ISNULL(e.FirstName, '')"), QStringLiteral("' '"), QStringLiteral("ISNULL(e.LastName, '')")});
    // The values go in the order of the question marks: location, item, first day, day after the
    // last. Only the location is trimmed.
    QVariantList params{a.text(QStringLiteral("LocationID")).trimmed(), a.text(QStringLiteral("ItemID"))};
    params += period(a, "StartDate", "EndDate");
    // A sort direction cannot be bound as a parameter, so one of two fixed words is spliced in. It
    // follows both sort keys, so lines sharing a TransDate are ordered by StockCardID in the same
    // direction as the dates.
    const QString order = ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // The name prefers CashName, then the patient's master record, and stays empty without either,
    // which avoids a lone comma. A 'PH' line of 5 reads ISSUED with QtyIn 0 and QtyOut 5; an 'RR'
    // line of 20 reads RECEIVED with QtyIn 20 and QtyOut 0. A code outside the five is shown as
    // stored and counts in neither column. The left joins keep lines whose patient or user is not
    // found.
    return db.open(
        QStringLiteral("SELECT s.TransDate AS [Date], ISNULL(s.AcctNum, '') AS Account, "
                       "ISNULL(CAST(s.DispenserCode AS TEXT), '') AS EmpNo, ISNULL(s.IdNum, '') AS IDNo, "
                       "CASE WHEN ISNULL(s.CashName, '') <> '' THEN s.CashName WHEN m.HospNum IS NULL THEN '' ELSE ") +
            name +
            QStringLiteral(
                " END AS PatientName, "
                "CASE WHEN s.SummaryCode = 'PC' AND ISNULL(s.CreditMemoNum, '') <> '' THEN s.CreditMemoNum "
                "ELSE ISNULL(s.RefNum, '') END AS RefNo, "
                "CASE s.SummaryCode WHEN 'PH' THEN 'ISSUED' WHEN 'PC' THEN 'RETURNED' WHEN 'RR' THEN 'RECEIVED' "
                "WHEN 'TI' THEN 'TRANSFER IN' WHEN 'TO' THEN 'TRANSFER OUT' "
                "ELSE ISNULL(s.SummaryCode, '') END AS Description, s.Quantity, "
                "ISNULL(s.UserID, '') AS Clerk, "
                "CASE WHEN s.SummaryCode IN ('PC', 'RR', 'TI') THEN s.Quantity ELSE 0 END AS QtyIn, "
                "CASE WHEN s.SummaryCode IN ('PH', 'TO') THEN s.Quantity ELSE 0 END AS QtyOut, "
                "s.Balance, ISNULL(s.Amount, 0) AS Amount, ISNULL(s.NetAmount, 0) AS NetAmount, LTRIM(RTRIM(") +
            clerk +
            QStringLiteral(
                ")) AS UserName, ISNULL(s.Sequence, '') AS RRNo, ISNULL(s.ReportDate, s.TransDate) AS PostingDate, "
                "ISNULL(s.Remark, '') AS Remark "
                "FROM tbInvStockCard s "
                "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum "
                "LEFT JOIN PASSWORD..tbPasswordMaster e ON e.EmployeeID = s.UserID "
                "WHERE s.LocationID = ? AND s.ItemID = ? AND s.TransDate >= ? AND s.TransDate < ? "
                "ORDER BY s.TransDate") +
            order + QStringLiteral(", s.StockCardID") + order,
        params);
}

}  // namespace

// Registering only stores each name, parameter list and body; the queries run when a body is
// called with a database and its arguments. Parameters are declared with a leading @, while the
// bodies ask for them without it, so a rename has to be made in both places.
void registerReportProcedures(ProcedureRegistry& registry) {
    const QVector<ProcParam> stockCard{textParam("@LocationID", 10), textParam("@ItemID", 15), dateParam("@StartDate"),
                                       dateParam("@EndDate")};
    registry.add({QStringLiteral("sp_Inv_StockCardList"), stockCard,
                  [](Database& db, const ProcArgs& a) { return stockCardList(db, a, false); }});
    registry.add({QStringLiteral("sp_Inv_StockCardList_ASC"), stockCard,
                  [](Database& db, const ProcArgs& a) { return stockCardList(db, a, true); }});
    registry.add({QStringLiteral("sp_Inv_AuditTrailLogs"),
                  {textParam("@UserID", 20), dateParam("@StartDate"), dateParam("@EndDate"), textParam("@Module", 50)},
                  [](Database& db, const ProcArgs& a) {
                      // The order here follows the SQL text, not the declaration: Module is
                      // declared last but its question mark comes before the two dates.
                      QVariantList params{a.text(QStringLiteral("UserID")), a.text(QStringLiteral("Module"))};
                      return db.open(
                          QStringLiteral("SELECT LogDate AS [Date], LogText AS Remarks, Module FROM tbInvUserLog "
                                         "WHERE UserID = ? COLLATE NOCASE AND Module = ? COLLATE NOCASE "
                                         "AND LogDate >= ? AND LogDate < ? "
                                         "ORDER BY LogDate, LogID"),
                          params + period(a, "StartDate", "EndDate"));
                  }});
    // The inner join drops an assignment whose LocationID has no row in tbInvLocation, so each row
    // returned has a location behind it.
    registry.add(
        {QStringLiteral("sp_Inv_UserLocation"), {textParam("@EmployeeID", 20)}, [](Database& db, const ProcArgs& a) {
             return db.open(QStringLiteral("SELECT l.Location, l.LocationID FROM tbInvUserLocation u "
                                           "JOIN tbInvLocation l ON l.LocationID = u.LocationID "
                                           "WHERE u.EmployeeID = ? ORDER BY l.Location"),
                            {a.text(QStringLiteral("EmployeeID"))});
         }});
    // At most one row comes back, however many share the number, and an unknown number gives an
    // empty result.
    registry.add({QStringLiteral("Billing..sp_PARS_SearchRefNum"),
                  {textParam("@RefNum", 20)},
                  [](Database& db, const ProcArgs& a) {
                      return db.open(
                          QStringLiteral("SELECT TOP 1 RefNum, Name, TransDate FROM BILLING..tbCashAssessment "
                                         "WHERE RefNum = ?"),
                          {a.text(QStringLiteral("RefNum"))});
                  }});
    registry.add({QStringLiteral("Billing..sp_Pars_GetAccountName"),
                  {textParam("@AccountNum", 20)},
                  [](Database& db, const ProcArgs& a) {
                      return db.open(
                          QStringLiteral("SELECT Company, Address FROM BUILD_FILE..tbCoCompany WHERE AccountNum = ?"),
                          {a.text(QStringLiteral("AccountNum"))});
                  }});
}

}  // namespace tablora
