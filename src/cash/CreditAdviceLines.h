#pragma once
#include "cash/CreditAdvice.h"

#include <QString>
#include <QVector>

namespace tablora {

// One line of a paid receipt, as the picker hands it over.
struct ReceiptItem {
    QString orNumber, itemId, description;
    int quantity = 0;  // sold on the receipt
    double unitPrice = 0;
    QString balance;
    double returned = 0;  // already on advices of the receipt
    QString discountType;
    double discountAmount = 0, vatAmount = 0;  // of the whole sold quantity
    bool vatExempt = false;
    double discountRate = 0;
};

// One returned line of the credit advice window.
struct ReturnLine {
    ReceiptItem item;
    int quantity = 0;  // returned now; 0 while none was accepted
    double amount = 0, discount = 0, vat = 0;

    bool isBlank() const { return item.orNumber.isEmpty() && item.itemId.isEmpty(); }
    bool CanSaveRow() const { return !item.orNumber.isEmpty() && !item.itemId.isEmpty() && quantity > 0; }
    // A new pick replaces the whole line, so nothing of the old item's return is kept.
    void pick(const ReceiptItem& picked);
    // The message refusing the typed quantity, or empty when it was taken.
    QString enterQuantity(const QString& typed);
};

// The 1-based numbers of the lines that are filled in but not complete, each
// after a blank and joined by ", ".
QString NoSaveRows(const QVector<ReturnLine>& lines);
bool canSave(const QVector<ReturnLine>& lines);
// The sum of the amounts, "###0.00".
QString TotalCharges(const QVector<ReturnLine>& lines);
// The lines with an item, numbered by their row.
QVector<CreditAdviceLine> adviceLines(const QVector<ReturnLine>& lines);

}  // namespace tablora
