#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace tablora {

// The rate row of a discount class or type entry ("CF-SENIOR CITIZENS DISCOUNT"): its first two letters
// are its code.
struct DiscountRate {
    double rate = 0;
    bool chargeAtCost = false;
};
std::optional<DiscountRate> discountRateOf(const QString& entry);

// What the assessment's discount lists offer, each entry "code-name"; others only in the option layout.
struct DiscountLists {
    QStringList percents;  // the class layout's Percent list
    QStringList classes;   // the revenue codes the cashier may give
    std::optional<QStringList> others;
};
// The lists of the site: KEJ takes its other discounts from the pharmacy's own list.
DiscountLists readDiscountLists(bool optionLayout, const QString& site);

}  // namespace tablora
