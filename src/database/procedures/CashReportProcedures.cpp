// The work rows of the cash daily income report.
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

#include <QDate>

namespace tablora {

namespace {
const ProcParam kReportDate = dateParam("@ReportDate");
const ProcParam kUserId{QStringLiteral("@UserID"), ParamType::Text, 20};

// Adds the paid pharmacy lines of one day (of one encoder when given); the
// caller has emptied the table, which all workstations share.
// No net is worked out: a site's assessment amount is either the gross or
// already net of the discount, so amount less discount would be wrong at one.
Recordset loadDay(Database& db, const ProcArgs& a, bool byUser) {
    const QDate day = a.day("ReportDate");
    if (!day.isValid()) return Recordset();
    QString sql = QStringLiteral(
        "INSERT INTO Pharma_IncomeCash (ReportDate, TransDate, RefNum, ORNumber, IDNum, Name, ItemID, "
        "ItemName, Quantity, Amount, Discount, VATAmount, DiscountType, UserID, Shift) "
        "SELECT ?, a.TransDate, a.RefNum, a.ORNumber, a.IDNum, a.Name, a.ItemID, a.Description, a.Quantity, "
        "a.Amount, ISNULL(a.Discount, 0), ISNULL(a.VatAmount, 0), a.DiscountType, "
        "a.userid, a.Shift FROM BILLING..tbCashAssessment a WHERE a.ORNumber IS NOT NULL AND a.RevenueID = 'PH' "
        "AND a.TransDate >= ? AND a.TransDate < ? AND ISNULL(a.RecordStatus, '') <> 'R'");
    QVariantList values{day.toString(Qt::ISODate), day.toString(Qt::ISODate), day.addDays(1).toString(Qt::ISODate)};
    if (byUser) {
        sql += QStringLiteral(" AND a.userid = ?");
        values << a.text(QStringLiteral("UserID")).trimmed();
    }
    db.execute(sql, values);
    return Recordset();
}
}  // namespace

void registerCashReportProcedures(ProcedureRegistry& registry) {
    registry.add({QStringLiteral("Pharma_CashDailyReportLoad"), {kReportDate}, [](Database& db, const ProcArgs& a) {
                      return loadDay(db, a, false);
                  }});
    registry.add({QStringLiteral("Pharma_CashDailyReportLoadUserid"),
                  {kReportDate, kUserId},
                  [](Database& db, const ProcArgs& a) { return loadDay(db, a, true); }});
}

}  // namespace tablora
