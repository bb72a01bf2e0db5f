#include "cash/sales/CashSaleDiscounts.h"
#include "platform/Numbers.h"
#include "shared/clsDrugInfo.h"
#include "shared/entry/EntryLines.h"

#include <QStringList>

namespace tablora {

namespace {
Currency centsAwayFromZero(double value) { return Currency::fromDouble(roundHalfAway(value, 2)); }

double grossOf(const EntryLine& line) { return line.sale.gross.value_or(0); }

// The discount is rounded once; the net is what is left of the gross, so the two add up to it.
void applyTo(EntryLine& line, const SaleDiscount& discount) {
    const double gross = grossOf(line);
    const Currency cut = centsAwayFromZero(ComputeSaleDiscount(gross, discount));
    line.amount = Currency::fromDouble(gross) - cut;
    line.sale.discount = cut.toDouble();
    line.discounted = true;
}

void clearDiscount(EntryLine& line) {
    line.amount = Currency::fromDouble(grossOf(line));
    line.sale.discount.reset();
    line.discounted = false;
}

void describe(EntryLine& line, const QString& code, const clsDrugInfo& drug) {
    line.itemCode = code;
    line.description = drug.DrugName + QLatin1Char(' ') + drug.Description;
    line.stock = drug.StockOnHand;
    line.sellPriceIn = drug.SellingPriceIn;
    line.sellPriceOut = drug.SellingPriceOut;
    line.sale.atCost = Currency::fromDouble(drug.UnitCost);
    line.sale.seniorDiscountable = drug.Discounted;
}

void forEachLine(EntryLines& lines, const std::function<void(EntryLine&)>& change) {
    for (int r = 1; r < lines.Rows(); ++r) lines.edit(r, change);
}
}  // namespace

QString receiptRemark(const std::optional<SaleDiscount>& applied) {
    if (!applied) return {};
    const auto percent = [](int rate) { return QString::number(rate) + u'%'; };
    if (applied->typeA)
        return applied->rateA ? QStringLiteral("Discount Type A (") + percent(applied->rateA) + u')' : QString();
    if (!applied->rateB1 && !applied->rateB2) return {};
    QStringList rates{percent(applied->rateB1)};
    if (applied->rateB2) rates << percent(applied->rateB2);
    return QStringLiteral("Discount Type B (") + rates.join(QStringLiteral(" + ")) + u')';
}

int discountRate(const QString& text) {
    return static_cast<int>(roundHalfEven(leadingNumber(QString(text).remove(QLatin1Char('%'))), 0));
}

double ComputeSaleDiscount(double amount, const SaleDiscount& discount) {
    if (discount.typeA) return discount.rateA / 100.0 * amount;
    const double first = discount.rateB1 / 100.0 * amount;
    return first + (amount - first) * discount.rateB2 / 100.0;
}

void ComputeAllSaleDiscounts(EntryLines& lines, const SaleDiscount& discount) {
    forEachLine(lines, [&](EntryLine& line) {
        if (grossOf(line) > 0) applyTo(line, discount);
    });
}

void RemoveSaleDiscounts(EntryLines& lines) {
    forEachLine(lines, [](EntryLine& line) {
        if (line.sale.discount.value_or(0) > 0) clearDiscount(line);
    });
}

void priceLine(EntryLine& line, double quantity, const std::optional<SaleDiscount>& applied) {
    const double price = line.sellPriceOut.value_or(0);
    line.issued = quantity;
    line.unitPrice = price;
    line.sale.gross = centsAwayFromZero(quantity * price).toDouble();
    if (line.discounted && applied && grossOf(line) > 0)
        applyTo(line, *applied);
    else
        clearDiscount(line);
}

void takeItem(EntryLine& line, const QString& code, const clsDrugInfo& drug,
              const std::optional<SaleDiscount>& applied) {
    describe(line, code, drug);
    line.classification = drug.Classification;
    line.generic = false;
    priceLine(line, line.issuedQuantity(), applied);
}

void substituteItem(EntryLine& line, const QString& code, const clsDrugInfo& drug) { describe(line, code, drug); }

void OtherDiscountItems(EntryLines& lines, const std::optional<SaleDiscount>& applied) {
    forEachLine(lines, [&](EntryLine& line) {
        if (!line.generic && !line.isBlank()) priceLine(line, line.issuedQuantity(), applied);
    });
}

Currency totalCharges(const EntryLines& lines) { return lines.total(); }

Currency totalDiscount(const EntryLines& lines) {
    Currency total;
    for (int r = 1; r < lines.Rows(); ++r) total += Currency::fromDouble(lines.line(r).sale.discount.value_or(0));
    return total;
}

}  // namespace tablora
