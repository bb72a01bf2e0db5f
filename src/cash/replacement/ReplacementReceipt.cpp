#include "cash/replacement/ReplacementReceipt.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "cash/ReceiptLeft.h"
#include "database/Database.h"
#include "platform/Numbers.h"

namespace tablora {

Currency ReplacementReceipt::total() const {
    Currency sum;
    for (const ReplacedItem& item : items) sum += Currency::fromDouble(item.net);
    return sum;
}

QString ReplacementReceipt::totalText() const {
    return formatNumber(total().toDouble(), QStringLiteral("#########.00"));
}

SoldCharge ReplacedItem::takenBack() const {
    SoldCharge charge;
    charge.item = code;
    charge.quantity = quantity;
    charge.amount = roundHalfAway(net + discount + vat, 2);
    charge.discount = discount;
    charge.netAmount = net;
    charge.vat = vat;
    charge.marks = marks;
    return charge;
}

QString receiptTakenBackText() {
    return QStringLiteral(
        "The items of this receipt were already replaced or refunded. They cannot be replaced again.");
}

ReceiptLookup findReceiptToReplace(const QString& orNumber, ReplacementReceipt& receipt) {
    Recordset rs = db().call(QStringLiteral("Pharma_GetProductToReplace"), {orNumber});
    if (rs.eof()) return ReceiptLookup::NotFound;
    ReplacementReceipt found;
    found.orNumber = rs.text(QStringLiteral("refnum"));
    found.payer = rs.text(QStringLiteral("PaymentFrom"));
    const int quantityField = rs.fieldIndex(QStringLiteral("Quantity")),
              amountField = rs.fieldIndex(QStringLiteral("Amount")),
              discountField = rs.fieldIndex(QStringLiteral("Discount")),
              vatField = rs.fieldIndex(QStringLiteral("VatAmount"));
    // A site may store an assessment's gross as its amount; a cash slip's amount is always net.
    const bool assessedGross = AssessmentAmountIsGross();
    ReceiptLeft left(found.orNumber);
    const QHash<QString, SaleMarks> marks = saleMarks(found.orNumber);
    QVector<QVariantList> listed;
    for (; !rs.eof(); rs.MoveNext()) {
        ReplacedItem item;
        item.code = rs.text(QStringLiteral("Code"));
        item.sold = item.quantity = rs.value(quantityField).toDouble();
        const ReceiptRow* sold = left.nextOf(item.code);
        if (!sold) continue;
        item.row = sold->id;
        item.taken = sold->taken;
        item.amount = rs.value(amountField).toDouble();
        item.doctorId = rs.text(QStringLiteral("DoctorID"));
        item.hospNum = rs.text(QStringLiteral("HospNum"));
        item.idNum = rs.text(QStringLiteral("IDNum"));
        item.marks = marks.value(item.code.trimmed());
        item.discount = rs.value(discountField).toDouble();
        item.vat = rs.value(vatField).toDouble();
        const bool gross = assessedGross && rs.value(QStringLiteral("CashSlip")).toInt() == 0;
        item.net = paidFor(item.amount, item.discount, item.vat, gross);
        if (item.taken > 0) {
            item.quantity = sold->left();
            if (item.quantity <= 0) continue;
            // What is left of each figure once the refunds and replacements before took their parts.
            const auto rest = [&item](double figure) {
                return takenBackPart(figure / item.sold, item.taken, item.quantity);
            };
            item.amount = rest(item.amount);
            item.discount = rest(item.discount);
            item.vat = rest(item.vat);
            item.net = rest(item.net);
        }
        found.items.append(item);
        QVariantList row = rs.rows()[rs.position()];
        row[quantityField] = item.quantity;
        row[amountField] = item.amount;
        row[discountField] = item.discount;
        row[vatField] = item.vat;
        listed << row;
    }
    if (found.items.isEmpty()) return ReceiptLookup::TakenBack;
    found.rows = Recordset(rs.fieldNames(), listed);
    receipt = found;
    return ReceiptLookup::Found;
}

}  // namespace tablora
