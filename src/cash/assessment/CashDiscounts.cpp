/*
 * Turns the gross of each line into its VAT, taxable amount, discount and amount under the one
 * discount chosen for the whole assessment, and sums the results. The computation starts from the
 * gross and leaves it unchanged, so it can be repeated after a change of quantity, price or choice
 * without taking a discount twice. Lines are counted from row 1, and a row without an item code is
 * neither computed nor reset. Percent texts go through one parser, shared by the computation and
 * the refusal message.
 */
#include "cash/assessment/CashDiscounts.h"
#include "platform/Numbers.h"
#include "shared/entry/EntryLines.h"

#include <utility>

namespace tablora {

namespace {
using Option = DiscountChoice::Option;

// Only the first two characters count and their case matters: "CF-SENIOR CITIZENS DISCOUNT" gives
// "CF". An empty entry matches neither code.
bool seniorCode(const QString& entry) {
    const QString code = entry.left(2);
    return code == QLatin1String("PW") || code == QLatin1String("CF");
}

// The line's values after the computation, from its gross.
void computeLine(EntryLine& line, const DiscountChoice& choice, bool scPwd) {
    SaleValues& s = line.sale;
    const bool regular = choice.regularVat;
    const double gross = s.gross.value_or(0);
    const double quantity = line.issuedQuantity();
    const Currency costTotal = s.atCost * quantity;
    double taxable = Round2(gross, regular), vat = 0, discount = 0, amount = 0;
    if (regular || scPwd) {
        // An exempt line keeps its whole gross as the taxable amount, with no VAT. Otherwise, with
        // 12 percent in the prices, a gross of 112 splits into 100 taxable and 12 VAT.
        if (!s.vatExempt) {
            taxable = Round2(gross / choice.vatFactor(), regular);
            vat = Round2(gross - taxable, regular);
            // The unit price without VAT needs a quantity to divide by; at quantity 0 the earlier
            // selling price stays.
            if (quantity != 0) s.sellingPrice = Currency::fromDouble(gross / quantity / choice.vatFactor());
        }
        if (scPwd) {
            // The senior discount comes off the amount without VAT: 100 taxable gives 20 off and
            // 80 to pay. An item that is not discountable still drops its VAT and costs 100.
            discount = s.seniorDiscountable ? Round2(taxable * 0.2, regular) : 0;
            amount = Round2(taxable - discount, regular);
        } else {
            discount = Round2(ComputeAssessmentDiscount(choice, taxable, costTotal), regular);
            amount = Round2(gross - discount, regular);
        }
    } else {
        // Without the split the unit price is what is saved.
        s.sellingPrice = Currency::fromDouble(line.unitPrice.value_or(0));
        if (!choice.none()) discount = Round2(ComputeAssessmentDiscount(choice, gross, costTotal), regular);
        amount = Round2(gross - discount, regular);
    }
    s.vat = vat;
    s.taxable = taxable;
    s.discount = discount;
    s.plainAmounts = regular;
    s.amount = amount;
}
}  // namespace

namespace {
// The box's number as a quantity is read, one "%" after it allowed; none when it holds none. A "%" elsewhere
// makes no number of it: "5%0" is no 50.
std::optional<double> typedNumber(QString text) {
    text = text.trimmed();
    if (text.endsWith(u'%')) text.chop(1);
    double number = 0;
    if (readQuantity(text, &number)) return number;
    return std::nullopt;
}
}  // namespace

std::optional<double> typedPercent(QString text) {
    const std::optional<double> percent = typedNumber(std::move(text));
    if (percent && *percent >= 0 && *percent <= 100) return percent;
    return std::nullopt;
}

// A text that is refused counts as 0, so the computation goes on without a discount; telling the
// cashier is left to percentRefusal.
double percentOf(const QString& text) { return typedPercent(text).value_or(0); }

// The range is told apart from the spelling by parsing again without limits: "120" is out of
// range, "abc" is not a number.
QString percentRefusal(const QString& text) {
    if (typedPercent(text)) return {};
    if (typedNumber(text)) return QStringLiteral("The percent \"%1\" is not between 0 and 100.").arg(text);
    return QStringLiteral("The percent \"%1\" is not a valid number.").arg(text);
}

// In the class layout only the tick decides; a class left in the list without it gives no
// discount.
bool DiscountChoice::none() const { return optionLayout ? option == Option::None : !typeA; }

bool DiscountChoice::scPwd() const {
    if (none()) return false;
    if (!optionLayout) return seniorCode(classText);
    return option == Option::SeniorCitizen || (option == Option::Others && seniorCode(othersText));
}

double Round2(double amount, bool regularVat) { return roundHalfEven(amount, regularVat ? 5 : 2); }

QString FormatNumber2(double amount, bool regularVat) {
    return regularVat ? plainNumber(amount) : twoDecimalText(amount);
}

double ComputeAssessmentDiscount(const DiscountChoice& choice, double base, Currency costTotal) {
    const double rate = percentOf(choice.classText.isEmpty() ? choice.rateText : choice.percentText);
    if (choice.none()) return 0;
    // The discount is what brings the line down to cost: a base of 100 and a cost of 80 give 20. A
    // cost at or above the base gives 0, so the price is never raised. This stands before the rate
    // test because a type charged at cost shows no number as its rate.
    if (choice.chargeAtCost) return costTotal.toDouble() < base ? base - costTotal.toDouble() : 0;
    if (rate == 0) return 0;
    const double applied = choice.optionLayout ? rate : percentOf(choice.percentText);
    return applied / 100 * base;
}

bool isSaleLine(const EntryLine& line) { return !line.itemCode.isEmpty(); }

bool ComputeAllAssessmentDiscounts(EntryLines& lines, const DiscountChoice& choice) {
    const bool scPwd = choice.scPwd();
    for (int row = 1; row < lines.Rows(); ++row)
        if (isSaleLine(lines.line(row))) lines.edit(row, [&](EntryLine& line) { computeLine(line, choice, scPwd); });
    return scPwd;
}

// VAT and discount become empty here, not 0, and the selling price returns to the full unit price.
void RemoveAssessmentDiscounts(EntryLines& lines, bool regularVat) {
    for (int row = 1; row < lines.Rows(); ++row) {
        if (!isSaleLine(lines.line(row))) continue;
        lines.edit(row, [&](EntryLine& line) {
            SaleValues& s = line.sale;
            s.amount = Round2(s.gross.value_or(0), regularVat);
            s.taxable = s.amount;
            s.vat.reset();
            s.discount.reset();
            s.sellingPrice = Currency::fromDouble(line.unitPrice.value_or(0));
        });
    }
}

// Blank amounts count as 0, and the sum is rounded once at the end, so amounts kept to five
// decimals do not add up rounding errors.
Currency GetTotalCharges(const EntryLines& lines) {
    double sum = 0;
    for (int row = 1; row < lines.Rows(); ++row) sum += lines.line(row).sale.amount.value_or(0);
    return Currency::fromDouble(roundHalfEven(sum, 2));
}

Currency GetTotalDiscount(const EntryLines& lines, const DiscountChoice& choice) {
    if (choice.optionLayout && choice.option == Option::None) return {};
    double sum = 0;
    for (int row = 1; row < lines.Rows(); ++row) sum += lines.line(row).sale.discount.value_or(0);
    return Currency::fromDouble(roundHalfEven(sum, 2));
}

}  // namespace tablora
