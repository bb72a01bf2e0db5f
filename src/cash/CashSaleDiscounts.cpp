/*
 * Prices the lines of a cash sale, applies or removes discounts and adds up the totals. Every
 * discount is worked out from a line's gross, which stays unchanged, so applying one again
 * replaces the earlier one instead of adding to it. The lines are changed in place, and the totals
 * read the stored amounts, so pricing comes first.
 */
#include "cash/CashSaleDiscounts.h"
#include "platform/Numbers.h"
#include "shared/clsDrugInfo.h"

namespace tablora {

namespace {
double cents(double value) { return roundHalfAway(value, 2); }

void applyTo(CashSaleLine& line, const SaleDiscount& discount) {
    const double d = ComputeDiscount(line.gross, discount);
    line.amount = cents(line.gross - d);
    line.discount = cents(d);
    line.discounted = true;
}

void clearDiscount(CashSaleLine& line) {
    line.amount = line.gross;
    line.discount = 0;
    line.discounted = false;
}
}  // namespace

// Half rounds to the even number: "12.5%" gives 12 and "13.5%" gives 14.
int discountRate(const QString& text) {
    return static_cast<int>(roundHalfEven(leadingNumber(QString(text).remove(QLatin1Char('%'))), 0));
}

// The second B rate applies to what the first one leaves: 100 at 10 and 5 gives 10 + 90 * 5 / 100
// = 14.5, not 15. The result is unrounded; applyTo rounds it.
double ComputeDiscount(double amount, const SaleDiscount& discount) {
    if (discount.typeA) return discount.rateA / 100.0 * amount;
    const double first = discount.rateB1 / 100.0 * amount;
    return first + (amount - first) * discount.rateB2 / 100.0;
}

void ComputeAllDiscounts(QVector<CashSaleLine>& lines, const SaleDiscount& discount) {
    for (CashSaleLine& line : lines)
        if (line.gross > 0) applyTo(line, discount);
}

void RemoveDiscounts(QVector<CashSaleLine>& lines) {
    for (CashSaleLine& line : lines)
        if (line.discount > 0) clearDiscount(line);
}

// A discount is renewed only on a line that already had one: 3 at 12.50 is 37.50 gross, and 10
// percent leaves 33.75. Otherwise the discounted mark is cleared too.
void priceLine(CashSaleLine& line, double quantity, const std::optional<SaleDiscount>& applied) {
    line.quantity = quantity;
    line.unitPrice = line.outPrice;
    line.gross = cents(quantity * line.outPrice);
    if (line.discounted && applied && line.gross > 0)
        applyTo(line, *applied);
    else
        clearDiscount(line);
}

void takeItem(CashSaleLine& line, const QString& code, const clsDrugInfo& drug,
              const std::optional<SaleDiscount>& applied) {
    line.code = code;
    line.description = drug.DrugName + QLatin1Char(' ') + drug.Description;
    line.stock = drug.StockOnHand;
    line.inPrice = drug.SellingPriceIn;
    line.outPrice = drug.SellingPriceOut;
    line.unitCost = drug.UnitCost;
    line.takesDiscount = drug.Discounted;
    line.classification = drug.Classification;
    line.unresolved = false;
    // The line keeps the quantity it had; only the item and its prices are new.
    priceLine(line, line.quantity, applied);
}

void OtherDiscountItems(QVector<CashSaleLine>& lines, const std::optional<SaleDiscount>& applied) {
    // Unresolved lines keep their figures until takeItem gives them an item.
    for (CashSaleLine& line : lines)
        if (!line.unresolved) priceLine(line, line.quantity, applied);
}

double totalCharges(const QVector<CashSaleLine>& lines) {
    double total = 0;
    for (const CashSaleLine& line : lines) total += line.amount;
    // Rounding the sum removes the tiny binary errors that adding doubles leaves.
    return cents(total);
}

double totalDiscount(const QVector<CashSaleLine>& lines) {
    double total = 0;
    for (const CashSaleLine& line : lines) total += line.discount;
    return cents(total);
}

}  // namespace tablora
