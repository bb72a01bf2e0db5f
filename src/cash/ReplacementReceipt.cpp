#include "cash/ReplacementReceipt.h"
#include "app/mdlMain.h"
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

bool findReceiptToReplace(const QString& orNumber, ReplacementReceipt& receipt) {
    Recordset rs = db().call(QStringLiteral("Pharma_GetProductToReplace"), {orNumber});
    if (rs.eof()) return false;
    ReplacementReceipt found;
    found.orNumber = rs.text(QStringLiteral("refnum"));
    found.payer = rs.text(QStringLiteral("PaymentFrom"));
    for (; !rs.eof(); rs.MoveNext())
        found.items.append({rs.text(QStringLiteral("Code")), rs.value(QStringLiteral("Quantity")).toDouble(),
                            rs.value(QStringLiteral("Amount")).toDouble(), rs.text(QStringLiteral("DoctorID")),
                            rs.text(QStringLiteral("HospNum")), rs.text(QStringLiteral("IDNum"))});
    rs.MoveFirst();
    found.rows = rs;
    receipt = found;
    return true;
}

}  // namespace tablora
