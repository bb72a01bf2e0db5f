#pragma once
#include "shared/entry/EntryLines.h"

namespace tablora {

// The 11 columns of the unit-dose grid.
namespace udcol {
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
    UnitPrice = 9,
    RequestNumber = 10,
    Count = 11
};
}

const EntryColumns& unitDoseColumns();

}  // namespace tablora
