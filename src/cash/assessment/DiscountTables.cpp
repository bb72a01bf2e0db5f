#include "cash/assessment/DiscountTables.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Numbers.h"

namespace tablora {

namespace {
QStringList entries(Recordset rs, const QString& column = {}) {
    QStringList list;
    for (; !rs.eof(); rs.MoveNext())
        list << (column.isEmpty() ? rs.text(QStringLiteral("RevenueID")) + u'-' + rs.text(QStringLiteral("ItemName"))
                                  : rs.text(column));
    return list;
}

QStringList otherDiscounts(const QString& site) {
    if (site == QLatin1String("KEJ"))
        return entries(db().call(QStringLiteral("Pharma_LoadDiscount")), QStringLiteral("Revenue"));
    return entries(
        db().open(QStringLiteral("SELECT RevenueID, ItemName FROM BUILD_FILE..tbCoRevenueCode "
                                 "WHERE LGRP = 'D' AND PHActive = 'Y' AND RecordStatus = 'A' ORDER BY ItemName")));
}
}  // namespace

std::optional<DiscountRate> discountRateOf(const QString& entry) {
    Recordset rs = db().open(
        QStringLiteral("SELECT ISNULL(Rate, 0) AS Rate, ISNULL(ChargeAtCost, 0) AS ChargeAtCost "
                       "FROM Build_File..tbCoDiscountRates WHERE DiscountCode = %1 AND RevenueID = 'PH'")
            .arg(textKey()),
        {entry.left(2)});
    if (rs.eof()) return std::nullopt;
    return DiscountRate{rs.value(QStringLiteral("Rate")).toDouble(), toBool(rs.value(QStringLiteral("ChargeAtCost")))};
}

DiscountLists readDiscountLists(bool optionLayout, const QString& site) {
    DiscountLists lists;
    lists.percents = entries(
        db().open(QStringLiteral("SELECT DISTINCT CAST(ISNULL(CAST(Discount AS MONEY), 0) AS VARCHAR(5)) "
                                 "AS DiscountRate FROM tbPharmaDiscounts WHERE TypeA = 1")),
        QStringLiteral("DiscountRate"));
    lists.classes = entries(
        db().open(QStringLiteral("SELECT RevenueID, ItemName FROM BUILD_FILE..tbCoRevenueCode "
                                 "WHERE LGRP = 'D' AND CashierActive = 'Y' ORDER BY ItemName")));
    if (optionLayout) lists.others = otherDiscounts(site);
    return lists;
}

}  // namespace tablora
