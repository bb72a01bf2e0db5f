#include "cash/posted/PostedCashList.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "shared/PostedListLogic.h"

namespace tablora {

namespace {
const int kKindCol = 5, kAmountCol = 7, kDiscountCol = 8;

QString cell(const QVariantList& row, int col) { return col < row.size() ? row[col].toString() : QString(); }
}  // namespace

Recordset LoadPostedCashItems(const QString& patientId, const QString& patientName) {
    const QString issuedBy = sqlConcat(
        {QStringLiteral("ISNULL(c.LastName, '')"), QStringLiteral("', '"), QStringLiteral("ISNULL(c.FirstName, '')")});
    const QString drugName = sqlConcat(
        {QStringLiteral("ISNULL(b.ItemName, '')"), QStringLiteral("' '"), QStringLiteral("ISNULL(b.ItemDesc, '')")});
    // A line without a quantity has no unit price rather than a division error.
    return db().open(
        QStringLiteral("SELECT a.TransDate AS [Trans. Date], a.RefNum AS [Reference #], ") + issuedBy +
            QStringLiteral(" AS [Issued by], ") + drugName +
            QStringLiteral(" AS [Drug Name], a.ItemID AS [Drug Code], 'Issued' AS [Transaction], a.Quantity AS [Qty.], "
                           "a.Amount AS [Amount], a.Discount AS [Discount], '' AS [ ], a.userid AS [userid], "
                           "'PH' AS [  ], CASE WHEN a.DiscountName LIKE 'CF%' THEN '*' ELSE '' END AS [   ], "
                           "CASE WHEN a.Quantity <> 0 THEN a.Amount / a.Quantity ELSE 0 END AS [    ], "
                           "a.Remarks AS [Remarks], a.Quantity AS [Quantity] "
                           "FROM BILLING..tbCashAssessment a "
                           "LEFT JOIN tbInvMaster b ON a.ItemID = b.ItemID "
                           "LEFT JOIN PASSWORD..tbPasswordMaster c ON a.userid = c.EmployeeID "
                           "WHERE a.ORNumber IS NOT NULL AND a.IDNum = %1 AND a.Name = %1 AND a.RevenueID = 'PH' "
                           "ORDER BY a.TransDate, a.AssessmentID")
                .arg(textKey()),
        {patientId.trimmed(), patientName.trimmed()});
}

PostedCashTotals SumPostedCash(const Recordset& list) {
    PostedCashTotals t;
    double issued = 0;
    for (const QVariantList& row : list.rows()) {
        const QString kind = cell(row, kKindCol).trimmed().toUpper();
        const double amount = readPostedAmount(cell(row, kAmountCol));
        if (kind == QLatin1String("ISSUED"))
            issued += amount;
        else if (kind == QLatin1String("ADJUSTED"))
            t.adjusted += amount;
        else
            t.returned += amount;
        t.discount += readPostedAmount(cell(row, kDiscountCol));
    }
    t.posted = t.discount + issued;
    t.total = issued - t.adjusted - t.returned;
    return t;
}

}  // namespace tablora
