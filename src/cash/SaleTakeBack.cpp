#include "cash/SaleTakeBack.h"
#include "app/mdlMain.h"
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
    line.remark = sold.discountMark;
    line.discountRevenueId = sold.discountType;
    line.senior = sold.senior;
    line.postOrReturn = kind.postOrReturn;
    if (kind.itemType) line.itemType = QLatin1String(kind.itemType);
    return line;
}

}  // namespace tablora
