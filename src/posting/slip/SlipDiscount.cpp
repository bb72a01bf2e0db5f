#include "posting/slip/SlipDiscount.h"
#include "app/BillingDiscount.h"
#include "app/mdlMain.h"
#include "database/Database.h"

namespace tablora {

BilledDiscount billedDiscount(const QString& number, const QString& patientId) {
    Recordset rs = db().open(
        QStringLiteral("SELECT ISNULL(SUM(Amount), 0) AS Discount, MAX(RevenueID) AS RevenueID FROM "
                       "BILLING..tbBillCharges WHERE RefNum = %1 AND IDNum = %1 AND ")
                .arg(textKey()) +
            billedDiscountCondition(),
        {number.trimmed(), patientId.trimmed()});
    if (rs.eof()) return {};
    return {rs.text(QStringLiteral("RevenueID")).trimmed(),
            Currency::fromVariant(rs.value(QStringLiteral("Discount")))};
}

QString GetDiscountName(const QString& revenueId) {
    Recordset rs = db().open(
        QStringLiteral("SELECT ItemName FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = %1").arg(textKey()),
        {revenueId});
    return rs.eof() ? QString() : rs.text(QStringLiteral("ItemName"));
}

ChargeLine discountSlipLine(const ChargeLine& slip, const BilledDiscount& discount, const QString& account) {
    ChargeLine line;
    line.owner = slip.owner;
    line.refNum = slip.refNum;
    line.idNum = slip.idNum;
    line.itemId = discount.revenueId;
    line.description = GetDiscountName(discount.revenueId);
    line.quantity = QStringLiteral("1");
    line.amount = -discount.amount.toDouble();
    line.unitPrice = line.amount;
    line.discountType = QStringLiteral("0");
    line.dosage = account;
    return line;
}

void appendGivenBackDiscount(const QString& owner, const QString& patientId, const QString& number) {
    const BilledDiscount given = billedDiscount(number, patientId);
    if (given.amount.isZero()) return;
    AppendCM(owner, number, GetDiscountName(given.revenueId), 1, given.amount.toDouble(), QString(), 0, patientId);
}

std::optional<ChargedAccount> employeeSlipAccount(const QString& patientId, const QString& chargeSlip) {
    Recordset rs = db().open(
        QStringLiteral("SELECT TOP 1 s.AcctNum, ISNULL(c.Company, '') AS Company FROM tbInvStockCard s "
                       "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = s.AcctNum "
                       "WHERE s.IdNum = %1 AND s.RefNum = %1 AND s.SummaryCode = 'PH' AND ISNULL(s.AcctNum, '') <> '' "
                       "AND NOT EXISTS (SELECT 1 FROM tbPharmaCompanyMeds m WHERE m.ChargeSlip = s.RefNum)")
            .arg(textKey()),
        {patientId.trimmed(), chargeSlip.trimmed()});
    if (rs.eof()) return std::nullopt;
    return ChargedAccount{rs.text(QStringLiteral("AcctNum")).trimmed(), rs.text(QStringLiteral("Company")).trimmed()};
}

}  // namespace tablora
