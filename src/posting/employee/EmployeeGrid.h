#pragma once
#include "shared/entry/EntryLines.h"

namespace tablora {

// The 23 columns of the employee-medicines grid.
namespace empcol {
enum : int {
    Number = 0,
    Code = 1,
    Description = 2,
    BrandName = 3,
    UOM = 4,
    Dosage = 5,
    Quantity = 6,
    Stock = 7,
    Amount = 8,
    Remarks = 9,
    UnitPrice = 10,
    DiscountMark = 11,
    DiscountAmount = 12,
    GrossAmount = 13,
    MarkupIn = 14,
    MarkupOut = 15,
    OverStockChoice = 16,
    FixedEmployeePrice = 17,
    RateA = 18,
    RateB = 19,
    OutPatientPrice = 20,
    OutPatientAmount = 21,
    MDRP = 22,
    Count = 23
};
}

// Request lines of the window: rows 1 to 30.
constexpr int kEmployeeLines = 30;

// The column table for a grid of the given width in twips: u = width / 23,
// the widths of the visible columns follow from it.
EntryColumns employeeColumns(int gridWidthTwips);

}  // namespace tablora
