#pragma once
#include "cash/SaleTakeBack.h"
#include "database/Recordset.h"
#include "platform/Currency.h"

#include <QString>
#include <QVector>

namespace tablora {

// One item of a paid receipt, as the receipt query lists it.
struct ReplacedItem {
    qint64 row = 0;  // the receipt's own row
    QString code;
    double quantity = 0;  // what is taken back: what was sold less what came back before
    double amount = 0;    // as listed: the receipt's amount, gross or net as the site stores it
    double sold = 0;
    double taken = 0;  // refunded and replaced of the row before
    QString doctorId;
    QString hospNum;
    QString idNum;
    // What the quantity taken back was charged: the net paid, its discount and the VAT taken off.
    double net = 0, discount = 0, vat = 0;
    // How the sale discounted the item.
    SaleMarks marks;

    // The quantity taken back as the sale charged it.
    SoldCharge takenBack() const;
};

// The paid receipt whose items are replaced: its own number, its payer, its
// items, and the rows the window lists.
struct ReplacementReceipt {
    QString orNumber;
    QString payer;
    QVector<ReplacedItem> items;
    Recordset rows;

    bool isListed() const { return !items.isEmpty(); }
    // What was paid for what is left: the cap of the goods given in exchange.
    Currency total() const;
    // The total as the receipt's box shows it: "#########.00".
    QString totalText() const;
};

enum class ReceiptLookup { Found, NotFound, TakenBack };
// What a receipt with nothing left to give back is told.
QString receiptTakenBackText();
// The receipt of that number with what its rows may still give back: a row
// refunded or replaced before is listed with the quantity left of what was
// sold (its amount, discount and VAT in proportion), or not at all when nothing is left.
// TakenBack when the receipt has items but none has anything left.
ReceiptLookup findReceiptToReplace(const QString& orNumber, ReplacementReceipt& receipt);

}  // namespace tablora
