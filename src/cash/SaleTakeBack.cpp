#include "cash/SaleTakeBack.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/Numbers.h"

namespace tablora {

namespace {
struct TakeBackKind {
    const char* summaryCode;
    double sign;
    qint16 postOrReturn;
    const char* itemType;  // none for a replacement's return
};

TakeBackKind kindOf(TakeBack how) {
    switch (how) {
    case TakeBack::Cancellation: return {"PH", -1, 1, "D"};
    case TakeBack::Replacement: break;
    }
    return {"PC", 1, 0, nullptr};
}
}  // namespace

QHash<QString, SaleMarks> saleMarks(const QString& refNum) {
    QHash<QString, SaleMarks> marks;
    // Held inside a save, as the take-back's lines are written beside them.
    for (Recordset rs = db().openHeld(
             QStringLiteral("SELECT ItemID, Remark, DiscountRevenueID, ISNULL(Senior, 0) AS Senior FROM ") +
                 heldTable(QStringLiteral("tbInvStockCard")) + QStringLiteral(" WHERE RefNum = ") + textKey() +
                 QStringLiteral(" AND SummaryCode = 'PH' AND Quantity > 0 ORDER BY StockCardID"),
             {refNum.trimmed()});
         !rs.eof(); rs.MoveNext()) {
        const QString item = rs.text(QStringLiteral("ItemID")).trimmed();
        if (!marks.contains(item))
            marks.insert(item, {rs.text(QStringLiteral("Remark")), rs.text(QStringLiteral("DiscountRevenueID")),
                                toBool(rs.value(QStringLiteral("Senior")))});
    }
    return marks;
}

void carrySaleMarks(StockCardLine& line, const SaleMarks& marks) {
    line.remark = marks.discountMark;
    line.discountRevenueId = marks.discountType;
    line.senior = marks.senior;
}

double paidFor(double amount, double discount, double vat, bool amountIsGross) {
    return amountIsGross ? roundHalfAway(amount - discount - vat, 2) : amount;
}

double takenBackPart(double perUnit, double before, double quantity) {
    const double upToNow = roundHalfAway(perUnit * (before + quantity), 2);
    return roundHalfAway(upToNow - roundHalfAway(perUnit * before, 2), 2);
}

StockCardLine counterLine() {
    StockCardLine line;
    line.locationId = QStringLiteral("20");
    line.roomId = QStringLiteral("OPD");
    line.inOut = QStringLiteral("O");
    line.shift = gShift;
    return line;
}

StockCardLine takeBackLine(TakeBack how, const SoldCharge& sold) {
    const TakeBackKind kind = kindOf(how);
    StockCardLine line = counterLine();
    line.summaryCode = QLatin1String(kind.summaryCode);
    line.revenueId = QStringLiteral("PH");
    line.itemId = sold.item;
    line.quantity = line.quantityRec = kind.sign * sold.quantity;
    line.amount = kind.sign * sold.amount;
    line.discount = kind.sign * sold.discount;
    line.netAmount = kind.sign * sold.netAmount;
    line.vatAmount = kind.sign * sold.vat;
    carrySaleMarks(line, sold.marks);
    line.postOrReturn = kind.postOrReturn;
    if (kind.itemType) line.itemType = QLatin1String(kind.itemType);
    return line;
}

}  // namespace tablora
