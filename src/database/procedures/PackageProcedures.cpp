/*
 * Serves package requests stored as lines that share a charge slip. A caller can test whether a
 * day has pending requests, list them by slip, open the lines of one slip and mark its pending
 * lines processed. The reading queries share one pending condition, and the two that take a date
 * share one day range. A view flag of "1" narrows the list and the lines to pending work.
 */
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "platform/AppError.h"

#include <QDate>

namespace tablora {

namespace {

// Needs the request table under the alias r. The UPDATE in process has no alias and spells the
// same condition out, so a change to what counts as pending must be made in both places.
const QString kPending = QStringLiteral("(r.Status IS NULL OR r.Status = '')");

// The day's requests: from the given day up to the next.
QVariantList dayRange(const ProcArgs& a) {
    // A half-open range keeps every time of the day without naming a last second: 2024-03-31 gives
    // "2024-03-31" and "2024-04-01". An invalid date throws before a query is run.
    const QDate day = a.day("DATE");
    if (!day.isValid())
        throw AppError(kPassedOnErrorCode, QStringLiteral("Pharma_GetVantelRequest"),
                       QStringLiteral("Invalid date: ") + trimmedArg(a, "DATE"));
    return {day.toString(QStringLiteral("yyyy-MM-dd")), day.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
}

Recordset checkRequest(Database& db, const ProcArgs& a) {
    // The order matters: the revenue fills the first placeholder, then the two day bounds.
    QVariantList params{trimmedArg(a, "REVENUEID")};
    params += dayRange(a);
    // One row is enough to answer yes; an empty recordset means nothing is pending that day.
    return db.open(QStringLiteral("SELECT r.ChargeSlip FROM tbPharmaPackageRequest r WHERE r.RevenueID = ? "
                                  "AND r.RequestDate >= ? AND r.RequestDate < ? AND ") +
                       kPending + QStringLiteral(" LIMIT 1"),
                   params);
}

// One row per charge slip: Hosp No., ID No., Patient Name, Company, ChargeSlip.
Recordset header(Database& db, const ProcArgs& a) {
    QVariantList params{trimmedArg(a, "REVENUEID")};
    params += dayRange(a);
    // MAX folds the lines of a slip into one value per column. The LEFT JOINs keep a slip whose
    // patient, admission or company is not found.
    QString sql = QStringLiteral(
        "SELECT MAX(r.HospNum) AS HospNum, MAX(r.IDNum) AS IDNum, "
        "MAX(ISNULL(m.LastName, '') || ', ' || ISNULL(m.FirstName, '')) AS PatientName, "
        "MAX(ISNULL(c.Company, '')) AS Company, r.ChargeSlip FROM tbPharmaPackageRequest r "
        "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = r.HospNum "
        "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = r.IDNum "
        "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = p.AccountNum "
        "WHERE r.RevenueID = ? AND r.RequestDate >= ? AND r.RequestDate < ?");
    const QString search = trimmedArg(a, "SEARCH");
    // The extra values go after the day bounds, as their placeholders do. "CRUZ" matches the slip
    // number exactly or a last name that starts with CRUZ.
    if (!search.isEmpty()) {
        sql += QStringLiteral(" AND (r.ChargeSlip = ? OR m.LastName LIKE ?)");
        params << search << search + u'%';
    }
    sql += QStringLiteral(" GROUP BY r.ChargeSlip");
    // Tested after grouping: a slip with two processed lines and one pending sums to 1 and stays,
    // while a fully processed slip sums to 0 and drops out.
    if (trimmedArg(a, "VIEW") == QLatin1String("1"))
        sql += QStringLiteral(" HAVING SUM(CASE WHEN ") + kPending + QStringLiteral(" THEN 1 ELSE 0 END) > 0");
    return db.open(sql + QStringLiteral(" ORDER BY MIN(r.RequestDate), r.ChargeSlip"), params);
}

// Charge Slip, Item Code, Item Name, Quantity, Amount, Status.
Recordset details(Database& db, const ProcArgs& a) {
    QString sql = QStringLiteral(
                      "SELECT r.ChargeSlip, r.ItemID, ISNULL(m.ItemName, '') AS ItemName, r.Quantity, r.Amount, "
                      "CASE WHEN ") +
                  kPending +
                  QStringLiteral(
                      " THEN 'PENDING' ELSE 'PROCESSED' END AS Status FROM tbPharmaPackageRequest r "
                      "LEFT JOIN tbInvMaster m ON m.ItemID = r.ItemID WHERE r.ChargeSlip = ?");
    // Without the flag, processed lines are listed beside pending ones and the Status column tells
    // them apart.
    if (trimmedArg(a, "VIEW") == QLatin1String("1")) sql += QStringLiteral(" AND ") + kPending;
    return db.open(sql + QStringLiteral(" ORDER BY r.PackageRequestID"), {trimmedArg(a, "CHARGESLIP")});
}

// Marks the request's pending lines processed; a request with none left is refused.
Recordset process(Database& db, const ProcArgs& a) {
    UnitOfWork work(db);
    // The pending test sits in the UPDATE itself, so a line already processed keeps its first user
    // and time, and the row count tells how many lines this call changed.
    const int lines = db.execute(
        QStringLiteral("UPDATE tbPharmaPackageRequest SET Status = 'P', ProcessBy = ?, ProcessDate = ? "
                       "WHERE ChargeSlip = ? AND RevenueID = ? AND (Status IS NULL OR Status = '')"),
        {trimmedArg(a, "USERID"), db.serverNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
         trimmedArg(a, "CHARGESLIP"), trimmedArg(a, "REVENUEID")});
    // Thrown before the commit. A second call for the same slip, or one with another revenue,
    // changes no line and ends here.
    if (lines == 0)
        throw AppError(
            kPassedOnErrorCode, QStringLiteral("Pharma_GetVantelRequest_Process"),
            QStringLiteral("Package request ") + trimmedArg(a, "CHARGESLIP") + QStringLiteral(" has no pending item."));
    work.commit();
    return Recordset({QStringLiteral("Processed")}, {{lines}});
}

}  // namespace

void registerPackageProcedures(ProcedureRegistry& registry) {
    registry.add(
        {QStringLiteral("Pharma_CheckVantelRequest"), {textParam("@REVENUEID", 5), dateParam("@DATE")}, checkRequest});
    registry.add({QStringLiteral("Pharma_GetVantelRequest_Header"),
                  {textParam("@REVENUEID", 5), dateParam("@DATE"), textParam("@VIEW", 1), textParam("@SEARCH", 50)},
                  header});
    registry.add({QStringLiteral("Pharma_GetVantelRequest_Details"),
                  {textParam("@CHARGESLIP", 20), textParam("@VIEW", 1)},
                  details});
    registry.add({QStringLiteral("Pharma_GetVantelRequest_Process"),
                  {textParam("@CHARGESLIP", 20), textParam("@USERID", 20), textParam("@REVENUEID", 5)},
                  process});
}

}  // namespace tablora
