#include "reports/dialogs/IncomeSummary.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/PostedLines.h"

namespace tablora {

// Each rebuild replaces the period's lines, sought by the workstation and the day, so a day's rebuild costs a
// day's lines whatever an earlier rebuild left of other days; a line of no day no period reads goes too.
void rebuildIncomeSummary(Database& db, const QDate& first, const QDate& last) {
    const QVariantList days{first, last.addDays(1)};
    // Each kind of line sought on its own on ixPharmaIncomeSummary_HostDate: the workstation's lines of the period,
    // and those of no day.
    QStringList replaced{QStringLiteral("(HostID = HOST_ID() AND TransDate >= ? AND TransDate < ?)")};
    for (const QString& term : emptyDateTerms(QStringLiteral("TransDate")))
        replaced << QStringLiteral("(HostID = HOST_ID() AND ") + term + u')';
    db.execute(QStringLiteral("DELETE FROM tbPharmaIncomeSummary WHERE ") + replaced.join(QStringLiteral(" OR ")),
               days);
    QString load = QStringLiteral(
        "INSERT INTO tbPharmaIncomeSummary (HostID, PatientType, TransDate, RefNum, IDNum, ItemID, ItemName, "
        "ItemClassificationID, RevenueID, Quantity, Amount, Discount, NetAmount, Cost, UserID, Shift, LocationID) "
        "SELECT HOST_ID(), p.PatientClass, p.TransDate, p.RefNum, p.IdNum, p.ItemID, p.Drug, p.ItemClassificationID, "
        "p.SummaryCode, p.Qty, p.Gross, p.Discount, p.Net, p.AverageCost * p.StockQty, p.UserID, p.IncomeShift, "
        "p.IncomeLocationID FROM {PostedLines} p WHERE p.TransDate >= ? AND p.TransDate < ?");
    // The lines are worked out only for what the summary keeps of them.
    load.replace(QStringLiteral("{PostedLines}"), u'(' + postedLinesQuery(load) + u')');
    db.execute(load, days);
}

}  // namespace tablora
