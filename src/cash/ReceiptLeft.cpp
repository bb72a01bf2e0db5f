#include "cash/ReceiptLeft.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace tablora {

namespace {

void readRows(const QString& sql, const QString& orNumber, QVector<ReceiptRow>& rows) {
    for (Recordset rs = db().openHeld(sql, {orNumber}); !rs.eof(); rs.MoveNext())
        rows.append({rs.value(0).toLongLong(), rs.value(1).toString().trimmed(), rs.value(2).toDouble(), 0});
}

QVector<ReceiptRow> soldRows(const QString& orNumber) {
    QVector<ReceiptRow> rows;
    readRows(QStringLiteral("SELECT AssessmentID, ItemID, ISNULL(Quantity, 0) FROM ") +
                 heldTable(QStringLiteral("BILLING..tbCashAssessment")) +
                 QStringLiteral(" WHERE ORNumber = ? AND RevenueID = 'PH' ORDER BY AssessmentID"),
             orNumber, rows);
    readRows(QStringLiteral("SELECT CashStockCardID, ItemID, ISNULL(Quantity, 0) FROM ") +
                 heldTable(QStringLiteral("tbPharmaCashStockCard")) +
                 QStringLiteral(" WHERE CISlip = ? ORDER BY CashStockCardID"),
             orNumber, rows);
    return rows;
}

// Hands an item's quantity taken of no row in particular to its rows in order, each up to its
// rest; what is beyond them all stays on the last.
void spread(QVector<ReceiptRow>& rows, const QString& item, double quantity) {
    ReceiptRow* last = nullptr;
    for (ReceiptRow& r : rows) {
        if (r.item != item) continue;
        const double part = qMin(quantity, qMax(0.0, r.left()));
        r.taken += part;
        quantity = roundHalfAway(quantity - part, 4);
        last = &r;
    }
    if (last && quantity > 0) last->taken += quantity;
}

}  // namespace

double ReceiptRow::left() const { return roundHalfAway(sold - taken, 4); }

ReceiptLeft::ReceiptLeft(const QString& orNumber) {
    const QString number = orNumber.trimmed();
    QHash<QString, double> ofNoRow;
    // The advices before the receipt's own rows, as every save holds them (lockReceipts).
    Recordset advised = db().openHeld(
        QStringLiteral("SELECT ItemID, ISNULL([LineNo], 0), ISNULL(Quantity, 0) FROM ") +
            heldTable(QStringLiteral("BILLING..tbCashCreditAdvise")) +
            QStringLiteral(" WHERE ORNumber = CAST(? AS VARCHAR(100)) ORDER BY CreditAdviseID"),
        {number});
    m_rows = soldRows(number);
    for (; !advised.eof(); advised.MoveNext()) {
        const QString item = advised.value(0).toString().trimmed();
        const qint64 id = advised.value(1).toLongLong();
        auto named = std::find_if(m_rows.begin(), m_rows.end(),
                                  [&](const ReceiptRow& r) { return r.id == id && r.item == item; });
        if (named != m_rows.end())
            named->taken += advised.value(2).toDouble();
        else
            ofNoRow[item] += advised.value(2).toDouble();
    }
    // A replacement takes the receipt's items back under its number, as pharmacy returns.
    Recordset replaced = db().openHeld(
        QStringLiteral("SELECT ItemID, Quantity FROM ") + heldTable(QStringLiteral("tbInvStockCard")) +
            QStringLiteral(" WHERE RefNum = CAST(? AS VARCHAR(100)) AND SummaryCode = 'PC' AND "
                           "RevenueID = 'PH' ORDER BY StockCardID"),
        {number});
    for (; !replaced.eof(); replaced.MoveNext())
        ofNoRow[replaced.value(0).toString().trimmed()] += replaced.value(1).toDouble();
    for (auto it = ofNoRow.cbegin(); it != ofNoRow.cend(); ++it) spread(m_rows, it.key(), it.value());
}

const ReceiptRow* ReceiptLeft::row(qint64 id) const {
    for (const ReceiptRow& r : m_rows)
        if (r.id == id) return &r;
    return nullptr;
}

const ReceiptRow* ReceiptLeft::nextOf(const QString& item) {
    const QString code = item.trimmed();
    int skip = m_given.value(code);
    for (const ReceiptRow& r : m_rows)
        if (r.item == code && skip-- == 0) {
            ++m_given[code];
            return &r;
        }
    return nullptr;
}

QString takenSinceListedText(const QString& item, const QString& orNumber, double left) {
    return QStringLiteral("Another workstation returned or replaced some of item ") + item +
           QStringLiteral(" on O.R. # ") + orNumber + QStringLiteral(" since it was listed: ") + plainNumber(left) +
           QStringLiteral(" are left.");
}

}  // namespace tablora
