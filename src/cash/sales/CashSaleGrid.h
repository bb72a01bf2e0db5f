#pragma once
#include "shared/entry/EntryLines.h"

namespace tablora {

// The cash sale grid's 26 columns; the hidden ones carry the values its
// rules read.
namespace salecol {
enum : int {
    Number = 0,
    Code = 1,
    Description = 2,
    UnitPrice = 3,
    Quantity = 4,
    Stock = 5,
    Amount = 6,
    InPrice = 8,
    OutPrice = 9,
    UnitCost = 10,
    DiscountMark = 12,
    Classification = 16,
    Dosage = 18,
    Remarks = 19,
    Mark = 20,
    RequestNumber = 21,
    Gross = 23,
    Discount = 25,
    Count = 26
};
}

// The widths follow the grid's width in twips, in sixteenths.
EntryColumns cashSaleColumns(int gridWidthTwips);

}  // namespace tablora
