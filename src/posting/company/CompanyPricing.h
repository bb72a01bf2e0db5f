#pragma once
#include "platform/Currency.h"

#include <QString>

namespace tablora {

struct EntryLine;
struct ItemFacts;

// What a company-medicine line is priced from, besides its item.
struct CompanyPriceBasis {
    double markUp = 0;      // the mark-up percentage typed for the slip
    bool outPrice = false;  // the account is charged out-patient selling prices
    bool withGsis = false;  // the line carries the item's GSIS amount
};

// List cost plus the mark-up, unrounded; the out-patient selling price instead
// when the account takes it.
double CompanyUnitPrice(double listCost, double markUp, bool outPrice, double sellingPriceOut);
// Unit price times quantity, to the centavo.
Currency CompanyAmount(double unitPrice, double quantity);
// Prices the line for its item, of those facts (its list cost, 0 for an
// unknown item) and that out-patient selling price: list cost, mark-up, unit
// price, and the amount when the line has a quantity.
void PriceCompanyLine(EntryLine& line, const CompanyPriceBasis& basis, const ItemFacts& facts, double sellingPriceOut);

}  // namespace tablora
