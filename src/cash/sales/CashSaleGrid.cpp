#include "cash/sales/CashSaleGrid.h"

namespace tablora {

EntryColumns cashSaleColumns(int gridWidthTwips) {
    using F = EntryField;
    const int u = qRound(gridWidthTwips / 16.0);
    EntryColumns c(salecol::Count, {"", 0, F::None});
    c[salecol::Number] = {"# ", 400, F::Number};
    c[salecol::Code] = {"Code ", u + 400, F::Code};
    c[salecol::Description] = {"Product Description ", 5 * u + 200, F::Description};
    c[salecol::UnitPrice] = {"Unit Price ", 2 * u, F::SalePrice};
    c[salecol::Quantity] = {"Quantity ", 2 * u, F::Issued};
    c[salecol::Stock] = {"Stock ", 2 * u, F::Stock};
    c[salecol::Amount] = {"Amount ", 2 * u, F::Amount};
    c[7].header = "Remarks ";
    c[salecol::InPrice] = {"OldUnitPrice ", 0, F::SellPriceIn};
    c[salecol::OutPrice] = {"OldAmount ", 0, F::SellPriceOut};
    c[salecol::UnitCost] = {"IP Price  ", 0, F::AtCost};
    c[salecol::DiscountMark].field = F::DiscountMark;
    c[salecol::Classification].field = F::Classification;
    c[salecol::Dosage] = {"Dosage ", 2 * u, F::Dosage};
    c[salecol::Remarks] = {"Remarks ", 5 * u + 2200, F::Remarks};
    c[salecol::Mark] = {"Mark", 0, F::GenericMark};
    c[salecol::RequestNumber].field = F::RequestNumber;
    c[salecol::Gross].field = F::Gross;
    c[salecol::Discount].field = F::Discount;
    return c;
}

}  // namespace tablora
