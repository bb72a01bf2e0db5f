#include "shared/entry/WhatIsLeft.h"
#include "platform/Numbers.h"

#include <cmath>

namespace tablora {

namespace {

// A quantity in ten-thousandths, the finest part a quantity holds.
qint64 units(double quantity) { return qint64(std::llround(roundHalfAway(quantity, kQuantityDecimals) * 10000.0)); }

// The raw amount (ten-thousandths) times numerator over denominator, to the centavo, halves away from zero.
qint64 centavosOfShare(qint64 raw, qint64 numerator, qint64 denominator) {
    const __int128 product = __int128(raw) * numerator;
    const __int128 step = __int128(denominator) * 100;
    const __int128 magnitude = product < 0 ? -product : product;
    const __int128 rounded = (magnitude + step / 2) / step * 100;
    return qint64(product < 0 ? -rounded : rounded);
}

}  // namespace

double EarlierRow::left() const {
    const qint64 rest = units(whole) - units(served);
    return rest > 0 ? double(rest) / 10000.0 : 0.0;
}

bool EarlierRow::takes(double part) const { return units(part) > 0 && units(part) <= units(left()); }

bool EarlierRow::closedBy(double part) const { return units(served) + units(part) >= units(whole); }

Currency EarlierRow::partOf(Currency wholeAmount, double part) const {
    const qint64 all = units(whole);
    if (all <= 0) return {};
    const qint64 before = units(served);
    const qint64 upToNow = qMin(all, before + units(part));
    return Currency::fromRaw(centavosOfShare(wholeAmount.raw(), upToNow, all) -
                             centavosOfShare(wholeAmount.raw(), qMin(all, before), all));
}

Currency EarlierRow::partAt(double unitPrice, double part) const {
    const double before = double(units(served)) / 10000.0;
    const double upToNow = double(units(served) + units(part)) / 10000.0;
    return Currency::fromDouble(roundProductHalfAway(unitPrice, upToNow, 2)) -
           Currency::fromDouble(roundProductHalfAway(unitPrice, before, 2));
}

}  // namespace tablora
