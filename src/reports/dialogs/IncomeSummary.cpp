#include "reports/dialogs/IncomeSummary.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/PostedLines.h"

namespace tablora {

void rebuildIncomeSummary(Database& db, const QDate& first, const QDate& last) {
    db.shadowWorkTable(QStringLiteral("tbPharmaIncomeSummary"));
    const QString key = db.workKey();
    // A copy reads its lines as soon as it made them: a day later no running copy reads them.
    db.execute(
        QStringLiteral("DELETE FROM tbPharmaIncomeSummary WHERE MadeOn IS NULL OR "
                       "MadeOn < DATEADD(day, -1, GETDATE())"));
    // Each rebuild replaces the period's lines, sought by the key and the day, so a day's rebuild costs a
    // day's lines whatever an earlier rebuild left of other days; a line of no day no period reads goes too.
    // Each kind of line is a term of its own that names the key, so the index answers each.
    const QVariantList days{first, last.addDays(1)};
    const QString own = QStringLiteral("(HostID = %1 AND ").arg(textKey());
    QStringList replaced{own + QStringLiteral("TransDate >= ? AND TransDate < ?)")};
    for (const QString& term : emptyDateTerms(QStringLiteral("TransDate"))) replaced << own + term + u')';
    db.execute(QStringLiteral("DELETE FROM tbPharmaIncomeSummary WHERE ") + replaced.join(QStringLiteral(" OR ")),
               {key, days[0], days[1], key, key});
    QString load = QStringLiteral(
        "INSERT INTO tbPharmaIncomeSummary (HostID, MadeOn, PatientType, TransDate, RefNum, IDNum, ItemID, ItemName, "
        "ItemClassificationID, RevenueID, Quantity, Amount, Discount, NetAmount, Cost, UserID, Shift, LocationID) "
        "SELECT ?, GETDATE(), p.PatientClass, p.TransDate, p.RefNum, p.IdNum, p.ItemID, p.Drug, "
        "p.ItemClassificationID, p.SummaryCode, p.Qty, p.Gross, p.Discount, p.Net, p.AverageCost * p.StockQty, "
        "p.UserID, p.IncomeShift, p.IncomeLocationID FROM {PostedLines} p WHERE p.TransDate >= ? AND p.TransDate < ?");
    // The lines are worked out only for what the summary keeps of them.
    load.replace(QStringLiteral("{PostedLines}"), u'(' + postedLinesQuery(load) + u')');
    db.execute(load, {key, days[0], days[1]});
}

}  // namespace tablora
