/*
 * Turns one line's stored values into the text and pictures of its grid cells, judges whether the
 * line may be saved, and works out its discounted amount. The values stay as numbers and flags;
 * text and picture build what a cell shows on each call, and a mark covers some values without
 * erasing them. The save checks build on isBlank and isWithdrawn, so a change to either shifts
 * isComplete, canSave and missingForSave together. The discount functions keep amount, oldAmount
 * and discounted in step: while the flag is on, oldAmount holds the undiscounted amount.
 */
#include "shared/entry/EntryLine.h"
#include "platform/Numbers.h"

#include <cmath>

namespace tablora {

namespace {
const QString kWithdrawn = QStringLiteral("XXX");

// An absent value gives empty text, so a quantity not entered stays apart from one entered as
// zero.
QString quantityText(const std::optional<double>& q) { return q ? plainNumber(*q) : QString(); }
QString moneyText(const std::optional<double>& m, bool plain = false) {
    if (!m) return {};
    return plain ? plainNumber(*m) : twoDecimalText(*m);
}
// Wraps the Currency in an optional double so that the call goes to the overload above, which
// decides on emptiness and decimals for both types.
QString moneyText(const std::optional<Currency>& m, bool plain = false) {
    return moneyText(m ? std::optional<double>(m->toDouble()) : std::nullopt, plain);
}

QString markText(LineMark mark) {
    switch (mark) {
    case LineMark::Cancelled: return QStringLiteral("CANCELLED");
    case LineMark::Delayed: return QStringLiteral("DELAYED");
    case LineMark::ByPassed: return QStringLiteral("BYPASSED");
    case LineMark::Discontinued: return QStringLiteral("DISCONTINUED");
    case LineMark::IssuedToday: return kWithdrawn;
    case LineMark::None: break;
    }
    return {};
}

// Two marks have wording of their own here; cancelled, delayed and by-passed lines show the same
// word in the remarks as in the dosage.
QString markRemarks(LineMark mark) {
    if (mark == LineMark::Discontinued) return QStringLiteral("--Discontinued--");
    if (mark == LineMark::IssuedToday) return QStringLiteral("--Issued--");
    return markText(mark);
}

// The quantities and amount of a withdrawn line.
QString markValue(LineMark mark) { return mark == LineMark::Discontinued ? QStringLiteral("!!!") : kWithdrawn; }
}  // namespace

// Text that is only spaces counts as empty in the trimmed fields, but a number counts as soon as
// it is present: issued = 0 makes the line not blank. A mark alone does so too, so a cancelled
// line without values is not blank. Fields such as number, chargeSlip and locationId are left out,
// so a line holding only those is still blank. A new field that should count as user input has to
// be added to one of these lists.
bool EntryLine::isBlank() const {
    const bool noText = itemCode.trimmed().isEmpty() && genericName.trimmed().isEmpty() &&
                        description.trimmed().isEmpty() && brandName.trimmed().isEmpty() && supplier.isEmpty() &&
                        pnf.isEmpty() && uom.trimmed().isEmpty() && dosage.trimmed().isEmpty() &&
                        remarks.trimmed().isEmpty() && requestNumber.trimmed().isEmpty() && nurse.trimmed().isEmpty() &&
                        requestDate.trimmed().isEmpty() && requestedCode.trimmed().isEmpty() &&
                        classification.trimmed().isEmpty() && overStockChoice.isEmpty() &&
                        barcode.trimmed().isEmpty() && discountType.trimmed().isEmpty();
    const bool noValue = !requested && !issued && !stock && !amount && !oldAmount && !unitPrice && !sellPriceOut &&
                         !sellPriceIn && !lastUnitPrice && !fixedCharge && !actualPrice && !listCost && !markUp &&
                         !gsisAmount && !grossAmount && !lineDiscount && !outPatientAmount && !unitCost &&
                         !unitDiscount && !markupIn && !markupOut && !rateA && !rateB && !outPatientPrice &&
                         !returnedBefore && !discountRate && !unitVat && !unitPaid && !inPatientAmount;
    return noText && noValue && !discounted && !generic && !posted && mark == LineMark::None &&
           barcodeCheck == BarcodeCheck::NotAsked;
}

// A withdrawn line is not complete; canSave lets it through separately. A missing quantity or
// amount reads as zero through issuedQuantity and amountValue, so it fails the same test as a zero
// or negative one.
bool EntryLine::isComplete(bool checkBarcode) const {
    if (isBlank() || generic) return false;
    if (isWithdrawn()) return false;
    if (issuedQuantity() <= 0 || amountValue() <= Currency()) return false;
    if (dosage.trimmed().isEmpty() || itemCode.trimmed().isEmpty()) return false;
    return !checkBarcode || barcodeCheck == BarcodeCheck::Verified;
}

bool EntryLine::canSave(bool checkBarcode) const {
    // A single blank line is refused here. A window with nothing but blank lines passes because
    // EntryLines::canSave tests for that before it asks the lines.
    if (isBlank()) return false;
    return isWithdrawn() || isComplete(checkBarcode);
}

// Asks the same conditions as isComplete one by one and names the first that fails, so a rule
// added there needs its text here. A line with neither item nor dosage reports "an item" first.
// Blank and withdrawn lines give empty text, so an empty result alone does not mean that canSave
// accepts the line.
QString EntryLine::missingForSave(bool checkBarcode) const {
    if (isBlank() || isWithdrawn()) return {};
    if (generic) return QStringLiteral("a product chosen for its generic name");
    if (itemCode.trimmed().isEmpty()) return QStringLiteral("an item");
    if (dosage.trimmed().isEmpty()) return QStringLiteral("a dosage");
    if (issuedQuantity() <= 0) return QStringLiteral("a quantity");
    if (amountValue() <= Currency()) return QStringLiteral("an amount");
    if (checkBarcode && barcodeCheck != BarcodeCheck::Verified) return QStringLiteral("its barcode checked");
    return {};
}

// Tests whether amount and unit price are present, not how large they are: a price of zero still
// counts as priced.
bool EntryLine::isPriced() const { return !isWithdrawn() && !generic && amount && unitPrice; }

// On a withdrawn line the mark replaces dosage, quantities, amount and remarks. A discontinued
// line with 10 issued shows "DISCONTINUED" as dosage, "!!!" as issued and "--Discontinued--" as
// remarks, while issued itself still holds 10. Code that needs the value must read the field, not
// this text.
QString EntryLine::text(EntryField field) const {
    const bool withdrawn = isWithdrawn();
    // A missing price falls through to quantityText and gives empty text, whichever way
    // priceInCents is set.
    const auto priceText = [this](const std::optional<double>& price) {
        return priceInCents && price ? twoDecimalText(*price) : quantityText(price);
    };
    switch (field) {
    case EntryField::None: return {};
    case EntryField::Number: return number;
    case EntryField::Code: return itemCode;
    case EntryField::GenericName: return genericName;
    case EntryField::Description: return description;
    case EntryField::BrandName: return brandName;
    case EntryField::Supplier: return supplier;
    case EntryField::PNF: return pnf;
    case EntryField::UOM: return uom;
    case EntryField::Dosage: return withdrawn ? markText(mark) : dosage;
    case EntryField::Requested: return withdrawn ? markValue(mark) : quantityText(requested);
    case EntryField::Issued: return withdrawn ? markValue(mark) : quantityText(issued);
    // The mark is tested before generic, so a withdrawn generic line shows its mark and not "n/a".
    case EntryField::Stock: return withdrawn ? markValue(mark) : generic ? QStringLiteral("n/a") : quantityText(stock);
    case EntryField::Amount: return withdrawn ? markValue(mark) : moneyText(amount, sale.plainAmounts);
    case EntryField::Remarks: return withdrawn ? markRemarks(mark) : remarks;
    case EntryField::UnitPrice:
        // Of the marks, only IssuedToday hides the unit price; a cancelled or delayed line still
        // shows its own.
        return mark == LineMark::IssuedToday ? kWithdrawn : generic ? QStringLiteral("n/a") : priceText(unitPrice);
    case EntryField::RequestNumber: return requestNumber;
    // This column has no text because its state is drawn by picture().
    case EntryField::SCDiscount: return {};
    case EntryField::Nurse: return nurse;
    case EntryField::RequestDate: return requestDate;
    case EntryField::DiscountMark:
        // The star takes precedence: a line with the discount on shows "*" even when it also has a
        // unit discount.
        return discounted ? QStringLiteral("*") : unitDiscount ? plainNumber(*unitDiscount) : QString();
    case EntryField::OldAmount: return moneyText(oldAmount);
    case EntryField::RequestedCode: return requestedCode;
    case EntryField::GenericMark: return generic ? QStringLiteral("*") : QString();
    case EntryField::SellPriceOut: return quantityText(sellPriceOut);
    case EntryField::SellPriceIn: return quantityText(sellPriceIn);
    case EntryField::LastUnitPrice: return priceText(lastUnitPrice);
    case EntryField::OverStockChoice: return overStockChoice;
    case EntryField::FixedCharge: return quantityText(fixedCharge);
    case EntryField::ActualPrice: return quantityText(actualPrice);
    case EntryField::Posted: return posted ? QStringLiteral("P") : QString();
    case EntryField::BarCode: return barcode;
    case EntryField::BarcodeVerified:
        // Empty text means the barcode was not asked for, which differs from "0", asked and still
        // open.
        return barcodeCheck == BarcodeCheck::Verified ? QStringLiteral("1")
               : barcodeCheck == BarcodeCheck::Open   ? QStringLiteral("0")
                                                      : QString();
    case EntryField::Gross: return moneyText(sale.gross, sale.plainAmounts);
    case EntryField::VAT: return moneyText(sale.vat, sale.plainAmounts);
    case EntryField::Taxable: return moneyText(sale.taxable, sale.plainAmounts);
    case EntryField::Discount: return moneyText(sale.discount, sale.plainAmounts);
    // atCost is a plain Currency and cannot be absent, so a missing item code decides that the
    // cell stays empty instead of showing a zero cost.
    case EntryField::AtCost: return itemCode.isEmpty() ? QString() : sale.atCost.toString();
    case EntryField::ChargeSlip: return chargeSlip;
    case EntryField::ListCost: return quantityText(listCost);
    case EntryField::MarkUp: return quantityText(markUp);
    case EntryField::GSISAmount: return quantityText(gsisAmount);
    case EntryField::GrossAmount: return moneyText(grossAmount);
    case EntryField::LineDiscount: return moneyText(lineDiscount);
    case EntryField::MarkupIn: return quantityText(markupIn);
    case EntryField::MarkupOut: return quantityText(markupOut);
    case EntryField::RateA: return quantityText(rateA);
    case EntryField::RateB: return quantityText(rateB);
    case EntryField::OutPatientPrice: return outPatientPrice ? twoDecimalText(*outPatientPrice) : QString();
    case EntryField::OutPatientAmount: return moneyText(outPatientAmount);
    case EntryField::MDRP: return itemCode.isEmpty() ? QString() : mdrp ? QStringLiteral("1") : QStringLiteral("0");
    // Shows the same unitPrice as the UnitPrice column, but with two decimals whatever
    // priceInCents says, and empty instead of "n/a" for a generic line.
    case EntryField::SalePrice: return generic || !unitPrice ? QString() : twoDecimalText(*unitPrice);
    case EntryField::Classification: return classification;
    case EntryField::ReturnedBefore: return quantityText(returnedBefore);
    case EntryField::DiscountType: return discountType;
    case EntryField::VatExempt: return sale.vatExempt ? QStringLiteral("Y") : QString();
    case EntryField::DiscountRate: return quantityText(discountRate);
    case EntryField::UnitDiscount: return quantityText(unitDiscount);
    case EntryField::UnitVAT: return quantityText(unitVat);
    case EntryField::InPatientAmount: return moneyText(inPatientAmount);
    case EntryField::SaleAmount: return moneyText(sale.amount, sale.plainAmounts);
    }
    // Reached only by a value that has no case above, so a field added to EntryField without a
    // case shows an empty cell.
    return {};
}

// Only two fields carry pictures. A withdrawn line is greyed before the discount flag is looked
// at, so its cell does not tell whether the discount is on.
CellPicture EntryLine::picture(EntryField field) const {
    if (field == EntryField::Number) return numberPicture;
    if (field != EntryField::SCDiscount || itemCode.isEmpty()) return CellPicture::None;
    if (isWithdrawn()) return CellPicture::Greyed;
    return discounted ? CellPicture::DiscountOn : CellPicture::DiscountOff;
}

namespace {
Currency discountedWhole(Currency base, double percent) {
    const double value = base.toDouble();
    return Currency::fromDouble(roundHalfAway(value - value * percent / 100, 2));
}
}  // namespace

// Rounds running totals instead of each part, so the parts add up to the discounted whole. Two
// parts of 1.03 at 20 percent: the first gives 0.82 (from 0.824); the second takes 2.06 discounted
// to 1.65, less 0.82, and gives 0.83. Rounded separately they would come to 1.64 instead of 1.65.
Currency discountedAmount(Currency base, double percent, Currency before) {
    return discountedWhole(before + base, percent) - discountedWhole(before, percent);
}

void switchDiscount(EntryLine& line, double percent) {
    if (!line.discounted) {
        // The amount has to be saved before the next line overwrites it. An absent amount is saved
        // as absent too: it reads as zero while the discount is on and is empty again once it is
        // switched off.
        line.oldAmount = line.amount;
        line.amount = discountedAmount(line.amountValue(), percent, line.servedBeforeAmount);
    } else {
        // Restores the saved amount instead of reversing the percentage, which rounding would make
        // inexact; percent is not used on this path.
        line.amount = line.oldAmount;
    }
    line.discounted = !line.discounted;
}

void putAmount(EntryLine& line, Currency amount, double percent) {
    // With nothing served before, a new amount of 200 at 20 percent puts 200 in oldAmount and 160
    // in amount. A percent of 0 or less, or of 100 or more, leaves this branch: the flag goes off
    // and the amount is stored whole.
    if (line.discounted && percent > 0 && percent < 100) {
        line.oldAmount = amount;
        line.amount = discountedAmount(amount, percent, line.servedBeforeAmount);
        return;
    }
    line.discounted = false;
    line.amount = amount;
}

// Absent values pass. The size is compared without its sign, so a large negative amount fails like
// a positive one, and a NaN fails because its comparison is false.
bool amountsInRange(const EntryLine& line) {
    const auto fits = [](double value) { return std::abs(value) <= kMaxAmount; };
    const auto fitsCurrency = [&](const std::optional<Currency>& value) { return !value || fits(value->toDouble()); };
    const auto fitsDouble = [&](const std::optional<double>& value) { return !value || fits(*value); };
    const SaleValues& sale = line.sale;
    return fitsCurrency(line.amount) && fitsCurrency(line.oldAmount) && fitsCurrency(line.grossAmount) &&
           fitsCurrency(line.outPatientAmount) && fitsCurrency(line.inPatientAmount) && fitsDouble(sale.gross) &&
           fitsDouble(sale.taxable) && fitsDouble(sale.amount) && fits(sale.inPatientAmount.toDouble()) &&
           fits(sale.outPatientAmount.toDouble());
}

}  // namespace tablora
