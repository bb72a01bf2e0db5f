#pragma once
#include <QString>

namespace tablora {

// Writes a slip's discount to the patient's bill as one credit line. It runs
// on the run's connection inside the caller's posting, so the discount lands
// with the stock-card lines or not at all; the connection keeps its default
// database.
void PostDiscountToBilling(const QString& idNum, const QString& hospNum, const QString& refNum,
                           const QString& revenueId, double amount, const QString& userCode, const QString& roomId);

// What picks those lines back in BILLING..tbBillCharges, beside a document's
// number and patient (IDNum): its credit lines of no item under one of the
// pharmacy's discount codes. Another department's credit under the same
// number, or another patient's, is not the document's.
QString billedDiscountCondition();

}  // namespace tablora
