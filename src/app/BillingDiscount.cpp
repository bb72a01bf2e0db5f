/*
 * Posts a slip's discount to billing through one stored procedure call, and supplies the condition
 * that finds such credits again.
 */
#include "app/BillingDiscount.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/PostedLines.h"
#include "platform/Numbers.h"

namespace tablora {

// The patient type is derived from the number: a numeric idNum is sent as "I", any other as "O".
// The amount goes as given, with "C" marking the credit, so the caller passes it without turning
// its sign.
void PostDiscountToBilling(const QString& idNum, const QString& hospNum, const QString& refNum,
                           const QString& revenueId, double amount, const QString& userCode, const QString& roomId) {
    // BILLING's procedure on the INVENTORY connection: its parameters are BILLING's.
    db().callNamed(QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount"),
                   {{QStringLiteral("@PATIENTTYPE"), isNumericText(idNum) ? QStringLiteral("I") : QStringLiteral("O")},
                    {QStringLiteral("@IDNUM"), idNum},
                    {QStringLiteral("@HOSPNUM"), hospNum},
                    {QStringLiteral("@REFNUM"), refNum},
                    {QStringLiteral("@REVENUEID"), revenueId},
                    {QStringLiteral("@ITEMID"), QString()},
                    {QStringLiteral("@QUANTITY"), qint16(1)},
                    {QStringLiteral("@AMOUNT"), amount},
                    {QStringLiteral("@USERID"), userCode},
                    {QStringLiteral("@ROOMID"), roomId},
                    {QStringLiteral("@DRCR"), QStringLiteral("C")},
                    {QStringLiteral("@ARCODE"), QString()},
                    {QStringLiteral("@REQUESTDOCID"), QString()}});
}

// The blank item matches the blank @ITEMID posted above; if one changes, the other must too, or
// the posted discounts are no longer found.
QString billedDiscountCondition() { return billedCreditCondition(QString()); }

}  // namespace tablora
