#include "cash/replacement/ReplacementLines.h"
#include "platform/Numbers.h"

#include <cmath>

namespace tablora {

namespace {
// Fractions are compared in millionths, so 10.3 - 10 is taken as 0.3.
double fractionOf(double price, double whole) { return std::round((price - whole) * 1e6) / 1e6; }

void numberLines(EntryLines& lines) {
    for (int row = 1; row < lines.Rows(); ++row) {
        const QString number = u' ' + QString::number(row);
        if (lines.line(row).number != number) lines.edit(row, [&](EntryLine& l) { l.number = number; });
    }
}
}  // namespace

const EntryColumns& replacementColumns() {
    using F = EntryField;
    static const EntryColumns columns{{"# ", 400, F::Number},
                                      {"Code ", 1035, F::Code},
                                      {"Product Description ", 3375, F::Description},
                                      {"Unit Price ", 1270, F::SalePrice},
                                      {"Quantity ", 1270, F::Issued},
                                      {"Stock ", 1270, F::Stock},
                                      {"Amount ", 1270, F::Amount},
                                      {"Remarks ", 0, F::None},
                                      {"OldUnitPrice ", 0, F::ActualPrice},
                                      {"OldAmount ", 0, F::None},
                                      {"IP Price", 0, F::None},
                                      {"", 0, F::None},
                                      {"", 0, F::SellPriceIn},
                                      {"", 0, F::SellPriceOut},
                                      {"", 0, F::InPatientAmount},
                                      {"", 0, F::OutPatientAmount}};
    return columns;
}

double RoundPrice(double price, double step) {
    const double whole = std::floor(price);
    const double fraction = fractionOf(price, whole);
    if (fraction == 0) return price;
    double up = step;
    while (up < fraction) up += step;
    return whole + up;
}

void priceReplacementLine(EntryLine& line, double quantity) {
    const double amount = numericValue(
        formatNumber(line.unitPrice.value_or(0) * quantity, QStringLiteral("#########0.00")));
    line.issued = quantity;
    line.amount = Currency::fromDouble(RoundPrice(amount, 0.25));
    line.sale.plainAmounts = true;
    line.inPatientAmount = Currency::fromDouble(roundProductHalfAway(line.sellPriceIn.value_or(0), quantity, 2));
    line.outPatientAmount = Currency::fromDouble(roundProductHalfAway(line.sellPriceOut.value_or(0), quantity, 2));
}

namespace replacement {

bool CanSaveRow(const EntryLine& line) {
    return !line.isBlank() && line.issuedQuantity() > 0 && !line.itemCode.trimmed().isEmpty();
}

int BlankRows(const EntryLines& lines) {
    int blank = 0;
    for (int row = 1; row < lines.Rows(); ++row) blank += lines.line(row).isBlank() ? 1 : 0;
    return blank;
}

bool canSave(const EntryLines& lines) {
    for (int row = 1; row < lines.Rows(); ++row)
        if (replacement::CanSaveRow(lines.line(row))) return true;
    return false;
}

QString NoSaveRows(const EntryLines& lines) {
    QStringList rows;
    for (int row = 1; row < lines.Rows(); ++row)
        if (!lines.line(row).isBlank() && !replacement::CanSaveRow(lines.line(row)))
            rows << u' ' + QString::number(row);
    return rows.join(QStringLiteral(", "));
}

QString TotalCharges(const EntryLines& lines) {
    return formatNumber(lines.total().toDouble(), QStringLiteral("##,###,##0.00"));
}

}  // namespace replacement

void clearReplacementLines(EntryLines& lines) {
    QVector<EntryLine> blank(kReplacementLines);
    for (int i = 0; i < blank.size(); ++i) blank[i].number = u' ' + QString::number(i + 1);
    lines.setLines(blank);
}

void removeReplacementLine(EntryLines& lines, int row) {
    if (!lines.isLine(row)) return;
    lines.removeLine(row);
    lines.append(EntryLine());
    numberLines(lines);
}

}  // namespace tablora
