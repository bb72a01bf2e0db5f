#pragma once
#include "platform/Currency.h"

#include <QString>

namespace tablora {

struct EntryLine;

// What a company-medicine line is priced from, besides its item.
struct CompanyPriceBasis {
    double markUp = 0;      // the mark-up percentage typed for the slip
    bool outPrice = false;  // the account is charged out-patient selling prices
    bool withGsis = false;  // the line carries the item's GSIS amount
};

// The item's list cost; 0 when it has none or is unknown.
double CompanyListCost(const QString& itemCode);
// List cost plus the mark-up, unrounded; the out-patient selling price instead
// when the account takes it.
double CompanyUnitPrice(double listCost, double markUp, bool outPrice, double sellingPriceOut);
// Unit price times quantity, to the centavo.
Currency CompanyAmount(double unitPrice, double quantity);
// Prices the line for its item, whose out-patient selling price is given:
// list cost, mark-up, unit price, and the amount when the line has a quantity.
void PriceCompanyLine(EntryLine& line, const CompanyPriceBasis& basis, double sellingPriceOut);

}  // namespace tablora
