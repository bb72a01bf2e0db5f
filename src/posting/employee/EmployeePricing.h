#pragma once
#include "app/LinePricing.h"
#include "platform/Currency.h"
#include "shared/entry/EntryLine.h"

#include <QString>

namespace tablora {

class EntryLines;

// What the employee lines are charged at the KOVIRA site: the item's unit
// cost (the difference to the selling price is the discount) or the
// out-patient selling price.
enum class PriceBasis { UnitCost, OutPatientSelling };

// The site's settings the employee prices and discounts follow (the employee
// rate and the VAT rate at QVX), and the window's price basis.
struct EmployeeRules : SitePriceSettings {
    PriceBasis basis = PriceBasis::UnitCost;

    bool qvx() const { return clientCode == QLatin1String("QVX"); }
    bool kovira() const { return clientCode == QLatin1String("KOVIRA"); }
    bool raqu() const { return clientCode == QLatin1String("RAQU"); }
    bool nazet() const { return clientCode == QLatin1String("NAZET"); }
    bool unitCost() const { return kovira() && basis == PriceBasis::UnitCost; }
};

// The found item's prices at the location; its average cost is the unit cost.
struct EmployeeItemPrices : ItemPrices {
    bool seniorDiscounted = false;
};

// The list price of the mark-up group: rate A without its 12 % VAT, rate B
// added on, the VAT put back, to the centavo.
double markUpGroupPrice(double rateA, double rateB);
// Unit price, per-unit discount and mark-up group cells of a line for an
// employee; percent is the window's discount box.
void priceEmployeeItem(EntryLine& line, const EmployeeItemPrices& item, const EmployeeRules& rules, double percent);

// The line's amounts at its quantity: gross at the fixed employee price or
// the unit price (the MDRP price wins over the fixed price); under the unit
// cost basis the net is the cost and the difference its discount. Any
// discount of an earlier choice is dropped.
void priceEmployeeQuantity(EntryLine& line, const EmployeeRules& rules);
// Re-prices every line with an item and a quantity (a price basis chosen, a discount removed).
void repriceEmployeeLines(EntryLines& lines, const EmployeeRules& rules);

// A Type A entry of the discount list: "20% | ED | EMPLOYEE DISCOUNT".
struct TypeADiscount {
    double rate = 0;
    QString code;
    static TypeADiscount parse(const QString& entry);
};
// The Type A discount of a priced line but an MDRP item, from its gross
// amount (at NAZET figured without the 12 % VAT).
void applyTypeADiscount(EntryLine& line, const EmployeeRules& rules, double rate);
// The same on every line.
void applyTypeADiscount(EntryLines& lines, const EmployeeRules& rules, double rate);
// QVX: the employee rate on every line without a fixed employee price, on the
// amount without its out-patient mark-up. The selling prices hold their VAT
// already: the net is the gross less the discount, what the account is charged.
void applyEmployeeDiscountQVX(EntryLines& lines, const EmployeeRules& rules);

// A line that can be posted: an item, a dosage and a quantity above 0.
bool canSaveEmployeeLine(const EntryLine& line);
bool canSaveEmployeeLines(const EntryLines& lines);

// One line's figures, worked out here alone: the stock card takes the gross,
// billing credits the discount, and the net (the gross less the discount) is
// what the account is charged. The screen, the slip and the limit read them.
struct EmployeeTotals {
    Currency net;
    Currency discount;
    Currency gross() const { return net + discount; }
};
EmployeeTotals employeeLineFigures(const EntryLine& line);
// The totals over the lines that can be posted.
EmployeeTotals employeeTotals(const EntryLines& lines);

// The limit holds when it is above the year's charges and this entry.
bool withinCreditLimit(Currency limit, Currency yearCharges, Currency net);

}  // namespace tablora
