/*
 * Prices a company-medicine line: the unit price comes from the list cost and the mark-up, or from
 * the out-patient selling price, and the amount follows from it.
 */
#include "posting/company/CompanyPricing.h"
#include "app/AccountChecks.h"
#include "app/LinePricing.h"
#include "platform/Numbers.h"
#include "shared/entry/EntryLine.h"
#include "suite/ItemFacts.h"

namespace tablora {

double CompanyUnitPrice(double listCost, double markUp, bool outPrice, double sellingPriceOut) {
    if (outPrice) return sellingPriceOut;
    return withMarkUp(listCost, markUp);
}

// Half a centavo rounds away from zero: 1.125 times 3 is 3.375 and gives 3.38.
Currency CompanyAmount(double unitPrice, double quantity) {
    return Currency::fromDouble(roundProductHalfAway(unitPrice, quantity, 2));
}

void PriceCompanyLine(EntryLine& line, const CompanyPriceBasis& basis, const ItemFacts& facts, double sellingPriceOut) {
    const double listCost = facts.listCost;
    const double price = CompanyUnitPrice(listCost, basis.markUp, basis.outPrice, sellingPriceOut);
    line.listCost = listCost;
    line.markUp = basis.markUp;
    line.unitPrice = price;
    line.actualPrice = price;
    if (basis.withGsis) line.gsisAmount = GetGSISAmount(line.itemCode.trimmed()).toDouble();
    // Without a quantity the amount is left as it was.
    if (line.issuedQuantity() > 0) line.amount = CompanyAmount(price, line.issuedQuantity());
}

}  // namespace tablora
