#pragma once
#include "app/PriceLookups.h"
#include "platform/Currency.h"

#include <QString>
#include <optional>

namespace tablora {

class EntryLines;
struct EntryLine;

// The discount the cashier chose for the whole assessment, as the window's
// discount controls hold it, and the VAT settings of the site.
struct DiscountChoice {
    enum class Option { None, SeniorCitizen, Others };
    bool optionLayout = false;  // options None / Senior Citizen / Others, else the class layout
    Option option = Option::None;
    bool typeA = false;         // "4. Discounts" ticked (class layout)
    QString classText;          // the class list's entry ("CF-SENIOR CITIZENS DISCOUNT")
    QString percentText;        // the Percent box
    QString othersText;         // the discount-type list's entry (option layout)
    QString rateText;           // the rate box of the discount type
    bool chargeAtCost = false;  // the chosen discount type charges at cost
    bool regularVat = false;    // every line gets the VAT split
    bool vatInPrices = false;   // prices carry 12 percent VAT

    // No discount is chosen.
    bool none() const;
    // Senior-citizen or disability pricing: the line drops its VAT and takes 20 percent off.
    bool scPwd() const;
    double vatFactor() const { return vatInPrices ? kVatFactor : 1.0; }
};

// The window's rounding, halves to even: two decimals, five with the regular
// VAT deduction.
double Round2(double amount, bool regularVat);
// "0.00", or the plain number with the regular VAT deduction.
QString FormatNumber2(double amount, bool regularVat);

// A rate or percent box's number ("12.5", "12.5%"), read as a quantity is with
// the "%" after it removed; none when it holds no such number ("12,5" and
// "1%2" are none), or one outside 0 to 100, which is no share of a price.
std::optional<double> typedPercent(QString text);
// The same number as a discount reads it: 0 for none.
double percentOf(const QString& text);
// Why the Percent box's text is no discount percent, in the words the box is
// refused with; empty when it is one.
QString percentRefusal(const QString& text);

// The discount of one line outside senior-citizen pricing, unrounded.
double ComputeAssessmentDiscount(const DiscountChoice& choice, double base, Currency costTotal);
// Recomputes VAT, taxable amount, discount and amount of every filled line
// from its gross. Answers whether senior-citizen pricing is in force.
bool ComputeAllAssessmentDiscounts(EntryLines& lines, const DiscountChoice& choice);
// Every filled line back to its gross, with no discount and no VAT split.
void RemoveAssessmentDiscounts(EntryLines& lines, bool regularVat);
// Sum of the amounts, two decimals.
Currency GetTotalCharges(const EntryLines& lines);
// Sum of the discounts, two decimals; 0 while None is chosen in the option layout.
Currency GetTotalDiscount(const EntryLines& lines, const DiscountChoice& choice);

// Whether the line's gross, VAT split and discount are in its cells: the
// line has an item.
bool isSaleLine(const EntryLine& line);

}  // namespace tablora
