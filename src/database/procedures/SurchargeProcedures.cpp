#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {

// A surcharge is a one-line pharmacy assessment for the cashier under its "SU" number.
Recordset saveSurcharge(Database& db, const ProcArgs& a) {
    const double price = a.text(QStringLiteral("ITEMSPRICE")).toDouble();
    const double amount = a.text(QStringLiteral("AMOUNT")).toDouble();
    db.execute(
        QStringLiteral("INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, "
                       "userid, IDNum, Description, UnitPrice, Percentage, TransDate, RecordStatus) "
                       "VALUES (?, 'SURCHARGE', 'SURCHARGE', 'PH', 1, ?, ?, 'CASH', ?, ?, ?, GETDATE(), '')"),
        {a.text(QStringLiteral("REFNUM")), amount, a.text(QStringLiteral("USERID")),
         QStringLiteral("SURCHARGE ") + a.text(QStringLiteral("PERCENT")) + QStringLiteral("%"), price,
         a.text(QStringLiteral("PERCENT")).toDouble()});
    return Recordset();
}

// Status "" unpaid (no receipt yet), "1" paid, "R" revoked; the search matches
// the start of the surcharge or receipt number.
Recordset searchSurcharge(Database& db, const ProcArgs& a) {
    const QString status = a.text(QStringLiteral("STATUS")).trimmed();
    const QString where = status == QLatin1String("R") ? QStringLiteral("RecordStatus = 'R'")
                          : status == QLatin1String("1")
                              ? QStringLiteral("IFNULL(RecordStatus, '') <> 'R' AND IFNULL(ORNumber, '') <> ''")
                              : QStringLiteral("IFNULL(RecordStatus, '') = '' AND IFNULL(ORNumber, '') = ''");
    const QString like = a.text(QStringLiteral("SEARCH")).trimmed() + QStringLiteral("%");
    return db.open(QStringLiteral("SELECT RefNum AS ChargeSlip, IFNULL(ORNumber, '') AS ORNumber, "
                                  "CAST(UnitPrice AS VARCHAR(20)) AS ItemsPrice, Percentage, "
                                  "CAST(Amount AS VARCHAR(20)) AS Amount, TransDate "
                                  "FROM BILLING..tbCashAssessment WHERE RefNum LIKE 'SU%' AND ") +
                       where +
                       QStringLiteral(" AND (RefNum LIKE ? OR IFNULL(ORNumber, '') LIKE ?) ORDER BY AssessmentID"),
                   {like, like});
}

}  // namespace

void registerSurchargeProcedures(ProcedureRegistry& registry) {
    registry.add({QStringLiteral("sp_Pharma_SaveSurcharge"),
                  {textParam("@REFNUM", 20), textParam("@ITEMSPRICE", 30), textParam("@PERCENT", 10),
                   textParam("@AMOUNT", 30), textParam("@USERID", 20)},
                  saveSurcharge});
    registry.add({QStringLiteral("sp_Pharma_SearchSurcharge"),
                  {textParam("@STATUS", 1), textParam("@SEARCH", 30)},
                  searchSurcharge});
}

}  // namespace tablora
