/*
 * Ties each column of a return window's grid to the line field it shows, with headings and widths
 * that may differ by twin.
 */
#include "returns/return/ReturnGrid.h"
#include "returns/return/ReturnTwin.h"

namespace tablora {

EntryColumns returnColumns(const ReturnTwin& twin) {
    using F = EntryField;
    const auto& w = twin.columnWidths;
    // A column's place here is its number in rcol, so both must change together; columnWidths
    // needs an entry for each, 0 to 13.
    return {{"Charge Slip ", w[0], F::ChargeSlip},
            {"Code ", w[1], F::Code},
            {"Product Description ", w[2], F::Description},
            {"Brand Name", w[3], F::BrandName},
            {"Qty. Issued ", w[4], F::Requested},
            {"Quantity ", w[5], F::Issued},
            {"Stock ", w[6], F::Stock},
            {"Amount ", w[7], F::Amount},
            {"Remarks", w[8], F::None},
            {twin.inPatient ? "Orig. Amount" : "Orig Amount", w[9], F::None},
            {"", w[10], F::None},
            {"", w[11], F::UnitPrice},
            {"", w[12], F::None},
            {"Orig Amount", w[13], F::Amount}};
}

}  // namespace tablora
