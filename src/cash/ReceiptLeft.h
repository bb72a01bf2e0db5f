#pragma once
#include <QHash>
#include <QString>
#include <QVector>

namespace tablora {

// One row of a paid receipt (an assessment's row, or a cash slip's line) and
// what refunds and replacements took of it.
struct ReceiptRow {
    qint64 id = 0;  // the row's own key
    QString item;
    double sold = 0;
    double taken = 0;

    // Quantities carry four decimals: the rounding drops the binary error of the difference.
    double left() const;
};

// What is left of a receipt, counted per row: an advice line counts on the row it names,
// a replacement (which takes back every row's rest) and an advice that names no row (one
// written before advices named their row, or billing's own) on the item's rows in their
// order; no row is taken beyond what it sold. Read and held under a save, so no other refund
// or replacement of the receipt lands before it ends.
class ReceiptLeft {
public:
    explicit ReceiptLeft(const QString& orNumber);

    const QVector<ReceiptRow>& rows() const { return m_rows; }
    // The row of that key; none when the receipt has no such row.
    const ReceiptRow* row(qint64 id) const;
    // The rows a list of the receipt's items shows, one call per listed row in the
    // list's order: the next row of the item not given yet; none when there is none.
    const ReceiptRow* nextOf(const QString& item);

private:
    QVector<ReceiptRow> m_rows;
    QHash<QString, int> m_given;
};

// Why a save counted from a receipt row as it was listed is refused once another
// workstation took some of the row since: what is left of it, for the caller to
// say how to go on.
QString takenSinceListedText(const QString& item, const QString& orNumber, double left);

}  // namespace tablora
