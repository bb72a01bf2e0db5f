#pragma once
#include <QString>

namespace tablora {

// Re-checks the running balance of one posted stock-card line against the
// line just older than it (last 30 days, by date then sequence) and rewrites
// the line's balance when it differs; the item's on-hand follows only when
// the line is the newest of the item at the location. A line with no older
// neighbour keeps the balance the writer gave it.
void RepairStockCardBalance(const QString& itemId, const QString& locationId, const QString& refNum,
                            const QString& hospNum, const QString& idNum);
void SetStockCardBalance(double balance, const QString& itemId, const QString& locationId, const QString& refNum,
                         const QString& hospNum, const QString& idNum, const QString& summaryCode,
                         qint32 sequenceNumber);
void SetOnHand(double onHand, const QString& itemId, const QString& locationId);

}  // namespace tablora
