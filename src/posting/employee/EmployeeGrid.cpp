/*
 * Lays out the employee grid by pairing each column's heading and width with the line field it
 * shows.
 */
#include "posting/employee/EmployeeGrid.h"
#include "platform/Numbers.h"

namespace tablora {

// The order must match empcol, because the window compares the grid's current column with those
// constants.
EntryColumns employeeColumns(int gridWidthTwips) {
    using F = EntryField;
    // Halves round to the even number: with u = 501, 1.5 * u = 751.5 becomes 752, and with u =
    // 503, 754.5 becomes 754.
    const auto r = [](double v) { return int(roundHalfEven(v, 0)); };
    // A width of 23000 gives u = 1000, so the description takes 5000, the brand name 4000 and the
    // quantity 2000.
    const int u = r(gridWidthTwips / 23.0);
    const int description = r(5.0 * u), quantity = r(2.0 * u);
    // The row numbers up to 30 must be readable; the columns past Remarks are headed by their values' names.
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
            {"UnitPrice", 2000, F::UnitPrice},
            {"DiscountMark", 2000, F::DiscountMark},
            {"DiscountAmount", 2000, F::LineDiscount},
            {"GrossAmount", 2000, F::GrossAmount},
            {"MarkupIn", 500, F::MarkupIn},
            {"MarkupOut", 500, F::MarkupOut},
            {"", 0, F::OverStockChoice},
            {"FixedEmployeePrice", 500, F::FixedCharge},
            {"RateA", 1000, F::RateA},
            {"RateB", 1000, F::RateB},
            {"OutPatientPrice", 1000, F::OutPatientPrice},
            {"OutPatientAmount", 1000, F::OutPatientAmount},
            {"", 0, F::MDRP}};
}

}  // namespace tablora
