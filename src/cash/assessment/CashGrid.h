#pragma once
#include "shared/entry/EntryLines.h"

#include <QColor>

namespace tablora {

// The assessment grid's columns: 0 to 14 shown, the rest hidden (their
// values live in the lines).
namespace cashcol {
enum : int {
    Number = 0,
    Code = 1,
    GenericName = 2,
    Description = 3,
    BrandName = 4,
    UOM = 5,
    UnitPrice = 6,
    AtCost = 7,
    Quantity = 8,
    Stock = 9,
    Gross = 10,
    VAT = 11,
    Taxable = 12,
    Discount = 13,
    Amount = 14,
    SellingPrice = 15,
    CardDiscount = 29,
    Count = 42
};
}

const EntryColumns& cashColumns();

}  // namespace tablora
