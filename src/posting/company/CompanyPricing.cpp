#include "posting/company/CompanyPricing.h"
#include "app/AccountChecks.h"
#include "app/LinePricing.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Numbers.h"
#include "shared/entry/EntryLine.h"

namespace tablora {

double CompanyListCost(const QString& itemCode) {
    Recordset rs = db().open(QStringLiteral("SELECT ISNULL(ListCost, 0) AS ListCost FROM tbInvMaster WHERE ItemID = ?"),
                             {itemCode.trimmed()});
    return rs.eof() ? 0 : rs.value(QStringLiteral("ListCost")).toDouble();
}

double CompanyUnitPrice(double listCost, double markUp, bool outPrice, double sellingPriceOut) {
    if (outPrice) return sellingPriceOut;
    return withMarkUp(listCost, markUp);
}

Currency CompanyAmount(double unitPrice, double quantity) {
    return Currency::fromDouble(roundProductHalfAway(unitPrice, quantity, 2));
}

void PriceCompanyLine(EntryLine& line, const CompanyPriceBasis& basis, double sellingPriceOut) {
    const double listCost = CompanyListCost(line.itemCode);
    const double price = CompanyUnitPrice(listCost, basis.markUp, basis.outPrice, sellingPriceOut);
    line.listCost = listCost;
    line.markUp = basis.markUp;
    line.unitPrice = price;
    line.actualPrice = price;
    if (basis.withGsis) line.gsisAmount = GetGSISAmount(line.itemCode.trimmed()).toDouble();
    if (line.issuedQuantity() > 0) line.amount = CompanyAmount(price, line.issuedQuantity());
}

}  // namespace tablora
