#pragma once
#include "shared/entry/EntryLines.h"
#include "shared/entry/SaveChecks.h"

namespace tablora {

// The 28 columns of the take-home prescription grid.
namespace thcol {
enum : int {
    Number = 0,
    Code = 1,
    Description = 2,
    Dosage = 3,
    Requested = 4,
    Issued = 5,
    Stock = 6,
    Amount = 7,
    Remarks = 8,
    SellPriceIn = 9,
    RequestNumber = 10,
    SCDiscount = 11,
    Nurse = 12,
    RequestDate = 13,
    Mark = 14,
    OldAmount = 15,
    RequestedCode = 16,
    GenericMark = 17,
    GenericRequest = 19,
    SellPriceOut = 20,
    LastUnitPrice = 21,
    OverStockChoice = 23,
    FixedCharge = 24,
    Posted = 25,
    BarCode = 26,
    BarcodeVerified = 27,
    Count = 28
};
}

// The take-home grid's column table; at the KOVIRA site the quantity headers
// read "Qty Requested" and "Qty Issued ".
const EntryColumns& takeHomeColumns();
void setTakeHomeHeaders(class FlexGrid& grid, bool kovira);

// The take-home window's row of the save checks: cancelled lines are not read.
inline const SaveChecks kTakeHomeSaveChecks{CheckedLines::NotCancelled};

}  // namespace tablora
