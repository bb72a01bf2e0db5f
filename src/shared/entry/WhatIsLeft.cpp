#include "shared/entry/WhatIsLeft.h"
#include "app/LinePricing.h"
#include "platform/Numbers.h"

#include <cmath>

namespace tablora {

namespace {

// A quantity in ten-thousandths, the finest part a quantity holds.
qint64 units(double quantity) { return qint64(std::llround(roundHalfAway(quantity, kQuantityDecimals) * 10000.0)); }

}  // namespace

double EarlierRow::left() const {
    const qint64 rest = units(whole) - units(served);
    return rest > 0 ? double(rest) / 10000.0 : 0.0;
}

bool EarlierRow::takes(double part) const { return units(part) > 0 && units(part) <= units(left()); }

bool EarlierRow::closedBy(double part) const { return units(served) + units(part) >= units(whole); }

Currency EarlierRow::partAt(const UnitCharge& charge, double part) const {
    return charge.of(double(units(served) + units(part)) / 10000.0) - servedAt(charge);
}

Currency EarlierRow::servedAt(const UnitCharge& charge) const { return charge.of(double(units(served)) / 10000.0); }

}  // namespace tablora
