#include "cash/CreditAdviceLines.h"
#include "platform/Numbers.h"

#include <QStringList>

#include <algorithm>

namespace tablora {

void ReturnLine::pick(const ReceiptItem& picked) {
    *this = ReturnLine();
    item = picked;
}

QString ReturnLine::enterQuantity(const QString& typed) {
    double q = 0;
    if (!typed.trimmed().isEmpty() && !readQuantity(typed, &q)) return QStringLiteral("Quantity is invalid.");
    if (HasFraction(typed.trimmed())) return QStringLiteral("Invalid quantity because of the decimal.");
    const double returnable = item.quantity - item.returned;
    if (q > returnable)
        return QStringLiteral("Qty returned should be less than or equal to ") + plainNumber(returnable);
    if (q <= 0) return QStringLiteral("Quantity is invalid.");
    quantity = int(q);
    const double sold = item.quantity > 0 ? item.quantity : 1;
    amount = roundHalfEven(q * item.unitPrice, 2);
    discount = roundHalfEven(q * item.discountAmount / sold, 2);
    vat = roundHalfEven(q * item.vatAmount / sold, 2);
    return QString();
}

QString NoSaveRows(const QVector<ReturnLine>& lines) {
    QStringList rows;
    for (int i = 0; i < lines.size(); ++i)
        if (!lines[i].isBlank() && !lines[i].CanSaveRow()) rows << u' ' + QString::number(i + 1);
    return rows.join(QStringLiteral(", "));
}

bool canSave(const QVector<ReturnLine>& lines) {
    const bool any = std::any_of(lines.begin(), lines.end(), [](const ReturnLine& l) { return !l.isBlank(); });
    return any && NoSaveRows(lines).isEmpty();
}

QString TotalCharges(const QVector<ReturnLine>& lines) {
    double sum = 0;
    for (const ReturnLine& l : lines) sum += l.amount;
    return formatNumber(sum, QStringLiteral("###0.00"));
}

QVector<CreditAdviceLine> adviceLines(const QVector<ReturnLine>& lines) {
    QVector<CreditAdviceLine> out;
    for (int i = 0; i < lines.size(); ++i) {
        const ReturnLine& l = lines[i];
        if (l.item.itemId.isEmpty()) continue;
        CreditAdviceLine a;
        a.orNumber = l.item.orNumber;
        a.itemId = l.item.itemId;
        a.unitPrice = l.item.unitPrice;
        a.quantity = l.quantity;
        a.amount = l.amount;
        a.discountType = l.item.discountType;
        a.discountAmount = l.discount;
        a.vatAmount = l.vat;
        a.vatExempt = l.item.vatExempt;
        a.discountRate = l.item.discountRate;
        a.row = i + 1;
        out << a;
    }
    return out;
}

}  // namespace tablora
