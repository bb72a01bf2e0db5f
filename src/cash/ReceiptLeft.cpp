#include "cash/ReceiptLeft.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/Numbers.h"

namespace tablora {

namespace {

void readRows(const QString& sql, const QString& orNumber, QVector<ReceiptRow>& rows) {
    for (Recordset rs = db().openHeld(sql, {orNumber}); !rs.eof(); rs.MoveNext())
        rows.append({rs.value(0).toLongLong(), rs.value(1).toString().trimmed(), rs.value(2).toDouble(), 0});
}

QVector<ReceiptRow> soldRows(const QString& orNumber) {
    QVector<ReceiptRow> rows;
    readRows(QStringLiteral("SELECT AssessmentID, ItemID, ISNULL(Quantity, 0) FROM ") +
                 heldTable(QStringLiteral("BILLING..tbCashAssessment")) + QStringLiteral(" WHERE ORNumber = ") +
                 textKey() + QStringLiteral(" AND RevenueID = 'PH' ORDER BY AssessmentID"),
             orNumber, rows);
    readRows(QStringLiteral("SELECT CashStockCardID, ItemID, ISNULL(Quantity, 0) FROM ") +
                 heldTable(QStringLiteral("tbPharmaCashStockCard")) + QStringLiteral(" WHERE CISlip = ") + textKey() +
                 QStringLiteral(" ORDER BY CashStockCardID"),
             orNumber, rows);
    return rows;
}

// Hands an item's quantity taken of no row in particular to its rows in order, each up to its
// rest; no row is given more than it sold.
void spread(QVector<ReceiptRow>& rows, const QString& item, double quantity) {
    for (ReceiptRow& r : rows) {
        if (r.item != item || quantity <= 0) continue;
        const double part = qMin(quantity, qMax(0.0, r.left()));
        r.taken = roundHalfAway(r.taken + part, 4);
        quantity = roundHalfAway(quantity - part, 4);
    }
}

// One line of a credit advice written against the receipt.
struct AdviceLine {
    QString adviseNo;
    QString item;
    qint64 lineNo = 0;
    double quantity = 0;
};

QVector<AdviceLine> adviceLines(const QString& orNumber) {
    QVector<AdviceLine> lines;
    for (Recordset rs =
             db().openHeld(QStringLiteral("SELECT AdviseNo, ItemID, ISNULL([LineNo], 0), ISNULL(Quantity, 0) FROM ") +
                               heldTable(QStringLiteral("BILLING..tbCashCreditAdvise")) +
                               QStringLiteral(" WHERE ORNumber = CAST(? AS VARCHAR(100)) ORDER BY CreditAdviseID"),
                           {orNumber});
         !rs.eof(); rs.MoveNext())
        lines.append({rs.value(0).toString().trimmed(), rs.value(1).toString().trimmed(), rs.value(2).toLongLong(),
                      rs.value(3).toDouble()});
    return lines;
}

int rowOf(const QVector<ReceiptRow>& rows, const AdviceLine& line) {
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].id == line.lineNo && rows[i].item == line.item) return i;
    return -1;
}

// The lines of each advice in the order written; a line of no number stands alone.
QVector<QVector<int>> byAdvice(const QVector<AdviceLine>& lines) {
    QVector<QVector<int>> advices;
    QHash<QString, int> numbered;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& number = lines[i].adviseNo;
        if (number.isEmpty() || !numbered.contains(number)) {
            if (!number.isEmpty()) numbered.insert(number, int(advices.size()));
            advices.append(QVector<int>());
        }
        advices[number.isEmpty() ? int(advices.size()) - 1 : numbered.value(number)] << i;
    }
    return advices;
}

// Advices written before they named their row kept the advice's grid row in LineNo, which may match
// a row's key by chance. An advice names its rows when each of its lines on the receipt names a row of
// its item and the advices naming a row never take more than the row sold, as no save lets them.
// Counts those on their rows; answers the quantities of the others by item.
QHash<QString, double> countNamed(QVector<ReceiptRow>& rows, const QVector<AdviceLine>& lines) {
    QHash<QString, double> ofNoRow;
    for (const QVector<int>& advice : byAdvice(lines)) {
        QVector<ReceiptRow> counted = rows;
        bool names = true;
        for (int i : advice) {
            const int at = rowOf(rows, lines[i]);
            names = names && at >= 0 && counted[at].left() + 1e-6 >= lines[i].quantity;
            if (names) counted[at].taken = roundHalfAway(counted[at].taken + lines[i].quantity, 4);
        }
        if (names)
            rows = counted;
        else
            for (int i : advice) ofNoRow[lines[i].item] += lines[i].quantity;
    }
    return ofNoRow;
}

}  // namespace

double ReceiptRow::left() const { return roundHalfAway(sold - taken, 4); }

ReceiptLeft::ReceiptLeft(const QString& orNumber) {
    const QString number = orNumber.trimmed();
    // The advices before the receipt's own rows, as every save holds them (lockReceipts).
    const QVector<AdviceLine> advised = adviceLines(number);
    m_rows = soldRows(number);
    QHash<QString, double> ofNoRow = countNamed(m_rows, advised);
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
