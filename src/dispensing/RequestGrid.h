#pragma once
#include "shared/entry/EntryLines.h"

#include <QColor>

namespace tablora {

// The 32 columns of the in-patient request grid.
namespace col {
enum : int {
    Number = 0, Code = 1, GenericName = 2, Description = 3, BrandName = 4, Supplier = 5, PNF = 6, UOM = 7,
    Dosage = 8, Requested = 9, Issued = 10, Stock = 11, Amount = 12, Remarks = 13, SellPriceIn = 14,
    RequestNumber = 15, SCDiscount = 16, Nurse = 17, RequestDate = 18, Mark = 19, OldAmount = 20,
    RequestedCode = 21, GenericMark = 22, SellPriceOut = 24, LastUnitPrice = 25, OverStockChoice = 27,
    FixedCharge = 28, Posted = 29, BarCode = 30, BarcodeVerified = 31, Count = 32
};
}

// The request grid's column table: headers, widths and the line values shown.
const EntryColumns& requestColumns();

// Colours of the grid's legends.
QColor nonMedicareColor();   // &HC0E0FF
QColor mdrpColor();          // &HFF80FF
QColor fixedPriceColor();    // &HFF

}  // namespace tablora
