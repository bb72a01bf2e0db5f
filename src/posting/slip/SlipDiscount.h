#pragma once
#include "app/PrintBuffers.h"
#include "platform/Currency.h"

#include <QString>

#include <optional>

namespace tablora {

// A discount on billing's side: the pharmacy's credit lines of no item under a
// document's number and patient. An employee slip's lines stand undiscounted on the stock card and
// its discount stands there; a take-back of them gives its share back there,
// negative, under the credit memo's or adjustment slip's number.
struct BilledDiscount {
    QString revenueId;
    Currency amount;
};
BilledDiscount billedDiscount(const QString& number, const QString& patientId);

// The name of a revenue code; "" when there is none.
QString GetDiscountName(const QString& revenueId);

// The charge slip's line of its discount: the revenue code's name, 1 and the
// discount taken off, charged to the account.
ChargeLine discountSlipLine(const ChargeLine& slip, const BilledDiscount& discount, const QString& account);

// Puts the discount a take-back gave back on its credit memo's print rows, so
// the memo adds up to what billing credited: the lines taken back, less it.
void appendGivenBackDiscount(const QString& owner, const QString& patientId, const QString& number);

// The account an employee slip charged; none for any other slip (a company
// slip keeps its company-medicine record, a patient's slip names no account).
struct ChargedAccount {
    QString number;
    QString name;
};
std::optional<ChargedAccount> employeeSlipAccount(const QString& patientId, const QString& chargeSlip);

}  // namespace tablora
