/*
 * Corrects the running balance kept on posted stock-card lines. RepairStockCardBalances holds the
 * on-hands of the lines' items, then the recent stock-card lines of those that have one, and gives
 * each posted line to repairLine. That walks back from the newest line, takes the moves it passes
 * off the on-hand, and has SetStockCardBalance write the result where it differs. Reads and
 * updates share one unit of work, because the computed balances rest on the rows held.
 */
#include "app/BalanceRepair.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/Numbers.h"

#include <QHash>
#include <set>
#include <utility>

namespace tablora {

namespace {

// A null column matches nothing; without the test it would read as empty text and equal an empty
// number.
bool sameText(const QVariant& column, const QString& value) { return !column.isNull() && column.toString() == value; }

// How a line moved the on-hand, as the stock-card writer moves it: an issue lowers it, a return raises it.
double moveOf(const QString& summaryCode, double quantity) {
    if (summaryCode == QLatin1String("PH")) return -quantity;
    if (summaryCode == QLatin1String("PC")) return quantity;
    // Lines of other codes count as no move, and repairLine uses the same 0 to leave them
    // unrepaired.
    return 0;
}

// An item at a location.
using ItemAt = std::pair<QString, QString>;
// As the server compares codes: without the blanks around them.
ItemAt itemAt(const QString& item, const QString& location) { return {item.trimmed(), location.trimmed()}; }

// The on-hand of each item where it is stocked, read and held; an item without one is not among them.
QHash<ItemAt, double> heldOnHands(const std::set<ItemAt>& items) {
    HeldRows held{QStringLiteral("ItemID, LocationID, OnHand"),
                  QStringLiteral("tbInvent"),
                  {QStringLiteral("ItemID"), QStringLiteral("LocationID")},
                  {},
                  {}};
    // The set yields each item and location once and in sorted order, so several posted lines of
    // one item ask for a single row.
    for (const auto& [item, location] : items) held.keys << QVariantList{item, location};
    QHash<ItemAt, double> onHands;
    // A null on-hand is left out rather than taken as 0, so the lines of that item stay as they
    // are.
    for (Recordset rs = db().holdRows(held); !rs.eof(); rs.MoveNext())
        if (!rs.value(QStringLiteral("OnHand")).isNull())
            onHands.insert(itemAt(rs.text(QStringLiteral("ItemID")), rs.text(QStringLiteral("LocationID"))),
                           rs.value(QStringLiteral("OnHand")).toDouble());
    return onHands;
}

// The last 30 days' stock-card lines of each item at its location, newest first, read and held at once.
QHash<ItemAt, QList<QVariantList>> heldRecentLines(const QList<ItemAt>& items, QStringList& fields) {
    // repairLine depends on this order: the sequence number decides between lines of the same
    // date.
    HeldRows held{QStringLiteral("itemid, locationid, summarycode, refnum, hospnum, idnum, quantity, Balance, "
                                 "SequenceNumber"),
                  QStringLiteral("tbinvstockcard"),
                  {QStringLiteral("itemid"), QStringLiteral("locationid")},
                  {},
                  QStringLiteral("transdate BETWEEN dateadd(day, - 30, getdate()) AND getdate()"),
                  QStringLiteral("transdate DESC, SequenceNumber DESC")};
    for (const auto& [item, location] : items) held.keys << QVariantList{item, location};
    QHash<ItemAt, QList<QVariantList>> lines;
    Recordset rs = db().holdRows(held);
    // The rows are kept as bare values, so the caller needs the field names to build a Recordset
    // from them again.
    fields = rs.fieldNames();
    for (; !rs.eof(); rs.MoveNext())
        lines[itemAt(rs.text(QStringLiteral("itemid")), rs.text(QStringLiteral("locationid")))]
            << rs.rows().at(rs.position());
    return lines;
}

// Rewrites the posted line's balance when it differs from its item's on-hand less the newer lines' moves.
void repairLine(const PostedStockLine& posted, double onHand, const Recordset& newestFirst, const QString& hospNum,
                const QString& idNum) {
    Recordset rs = newestFirst;
    double newerMoves = 0;
    for (; !rs.eof(); rs.MoveNext()) {
        // The loop stops before adding the posted line's own move, since its balance already
        // includes it.
        if (sameText(rs.value(QStringLiteral("refnum")), posted.refNum) &&
            sameText(rs.value(QStringLiteral("hospnum")), hospNum) &&
            sameText(rs.value(QStringLiteral("idnum")), idNum))
            break;
        // With 70 on hand, a newer issue of 5 and a newer return of 2 sum to -3, so the posted
        // line's balance should be 70 + 3 = 73.
        newerMoves += moveOf(rs.text(QStringLiteral("summarycode")), rs.value(QStringLiteral("quantity")).toDouble());
    }
    // Without a match the sum covers the whole window and belongs to no line.
    if (rs.eof()) return;
    const QString summaryCode = rs.text(QStringLiteral("summarycode"));
    // A quantity of 1 only tests the code: -1 for an issue, 1 for a return, 0 for the rest.
    if (moveOf(summaryCode, 1) == 0) return;
    // Sums of doubles can carry tiny remainders; unrounded, the exact comparison below could
    // rewrite a balance that is already right.
    const double expected = roundHalfAway(onHand - newerMoves, kQuantityDecimals);
    if (expected == rs.value(QStringLiteral("Balance")).toDouble()) return;
    SetStockCardBalance(expected, posted.itemId, posted.locationId, posted.refNum, hospNum, idNum, summaryCode,
                        rs.value(QStringLiteral("SequenceNumber")).toInt());
}

}  // namespace

void RepairStockCardBalances(const QList<PostedStockLine>& lines, const QString& hospNum, const QString& idNum) {
    if (lines.isEmpty()) return;
    UnitOfWork work(db());
    std::set<ItemAt> items;
    for (const PostedStockLine& line : lines) items.insert(itemAt(line.itemId, line.locationId));
    const QHash<ItemAt, double> onHands = heldOnHands(items);
    // Sorted, as the on-hands were held.
    QList<ItemAt> stocked;
    for (const ItemAt& item : items)
        if (onHands.contains(item)) stocked << item;
    QStringList fields;
    const QHash<ItemAt, QList<QVariantList>> recent = stocked.isEmpty() ? QHash<ItemAt, QList<QVariantList>>()
                                                                        : heldRecentLines(stocked, fields);
    for (const PostedStockLine& line : lines) {
        const ItemAt item = itemAt(line.itemId, line.locationId);
        if (!onHands.contains(item)) continue;
        const QList<QVariantList> rows = recent.value(item);
        // Each posted line gets its own Recordset, starting at the newest row. The rows still show
        // the balances as first read, which does no harm to a second line of the same item, as the
        // sum uses quantities only.
        repairLine(line, onHands.value(item), Recordset(fields, QVector<QVariantList>(rows.begin(), rows.end())),
                   hospNum, idNum);
    }
    work.commit();
}

void SetStockCardBalance(double balance, const QString& itemId, const QString& locationId, const QString& refNum,
                         const QString& hospNum, const QString& idNum, const QString& summaryCode,
                         qint32 sequenceNumber) {
    // The values follow the order of the markers, not that of the parameters: the location comes
    // after the summary code.
    db().execute(QStringLiteral("update tbinvstockcard set balance = ? where itemid = CAST(? AS VARCHAR(100)) "
                                "and refnum = CAST(? AS VARCHAR(100)) and hospnum = CAST(? AS VARCHAR(100)) "
                                "and idnum = CAST(? AS VARCHAR(100)) and summarycode = CAST(? AS VARCHAR(100)) "
                                "and locationid = CAST(? AS VARCHAR(100)) and SequenceNumber = ?"),
                 {balance, itemId, refNum, hospNum, idNum, summaryCode, locationId, sequenceNumber});
}

}  // namespace tablora
