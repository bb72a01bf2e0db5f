#pragma once
#include "shared/entry/EntryLines.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tablora {

// Who the sale is for and what the receipt says of it.
struct CashSaleHeader {
    QString patientName;
    QString doctor;
    QString discountLabel;
    int shift = 0;
    QDate reportDate;  // the cash report date; none is stored as null
};

// A line of a cash sale can be posted: an item was chosen for it and it has a quantity.
bool canSaveSaleLine(const EntryLine& line);
// "A", "B" and "C" are drugs; any other classification, empty included, is not.
bool isDrugLine(const EntryLine& line);
// The rows of the lines that are neither blank nor saveable, joined by ", ".
QString unsaveableSaleRows(const EntryLines& lines);
// Every line is saveable and there is at least one.
bool canSaveSale(const EntryLines& lines);

// The note's lines still to be sold, each still generic: no stock item chosen yet.
QVector<EntryLine> ListTranscription(const QString& idNum, const QString& roomId);
// The doctor's orders written with the note; empty when there are none.
QString TranscriptionOrders(const QString& idNum);

// The change of the tendered cash over the total, both as shown
// ("1,000.00"); empty when the cash does not cover the total.
QString changeText(const QString& tendered, const QString& total);

// Posts the sale in one unit of work: drug lines first under their cash slip
// numbers and "PH" sequence, then the other lines under theirs and the "SC"
// sequence; a slip number takes at most six lines and is never one already
// used. Fills the workstation's cash print buffer anew. Answers the cash slip
// numbers used, in order; none when no slip number could be taken (the user
// was told, nothing was saved).
QStringList PostCashSale(const CashSaleHeader& header, const EntryLines& lines);

// Prints the official receipt of the workstation's cash print buffer under
// the remark naming the discount given; a receipt that cannot be printed is
// reported, the sale stays saved.
void PrintCashReceipt(const QStringList& slips, const QString& remark);

}  // namespace tablora
