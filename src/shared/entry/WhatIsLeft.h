#pragma once
#include "platform/Currency.h"

namespace tablora {

struct UnitCharge;

// One row of an earlier document a window serves from (a ward request, a
// take-home line, a unit-dose order, a note's line): what the row asks for
// and what was served of it before. Each row counts on its own, never summed
// with another row of the same item or request number. Quantities are kept
// to the four decimals a quantity holds, so the parts of a fraction add up.
struct EarlierRow {
    double whole = 0;
    double served = 0;

    // Requested less served; never below nothing.
    double left() const;
    // The part may be served: more than nothing and not beyond what is left.
    bool takes(double part) const;
    // Serving the part leaves nothing of the row.
    bool closedBy(double part) const;
    // What the part charges: the part's units with those before, to the
    // centavo, less the units before, so a row served in parts charges
    // exactly what it charges whole.
    Currency partAt(const UnitCharge& charge, double part) const;
    // What the units served before charge, to the centavo.
    Currency servedAt(const UnitCharge& charge) const;
};

}  // namespace tablora
