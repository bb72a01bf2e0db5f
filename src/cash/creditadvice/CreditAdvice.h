#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

namespace tablora {

// One returned line of a paid receipt, as the credit advice saves it.
struct CreditAdviceLine {
    QString orNumber;
    QString itemId;
    double unitPrice = 0;
    double quantity = 0;
    // Taken back of the receipt's line when it was listed: the figures are its share from there.
    double returnedBefore = 0;
    double amount = 0;
    QString discountType;
    double discountAmount = 0;
    double vatAmount = 0;
    bool vatExempt = false;
    double discountRate = 0;
    // The receipt's own row the line takes from, kept as the advice's line number.
    qint64 receiptRow = 0;
};

// Takes the receipts' lock inside the open unit of work: an update of each
// receipt's own rows, so on the server a credit advice and a replacement of
// the same receipt wait for each other and the second reads what the first
// took back. Receipts are taken in one order, so two saves never wait in a ring;
// the advices already written against them are held before the receipts' own
// rows, as a credit advice holds its number's advices first.
void lockReceipts(QStringList orNumbers);
// Whether an advice line of the receipt and item is still open (blank status).
bool CheckPendingCreditAdvise(const QString& orNumber, const QString& itemId);

// Saves the lines as one advice in one unit of work and answers its number
// "PH" + n, taken before the receipts are held, as every cash save takes its
// counter row before them. With pharmacy switch "23" each line also gets its own credit-memo
// number and a return line on the stock card. Lines without an item are skipped.
// Empty when no number could be taken, or when a line asks back more than its
// receipt row still has once other advices and replacements are counted, read
// again inside the save (the user was told how much is left; nothing was saved).
QString SaveCreditAdvice(const QString& payee, const QString& userCode, const QVector<CreditAdviceLine>& lines);

}  // namespace tablora
