#include "shared/entry/WhatIsLeft.h"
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

Currency EarlierRow::partAt(double unitPrice, double part) const {
    const double upToNow = double(units(served) + units(part)) / 10000.0;
    return Currency::fromDouble(roundProductHalfAway(unitPrice, upToNow, 2)) - servedAt(unitPrice);
}

Currency EarlierRow::servedAt(double unitPrice) const {
    return Currency::fromDouble(roundProductHalfAway(unitPrice, double(units(served)) / 10000.0, 2));
}

}  // namespace tablora
