#pragma once
#include "platform/Currency.h"

#include <QString>
#include <optional>

namespace tablora {

class clsDrugInfo;
class EntryLines;
struct EntryLine;

// The Type A rate, or the two Type B rates, the second taken from what
// remains after the first.
struct SaleDiscount {
    bool typeA = true;
    int rateA = 0;
    int rateB1 = 0;
    int rateB2 = 0;
};

// What the receipt says of the discount given: its type at its rate(s); empty without one.
QString receiptRemark(const std::optional<SaleDiscount>& applied);
// A rate as the discount lists show it ("10%"), to the nearest whole number.
int discountRate(const QString& text);
// The discount of one amount, unrounded.
double ComputeSaleDiscount(double amount, const SaleDiscount& discount);
// Every line with an amount before discounts gets the discount anew.
void ComputeAllSaleDiscounts(EntryLines& lines, const SaleDiscount& discount);
// Every line with a discount back to its amount before discounts.
void RemoveSaleDiscounts(EntryLines& lines);
// Prices the line at its out-patient price; a discounted line takes the
// applied discount again, or loses it when none is applied any more.
void priceLine(EntryLine& line, double quantity, const std::optional<SaleDiscount>& applied);
// The line is sold as the found stock item, priced with the quantity it holds.
void takeItem(EntryLine& line, const QString& code, const clsDrugInfo& drug,
              const std::optional<SaleDiscount>& applied);
// The line's item becomes the substitute; its classification and quantity stay.
void substituteItem(EntryLine& line, const QString& code, const clsDrugInfo& drug);
// Re-prices every line with its own quantity.
void OtherDiscountItems(EntryLines& lines, const std::optional<SaleDiscount>& applied);
Currency totalCharges(const EntryLines& lines);
Currency totalDiscount(const EntryLines& lines);

}  // namespace tablora
