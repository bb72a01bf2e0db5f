#pragma once
#include <QList>
#include <QString>

namespace tablora {

// A posted line of the patient: its item, where it was issued and its number.
struct PostedStockLine {
    QString itemId, locationId, refNum;
};
// Re-checks the running balance of each posted issue or return line (last 30
// days) against the item's on-hand at the location, which the stock-card
// writer keeps with every line under one lock: the line's balance is the
// on-hand less the moves of the lines newer than it (by date, then sequence).
// It rewrites the line's balance when it differs; the on-hand, and the other
// lines' balances, are never taken from a balance, which an older line may
// hold stale. Lines of other codes and lines not found are left as they are.
// The on-hands and the stock-card lines of all the lines' items are read at once.
void RepairStockCardBalances(const QList<PostedStockLine>& lines, const QString& hospNum, const QString& idNum);
void SetStockCardBalance(double balance, const QString& itemId, const QString& locationId, const QString& refNum,
                         const QString& hospNum, const QString& idNum, const QString& summaryCode,
                         qint32 sequenceNumber);

}  // namespace tablora
