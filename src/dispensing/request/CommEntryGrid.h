#pragma once
#include "shared/entry/EntryLines.h"

#include <QColor>

namespace tablora {

// The 32 columns of the in-patient request grid.
namespace col {
enum : int {
    Number = 0,
    Code = 1,
    GenericName = 2,
    Description = 3,
    BrandName = 4,
    Supplier = 5,
    PNF = 6,
    UOM = 7,
    Dosage = 8,
    Requested = 9,
    Issued = 10,
    Stock = 11,
    Amount = 12,
    Remarks = 13,
    SellPriceIn = 14,
    RequestNumber = 15,
    SCDiscount = 16,
    Nurse = 17,
    RequestDate = 18,
    Mark = 19,
    OldAmount = 20,
    RequestedCode = 21,
    GenericMark = 22,
    SellPriceOut = 24,
    LastUnitPrice = 25,
    OverStockChoice = 27,
    FixedCharge = 28,
    Posted = 29,
    BarCode = 30,
    BarcodeVerified = 31,
    Count = 32
};
}

// Where the out-patient grid differs: from column 14 on it has 31 columns.
namespace opcol {
enum : int {
    UnitPrice = 14,
    SellPriceOut = 24,
    SellPriceIn = 25,
    OverStockChoice = 26,
    FixedCharge = 27,
    Posted = 28,
    BarCode = 29,
    BarcodeVerified = 30,
    Count = 31
};
}

// The request grids' column tables: headers, widths and the line values shown.
const EntryColumns& requestColumns();
const EntryColumns& outpatientRequestColumns();

// Colours of the grid's legends.
QColor nonMedicareColor();  // &HC0E0FF

}  // namespace tablora
