#pragma once
#include "platform/Currency.h"

#include <QString>

namespace tablora {

// The VAT every selling price holds: a fixed 12 %, not the discount types'
// rate (gVATRate), which some employee and cash sales add on top.
inline constexpr double kVatRate = 0.12;
inline constexpr double kVatFactor = 1 + kVatRate;

// Prices and discounts of one item, one query each. Errors pass to the caller
// except in GetHMOPrice and GetVAPrice outside a unit of work.

bool IsSeniorDiscounted(const QString& itemId);
double GetDiscountInfo(const QString& cardNumber, const QString& itemId, const QString& cardTypeId);
// Rounded to two decimals, halves away from zero.
double GetVarneloPrice(const QString& itemId, const QString& locationId);
// HMO price rounded to two decimals, 0 without a row: with markupPrices
// (switch 104) the stock row's HMO mark-up price for an in-patient or an
// out-patient, otherwise the HMO price list's. Outside a unit of work a failed
// look-up shows its error and answers the line's regular price, so the line is
// never priced at 0 by an error.
double GetHMOPrice(const QString& itemId, const QString& patientId, const QString& locationId, double regularPrice,
                   bool markupPrices);
// VA price, as GetHMOPrice.
double GetVAPrice(const QString& patientId, const QString& itemId, const QString& locationId, double regularPrice);
bool IsVATExempt(const QString& itemId);

}  // namespace tablora
