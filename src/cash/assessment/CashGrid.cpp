/*
 * Builds the column table of the cash grid once, on the first call, and hands out the same
 * constant table afterwards: fifteen columns with a width, then zero-width ones up to
 * cashcol::Count.
 */
#include "cash/assessment/CashGrid.h"
#include "platform/Geometry.h"

namespace tablora {

const EntryColumns& cashColumns() {
    using F = EntryField;
    static const EntryColumns columns = [] {
        EntryColumns c{{"# ", 300, F::Number},
                       {"Code ", 924, F::Code},
                       {"Generic Name", 2500, F::GenericName},
                       {"Product Description ", 2556, F::Description},
                       {"Brand Name  ", 1692, F::BrandName},
                       {"UOM  ", 852, F::UOM},
                       {"Unit Price ", 1128, F::UnitPrice},
                       {"At Cost", 1128, F::AtCost},
                       {"Quantity ", 1128, F::Issued},
                       {"Stock ", 1128, F::Stock},
                       {"Gross", 1128, F::Gross},
                       {"VAT", 1128, F::VAT},
                       {"Taxable", 1128, F::Taxable},
                       {"Discount", 1128, F::Discount},
                       {"Amount", 1128, F::SaleAmount}};
        while (c.size() < cashcol::Count) c.append({"", 0, F::None});
        // These indexes exist only because the padding ran first, so cashcol::Count must be at
        // least 32. Only the header is set; the width stays 0.
        c[27].header = "Cash Price ";
        c[28].header = "Fixed Price ";
        c[31].header = "%";
        return c;
    }();
    return columns;
}

}  // namespace tablora
