#include "cash/replacement/ReplacementReceipt.h"
#include "app/mdlMain.h"
#include "cash/creditadvice/CreditAdvice.h"
#include "database/Database.h"
#include "platform/Numbers.h"

namespace tablora {

Currency ReplacementReceipt::total() const {
    Currency sum;
    for (const ReplacedItem& item : items) sum += Currency::fromDouble(item.amount);
    return sum;
}

QString ReplacementReceipt::totalText() const {
    return formatNumber(total().toDouble(), QStringLiteral("#########.00"));
}

ReceiptLookup findReceiptToReplace(const QString& orNumber, ReplacementReceipt& receipt) {
    Recordset rs = db().call(QStringLiteral("Pharma_GetProductToReplace"), {orNumber});
    if (rs.eof()) return ReceiptLookup::NotFound;
    ReplacementReceipt found;
    found.orNumber = rs.text(QStringLiteral("refnum"));
    found.payer = rs.text(QStringLiteral("PaymentFrom"));
    const int quantityField = rs.fieldIndex(QStringLiteral("Quantity")),
              amountField = rs.fieldIndex(QStringLiteral("Amount")),
              discountField = rs.fieldIndex(QStringLiteral("Discount"));
    QVector<QVariantList> listed;
    for (; !rs.eof(); rs.MoveNext()) {
        ReplacedItem item;
        item.code = rs.text(QStringLiteral("Code"));
        item.sold = item.quantity = rs.value(quantityField).toDouble();
        item.amount = rs.value(amountField).toDouble();
        item.doctorId = rs.text(QStringLiteral("DoctorID"));
        item.hospNum = rs.text(QStringLiteral("HospNum"));
        item.idNum = rs.text(QStringLiteral("IDNum"));
        double discount = rs.value(discountField).toDouble();
        const double taken = CheckReturnedQty(found.orNumber, item.code);
        if (taken > 0) {
            item.quantity = item.sold - taken;
            if (item.quantity <= 0) continue;
            item.amount = roundHalfAway(item.amount * item.quantity / item.sold, 2);
            discount = roundHalfAway(discount * item.quantity / item.sold, 2);
        }
        found.items.append(item);
        QVariantList row = rs.rows()[rs.position()];
        row[quantityField] = item.quantity;
        row[amountField] = item.amount;
        row[discountField] = discount;
        listed << row;
    }
    if (found.items.isEmpty()) return ReceiptLookup::TakenBack;
    found.rows = Recordset(rs.fieldNames(), listed);
    receipt = found;
    return ReceiptLookup::Found;
}

}  // namespace tablora
