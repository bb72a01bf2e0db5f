#include "cash/creditadvice/CreditAdviceLines.h"
#include "cash/SaleTakeBack.h"
#include "platform/Numbers.h"

#include <QStringList>

namespace tablora {

namespace {
Currency cents(double value) { return Currency::fromDouble(roundHalfEven(value, 2)); }
}  // namespace

EntryColumns creditAdviceColumns() {
    using F = EntryField;
    return {{"OR Number ", 1500, F::ChargeSlip},
            {"Code ", 800, F::Code},
            {"Product Description ", 3000, F::Description},
            {"Qty. Issued ", 1100, F::Requested},
            {"Quantity ", 1000, F::Issued},
            {"Unit Price ", 1500, F::UnitPrice},
            {"Stock ", 1000, F::Stock},
            {"Amount", 1500, F::Amount},
            {"", 0, F::ReturnedBefore},
            {"", 0, F::DiscountType},
            {"", 0, F::Discount},
            {"", 0, F::VAT},
            {"", 0, F::VatExempt},
            {"", 0, F::DiscountRate},
            {"", 0, F::UnitDiscount},
            {"", 0, F::UnitVAT}};
}

EntryLine receiptLine(const QString& orNumber, const QString& itemId, double sold, double paid, double discount,
                      double vat) {
    EntryLine line;
    line.chargeSlip = orNumber;
    line.itemCode = itemId;
    line.requested = sold;
    const double units = sold > 0 ? sold : 1;
    line.unitPaid = paid / units;
    line.unitDiscount = discount / units;
    line.unitVat = vat / units;
    return line;
}

bool CanSaveRow(const EntryLine& line) {
    return !line.isBlank() && line.issuedQuantity() > 0 && !line.itemCode.trimmed().isEmpty() &&
           !line.chargeSlip.trimmed().isEmpty();
}

QString NoSaveRows(const EntryLines& lines) {
    QStringList rows;
    for (int row = 1; row < lines.Rows(); ++row)
        if (!lines.line(row).isBlank() && !CanSaveRow(lines.line(row))) rows << u' ' + QString::number(row);
    return rows.join(QStringLiteral(", "));
}

bool canSave(const EntryLines& lines) {
    for (int row = 1; row < lines.Rows(); ++row)
        if (CanSaveRow(lines.line(row))) return true;
    return false;
}

int adviceLineOf(const EntryLines& lines, const EntryLine& taken, int exceptRow) {
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (row != exceptRow && l.chargeSlip == taken.chargeSlip.trimmed() && l.itemCode == taken.itemCode.trimmed() &&
            l.sourceRow == taken.sourceRow)
            return row;
    }
    return 0;
}

QString enterReturnedQuantity(EntryLine& line, const QString& typed) {
    double q = 0;
    if (!typed.trimmed().isEmpty() && !readQuantity(typed, &q)) return QStringLiteral("Quantity is invalid.");
    const double sold = line.requested.value_or(0);
    if (HasFraction(typed.trimmed()) && !HasFraction(plainNumber(sold)))
        return QStringLiteral("Invalid quantity because of the decimal.");
    const double returnable = roundHalfAway(sold - line.returnedBefore.value_or(0), 4);
    if (q > returnable)
        return QStringLiteral("Qty returned should be less than or equal to ") + plainNumber(returnable);
    if (q <= 0) return QStringLiteral("Quantity is invalid.");
    const double before = line.returnedBefore.value_or(0);
    const auto part = [&](const std::optional<double>& perUnit) {
        return takenBackPart(perUnit.value_or(0), before, q);
    };
    line.issued = q;
    line.sale.discount = part(line.unitDiscount);
    line.sale.vat = part(line.unitVat);
    line.amount = cents(part(line.unitPaid) + *line.sale.discount);
    return QString();
}

QString refundText(const EntryLines& lines) {
    Currency refund;
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        refund += l.amountValue() - cents(l.sale.discount.value_or(0));
    }
    return formatNumber(refund.toDouble(), QStringLiteral("###0.00"));
}

QVector<CreditAdviceLine> adviceLines(const EntryLines& lines) {
    QVector<CreditAdviceLine> out;
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (l.itemCode.isEmpty()) continue;
        CreditAdviceLine a;
        a.orNumber = l.chargeSlip;
        a.itemId = l.itemCode;
        a.unitPrice = l.unitPrice.value_or(0);
        a.quantity = l.issuedQuantity();
        a.returnedBefore = l.returnedBefore.value_or(0);
        a.amount = l.amountValue().toDouble();
        a.discountType = l.discountType;
        a.discountAmount = l.sale.discount.value_or(0);
        a.vatAmount = l.sale.vat.value_or(0);
        a.vatExempt = l.sale.vatExempt;
        a.discountRate = l.discountRate.value_or(0);
        a.receiptRow = l.sourceRow;
        out << a;
    }
    return out;
}

}  // namespace tablora
