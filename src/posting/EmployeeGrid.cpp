/*
 * Lays out the entry grid's columns, pairing each heading and its width in twips with a field. The
 * headed columns after the first widen with the grid; those without a heading keep fixed widths.
 */
#include "posting/EmployeeGrid.h"
#include "platform/Numbers.h"

namespace tablora {

EntryColumns employeeColumns(int gridWidthTwips) {
    using F = EntryField;
    // A half goes to the even twip: with a unit of 503, UOM's 754.5 becomes 754.
    const auto r = [](double v) { return int(roundHalfEven(v, 0)); };
    // A grid 11500 twips wide gives a unit of 500, so UOM gets 750 and Code 575 + 300 = 875.
    const int u = r(gridWidthTwips / 23.0);
    const int description = r(5.0 * u), quantity = r(2.0 * u);
    // The row numbers up to 30 must be readable.
    return {{"#", 450, F::Number},
            {"Code", r(gridWidthTwips / 20.0 + 300), F::Code},
            {"Product Description", description, F::Description},
            {"Brand Name", r(4.0 * u), F::BrandName},
            {"UOM", r(1.5 * u), F::UOM},
            {"Dosage Frq.", r(2.0 * u), F::Dosage},
            {"Quantity", quantity, F::Issued},
            {"Stock", quantity, F::Stock},
            {"Amount", quantity, F::Amount},
            {"Remarks", description, F::Remarks},
            {"", 2000, F::UnitPrice},
            {"", 2000, F::DiscountMark},
            {"", 2000, F::LineDiscount},
            {"", 2000, F::GrossAmount},
            {"", 500, F::MarkupIn},
            {"", 500, F::MarkupOut},
            {"", 0, F::OverStockChoice},
            {"", 500, F::FixedCharge},
            {"", 1000, F::RateA},
            {"", 1000, F::RateB},
            {"", 1000, F::OutPatientPrice},
            {"", 1000, F::OutPatientAmount},
            {"", 0, F::MDRP}};
}

}  // namespace tablora
