#include "app/BalanceRepair.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Numbers.h"

namespace tablora {

namespace {

bool sameText(const QVariant& column, const QString& value) { return !column.isNull() && column.toString() == value; }

}  // namespace

void RepairStockCardBalance(const QString& itemId, const QString& locationId, const QString& refNum,
                            const QString& hospNum, const QString& idNum) {
    Recordset rs = db().open(
        QStringLiteral("SELECT summarycode, refnum, hospnum, idnum, quantity, Balance, SequenceNumber "
                       "FROM tbinvstockcard WHERE itemid = ? AND locationid = ? "
                       "AND transdate BETWEEN dateadd(day, - 30, getdate()) AND getdate() "
                       "ORDER BY transdate DESC, SequenceNumber DESC"),
        {itemId, locationId});
    for (; !rs.eof(); rs.MoveNext()) {
        if (sameText(rs.value(QStringLiteral("refnum")), refNum) &&
            sameText(rs.value(QStringLiteral("hospnum")), hospNum) &&
            sameText(rs.value(QStringLiteral("idnum")), idNum))
            break;
    }
    if (rs.eof()) return;
    const bool newest = rs.position() == 0;
    const QString summaryCode = rs.text(QStringLiteral("summarycode"));
    const double quantity = rs.value(QStringLiteral("quantity")).toDouble();
    const double balance = rs.value(QStringLiteral("Balance")).toDouble();
    const qint32 sequence = rs.value(QStringLiteral("SequenceNumber")).toInt();
    rs.MoveNext();
    // Without an older line there is nothing to check against.
    if (rs.eof()) return;
    const double previous = rs.value(QStringLiteral("Balance")).toDouble();

    double expected = balance;
    if (summaryCode == QLatin1String("PH"))
        expected = roundHalfAway(previous - quantity, kQuantityDecimals);
    else if (summaryCode == QLatin1String("PC"))
        expected = roundHalfAway(previous + quantity, kQuantityDecimals);
    if (expected == balance) return;

    UnitOfWork work(db());
    SetStockCardBalance(expected, itemId, locationId, refNum, hospNum, idNum, summaryCode, sequence);
    if (newest) SetOnHand(expected, itemId, locationId);
    work.commit();
}

void SetStockCardBalance(double balance, const QString& itemId, const QString& locationId, const QString& refNum,
                         const QString& hospNum, const QString& idNum, const QString& summaryCode,
                         qint32 sequenceNumber) {
    db().execute(QStringLiteral("update tbinvstockcard set balance = ? where itemid = ? and refnum = ? and hospnum = ? "
                                "and idnum = ? and summarycode = ? and locationid = ? and SequenceNumber = ?"),
                 {balance, itemId, refNum, hospNum, idNum, summaryCode, locationId, sequenceNumber});
}

void SetOnHand(double onHand, const QString& itemId, const QString& locationId) {
    db().execute(QStringLiteral("update tbinvent set onhand = ? where itemid = ? and locationid = ?"),
                 {onHand, itemId, locationId});
}

}  // namespace tablora
