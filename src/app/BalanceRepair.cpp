#include "app/BalanceRepair.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/Numbers.h"

namespace tablora {

namespace {

bool sameText(const QVariant& column, const QString& value) { return !column.isNull() && column.toString() == value; }

// How a line moved the on-hand, as the stock-card writer moves it: an issue lowers it, a return raises it.
double moveOf(const QString& summaryCode, double quantity) {
    if (summaryCode == QLatin1String("PH")) return -quantity;
    if (summaryCode == QLatin1String("PC")) return quantity;
    return 0;
}

void repairHeld(const QString& itemId, const QString& locationId, const QString& refNum, const QString& hospNum,
                const QString& idNum) {
    Recordset stock = db().openHeld(QStringLiteral("SELECT OnHand FROM ") + heldTable(QStringLiteral("tbInvent")) +
                                        QStringLiteral(" WHERE ItemID = ? AND LocationID = ?"),
                                    {itemId, locationId});
    if (stock.eof() || stock.value(QStringLiteral("OnHand")).isNull()) return;
    Recordset rs = db().openHeld(
        QStringLiteral("SELECT summarycode, refnum, hospnum, idnum, quantity, Balance, SequenceNumber FROM ") +
            heldTable(QStringLiteral("tbinvstockcard")) +
            QStringLiteral(" WHERE itemid = ? AND locationid = ? "
                           "AND transdate BETWEEN dateadd(day, - 30, getdate()) AND getdate() "
                           "ORDER BY transdate DESC, SequenceNumber DESC"),
        {itemId, locationId});
    double newerMoves = 0;
    for (; !rs.eof(); rs.MoveNext()) {
        if (sameText(rs.value(QStringLiteral("refnum")), refNum) &&
            sameText(rs.value(QStringLiteral("hospnum")), hospNum) &&
            sameText(rs.value(QStringLiteral("idnum")), idNum))
            break;
        newerMoves += moveOf(rs.text(QStringLiteral("summarycode")), rs.value(QStringLiteral("quantity")).toDouble());
    }
    if (rs.eof()) return;
    const QString summaryCode = rs.text(QStringLiteral("summarycode"));
    if (moveOf(summaryCode, 1) == 0) return;
    const double expected = roundHalfAway(stock.value(QStringLiteral("OnHand")).toDouble() - newerMoves,
                                          kQuantityDecimals);
    if (expected == rs.value(QStringLiteral("Balance")).toDouble()) return;
    SetStockCardBalance(expected, itemId, locationId, refNum, hospNum, idNum, summaryCode,
                        rs.value(QStringLiteral("SequenceNumber")).toInt());
}

}  // namespace

void RepairStockCardBalance(const QString& itemId, const QString& locationId, const QString& refNum,
                            const QString& hospNum, const QString& idNum) {
    UnitOfWork work(db());
    repairHeld(itemId, locationId, refNum, hospNum, idNum);
    work.commit();
}

void SetStockCardBalance(double balance, const QString& itemId, const QString& locationId, const QString& refNum,
                         const QString& hospNum, const QString& idNum, const QString& summaryCode,
                         qint32 sequenceNumber) {
    db().execute(QStringLiteral("update tbinvstockcard set balance = ? where itemid = ? and refnum = ? and hospnum = ? "
                                "and idnum = ? and summarycode = ? and locationid = ? and SequenceNumber = ?"),
                 {balance, itemId, refNum, hospNum, idNum, summaryCode, locationId, sequenceNumber});
}

}  // namespace tablora
