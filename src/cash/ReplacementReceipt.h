#pragma once
#include "database/Recordset.h"
#include "platform/Currency.h"

#include <QString>
#include <QVector>

namespace tablora {

// One item of a paid receipt, as the receipt query lists it.
struct ReplacedItem {
    QString code;
    double quantity = 0;
    double amount = 0;
    QString doctorId;
    QString hospNum;
    QString idNum;
};

// The paid receipt whose items are replaced: its own number, its payer, its
// items, and the rows the window lists.
struct ReplacementReceipt {
    QString orNumber;
    QString payer;
    QVector<ReplacedItem> items;
    Recordset rows;

    bool isListed() const { return !items.isEmpty(); }
    Currency total() const;
    // The total as the receipt's box shows it: "#########.00".
    QString totalText() const;
};

// The receipt of that number with its items; false when it lists none.
bool findReceiptToReplace(const QString& orNumber, ReplacementReceipt& receipt);

}  // namespace tablora
