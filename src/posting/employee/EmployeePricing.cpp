/*
 * Works out what an employee is charged for each medicine line, as functions that read an
 * EntryLine and write the results back into it. priceEmployeeItem sets the unit prices from the
 * item found, priceEmployeeQuantity turns them into amounts at the issued quantity, and a Type A
 * or QVX discount comes last because it is figured from those amounts. Pricing a quantity again
 * drops the discount, so it has to be applied anew afterwards. The totals leave out lines that
 * cannot be posted, and their net is what the credit limit is compared with.
 */
#include "posting/employee/EmployeePricing.h"
#include "app/PriceLookups.h"
#include "platform/Numbers.h"
#include "shared/entry/EntryLines.h"

#include <QStringList>

namespace tablora {

namespace {
Currency money(double value) { return Currency::fromDouble(roundHalfAway(value, 2)); }

bool hasItemAndQuantity(const EntryLine& line) {
    return !line.itemCode.trimmed().isEmpty() && line.issuedQuantity() != 0;
}

void setMarkUpGroup(EntryLine& line, const EmployeeItemPrices& item) {
    line.unitPrice = markUpGroupPrice(item.RateA, item.RateB);
    line.outPatientPrice = roundHalfAway(withMarkUp(item.RateA, item.MarkupOut), 2);
    line.rateA = item.RateA;
    line.rateB = item.RateB;
}

void clearDiscount(EntryLine& line) {
    line.lineDiscount.reset();
    line.discounted = false;
}

void setDiscount(EntryLine& line, Currency discount, Currency net) {
    line.lineDiscount = discount;
    line.amount = net;
    line.discounted = true;
}
}  // namespace

// With rate A 112 and rate B 10, 112 / 1.12 is 100 without VAT, rate B as a percentage makes it
// 110, and the VAT put back gives 123.20. Rounding waits for the last step, so the steps between
// add no centavo differences.
double markUpGroupPrice(double rateA, double rateB) {
    const double base = rateA / kVatFactor;
    const double withB = base + rateB / 100 * base;
    return roundHalfAway(withB + withB * kVatRate, 2);
}

void priceEmployeeItem(EntryLine& line, const EmployeeItemPrices& item, const EmployeeRules& rules, double percent) {
    line.unitDiscount.reset();
    line.rateA.reset();
    line.rateB.reset();
    line.outPatientPrice.reset();
    line.unitCost = item.AverageCost;
    // Takes the discount box's percentage off a selling price: 50.00 at 20 gives a unit price of
    // 40.00 and a unit discount of 10.00. Neither is rounded here; priceEmployeeQuantity rounds
    // after the quantity is multiplied in.
    const auto seniorPrice = [&](double selling) {
        const double price = selling - percent / 100 * selling;
        line.unitDiscount = selling - price;
        line.unitPrice = price;
    };
    if (rules.qvx()) {
        if (rules.markUpGroup) return setMarkUpGroup(line, item);
        if (item.seniorDiscounted) return seniorPrice(item.SellingPriceOut);
        line.unitPrice = item.SellingPriceOut;
        return;
    }
    if (item.seniorDiscounted) return seniorPrice(item.SellingPriceIn);
    line.unitPrice = rules.raqu() ? item.RateA : rules.empOutPrice ? item.SellingPriceOut : item.SellingPriceIn;
}

void priceEmployeeQuantity(EntryLine& line, const EmployeeRules& rules) {
    const double q = line.issuedQuantity();
    const double fixed = line.fixedCharge.value_or(0);
    const bool byFixed = fixed != 0 && !line.mdrp;
    const Currency gross = money(q * (byFixed ? fixed : line.unitPrice.value_or(0)));
    clearDiscount(line);
    line.grossAmount = gross;
    line.amount = gross;
    if (!byFixed) line.outPatientAmount = rules.markUpGroup ? money(q * line.outPatientPrice.value_or(0)) : gross;
    if (!rules.kovira()) return;
    if (rules.unitCost()) {
        const Currency cost = money(q * line.unitCost.value_or(0));
        // With a gross of 100.00 and a cost of 80.00, the line keeps 100.00 as its gross, 80.00 as
        // its amount and 20.00 as both mark-up and discount.
        line.markupIn = (gross - cost).toDouble();
        line.amount = cost;
        if (gross != cost) line.lineDiscount = gross - cost;
    } else {
        line.markupIn = 0;
    }
}

void repriceEmployeeLines(EntryLines& lines, const EmployeeRules& rules) {
    for (int row = 1; row < lines.Rows(); ++row)
        if (hasItemAndQuantity(lines.line(row)))
            lines.edit(row, [&](EntryLine& line) { priceEmployeeQuantity(line, rules); });
}

TypeADiscount TypeADiscount::parse(const QString& entry) {
    TypeADiscount choice;
    QString rate = entry;
    choice.rate = leadingNumber(rate.remove(u'%'));
    // For "20% | ED | EMPLOYEE DISCOUNT" the code is the second part, trimmed to ED. The blank
    // entry of the list has no bar, so its code stays empty.
    const QStringList parts = entry.split(u'|');
    if (parts.size() > 1) choice.code = parts[1].trimmed();
    return choice;
}

void applyTypeADiscount(EntryLine& line, const EmployeeRules& rules, double rate) {
    // A line not priced yet counts as 0 and is left untouched. At NAZET a gross of 112.00 with a
    // rate of 20 is figured on 100.00, so the discount is 20.00 and the net 92.00.
    const double gross = line.grossAmount.value_or(Currency()).toDouble();
    if (line.mdrp || gross <= 0) return;
    const double base = rules.nazet() ? gross / kVatFactor : gross;
    const Currency discount = money(rate / 100 * base);
    setDiscount(line, discount, *line.grossAmount - discount);
}

void applyTypeADiscount(EntryLines& lines, const EmployeeRules& rules, double rate) {
    for (int row = 1; row < lines.Rows(); ++row)
        lines.edit(row, [&](EntryLine& line) { applyTypeADiscount(line, rules, rate); });
}

void applyEmployeeDiscountQVX(EntryLines& lines, const EmployeeRules& rules) {
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (l.fixedCharge.value_or(0) != 0) continue;
        if (rules.markUpGroup) {
            if (l.amountValue() <= Currency()) continue;
            // The stock card takes the list amount; billing credits what the group price takes off it.
            const Currency list = l.outPatientAmount.value_or(Currency());
            lines.edit(row, [&](EntryLine& line) {
                line.grossAmount = list;
                line.lineDiscount = list - line.amountValue();
                line.discounted = true;
            });
            continue;
        }
        const double gross = l.grossAmount.value_or(Currency()).toDouble();
        if (gross <= 0) continue;
        // Takes the mark-up out by division: 110.00 with a mark-up of 10 has a base of 100.00, and
        // an employee rate of 20 then gives a discount of 20.00 and a net of 90.00.
        const double base = gross / (l.markupOut.value_or(0) / 100 + 1);
        const Currency discount = money(rules.employeeRate / 100 * base);
        lines.edit(row, [&](EntryLine& line) { setDiscount(line, discount, *line.grossAmount - discount); });
    }
}

bool canSaveEmployeeLine(const EntryLine& line) {
    return !line.isBlank() && line.issuedQuantity() > 0 && !line.dosage.trimmed().isEmpty() &&
           !line.itemCode.trimmed().isEmpty();
}

bool canSaveEmployeeLines(const EntryLines& lines) {
    for (int row = 1; row < lines.Rows(); ++row)
        if (canSaveEmployeeLine(lines.line(row))) return true;
    return false;
}

EmployeeTotals employeeLineFigures(const EntryLine& line) {
    const Currency discount = line.lineDiscount.value_or(Currency());
    return {line.grossAmount.value_or(Currency()) - discount, discount};
}

EmployeeTotals employeeTotals(const EntryLines& lines) {
    EmployeeTotals totals;
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (!canSaveEmployeeLine(l)) continue;
        const EmployeeTotals figures = employeeLineFigures(l);
        totals.net += figures.net;
        totals.discount += figures.discount;
    }
    return totals;
}

// Reaching the limit exactly already fails: a limit of 1000.00 with 800.00 charged refuses a net
// of 200.00 and accepts 199.99.
bool withinCreditLimit(Currency limit, Currency yearCharges, Currency net) { return limit > yearCharges + net; }

}  // namespace tablora
