#include "app/PriceLookups.h"
#include "app/ItemLookups.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"

#include <functional>

namespace tablora {

namespace {
// A field converted to a number; a null cannot be.
double numberOf(const QVariant& value) {
    if (value.isNull()) throw AppError(94, QStringLiteral("Tablora"), QStringLiteral("Invalid use of Null"));
    return value.typeId() == QMetaType::QString ? numericValue(value.toString()) : value.toDouble();
}

// Two decimals through the display mask, halves away from zero.
double twoDecimals(const Recordset& rs, const QString& column) {
    if (rs.eof()) return 0.0;
    return numericValue(formatNumber(numberOf(rs.value(column)), QStringLiteral("#####00.00")));
}

// Runs a special-payer look-up; outside a unit of work its error is shown and the regular price kept.
double specialPrice(const std::function<double()>& lookup, double regularPrice) {
    try {
        return lookup();
    } catch (...) {
        showLookUpError();
        return regularPrice;
    }
}
}  // namespace

bool IsSeniorDiscounted(const QString& itemId) {
    Recordset rs = ItemMasterRow(db(), itemId);
    return !rs.eof() && toBool(rs.valueOr(QStringLiteral("isSeniorDiscounted"), 0));
}

double GetDiscountInfo(const QString& cardNumber, const QString& itemId, const QString& cardTypeId) {
    Recordset rs = db().call(QStringLiteral("Pharma_GetDiscountInfo"), {cardNumber, itemId, cardTypeId});
    return rs.eof() ? 0.0 : numberOf(rs.value(QStringLiteral("Discount")));
}

double GetVarneloPrice(const QString& itemId, const QString& locationId) {
    return twoDecimals(db().call(QStringLiteral("PharmaCSR_GetVarneloPrice"), {itemId, locationId}),
                       QStringLiteral("VarneloPrice"));
}

double GetHMOPrice(const QString& itemId, const QString& patientId, const QString& locationId, double regularPrice,
                   bool markupPrices) {
    return specialPrice(
        [&] {
            if (!markupPrices)
                return twoDecimals(db().call(QStringLiteral("PharmaCSR_GetHMOPrice"), {itemId, locationId}),
                                   QStringLiteral("HMOPrice"));
            const QString column = isNumericText(patientId) ? QStringLiteral("HMOMarkupInPrice")
                                                            : QStringLiteral("HMOMarkupOutPrice");
            return twoDecimals(
                db().open(QStringLiteral("SELECT ISNULL(") + column +
                              QStringLiteral(", 0) AS HMOPrice FROM tbInvent WHERE ItemID = %1 AND LocationID = %1")
                                  .arg(textKey()),
                          {itemId, locationId}),
                QStringLiteral("HMOPrice"));
        },
        regularPrice);
}

double GetVAPrice(const QString& patientId, const QString& itemId, const QString& locationId, double regularPrice) {
    return specialPrice(
        [&] {
            return twoDecimals(db().call(QStringLiteral("sp_Inv_GetVAPrice"), {patientId, itemId, locationId}),
                               QStringLiteral("VASellingPrice"));
        },
        regularPrice);
}

bool IsVATExempt(const QString& itemId) {
    Recordset rs = ItemMasterRow(db(), itemId);
    return !rs.eof() && numberOf(rs.valueOr(QStringLiteral("isVATExempt"), 0)) != 0;
}

}  // namespace tablora
