#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

namespace tablora {

// One line of a transcription note sold for cash, as the window holds it.
struct CashSaleLine {
    QString code;
    QString description;
    double quantity = 0;
    double stock = 0;
    double inPrice = 0;
    double unitCost = 0;
    bool takesDiscount = false;
    double outPrice = 0;  // the item's out-patient price, the price it is sold at
    double unitPrice = 0;
    double gross = 0;     // the amount before discounts
    double amount = 0;
    QString classification;  // "A", "B" or "C" is a drug
    QString dosage;
    QString remarks;
    QString requestNum;
    bool unresolved = false;  // no stock item chosen yet
    bool discounted = false;
    double discount = 0;

    bool blank() const;
    bool saveable() const;
    bool isDrug() const;
};

// Who the sale is for and what the receipt says of it.
struct CashSaleHeader {
    QString patientName;
    QString doctor;
    QString discountLabel;
    int shift = 0;
};

// The numbers (1-based) of the lines that are neither blank nor saveable, joined by ", ".
QString NoSaveRows(const QVector<CashSaleLine>& lines);
// Every line is saveable and there is at least one.
bool canSave(const QVector<CashSaleLine>& lines);

// The note's lines still to be sold, each still marked as not yet resolved to a stock item.
QVector<CashSaleLine> ListTranscription(const QString& idNum, const QString& roomId);
// The doctor's orders written with the note; empty when there are none.
QString TranscriptionOrders(const QString& idNum);

// The change of the tendered cash over the total, both as shown
// ("1,000.00"); empty when the cash does not cover the total.
QString changeText(const QString& tendered, const QString& total);

// Posts the sale in one unit of work: drug lines first under their cash slip
// numbers and "PH" sequence, then the other lines under theirs and the "SC"
// sequence; a slip number takes at most six lines and is never one already
// used. Fills the workstation's cash print buffer anew. Answers the cash slip
// numbers used, in order.
QStringList PostCashSale(const CashSaleHeader& header, const QVector<CashSaleLine>& lines);

// Prints the official receipt of the workstation's cash print buffer; a
// receipt that cannot be printed is reported, the sale stays saved.
void PrintCashReceipt(const QStringList& slips);

}  // namespace tablora
