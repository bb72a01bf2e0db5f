#pragma once
#include "shared/entry/EntryLines.h"

namespace tablora {

struct ReturnTwin;

// The 14 columns of a return window's line grid.
namespace rcol {
enum : int {
    ChargeSlip = 0,
    Code = 1,
    Description = 2,
    BrandName = 3,
    QtyIssued = 4,
    Quantity = 5,
    Stock = 6,
    Amount = 7,
    Remarks = 8,
    OrigPrice = 9,
    UnitPrice = 11,
    OrigAmount = 13,
    Count = 14
};
}
// A return holds at most this many lines.
constexpr int kReturnLines = 30;

// Qty. Issued shows what the slip issued (the line's requested quantity), and
// Quantity what this document takes back (its issued quantity).
EntryColumns returnColumns(const ReturnTwin& twin);

}  // namespace tablora
