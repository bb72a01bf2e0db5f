#pragma once
#include "cash/SaleTakeBack.h"
#include "cash/assessment/AssessmentSave.h"
#include "platform/Refusal.h"

#include <QString>
#include <QVector>

namespace tablora {

// The stored sequence is the server's INT: nine digits always fit.
constexpr int kSISequenceDigits = 9;
// What keeps a text from being a number a cashier may sell under: a character
// that is not a digit (or none at all), or more digits than the stored sequence holds.
enum class SISequenceFault { None, NotNumber, TooLong };
SISequenceFault siSequenceFault(const QString& text);
// "SI" and the number in at least six digits: 5 -> SI000005, 1000000 -> SI1000000.
QString salesInvoiceNumber(const QString& number);
// The signed-in cashier's stored number in six digits; the first number when none is stored.
QString getSISequence();
// A stock-card line already carries the number's invoice number.
bool checkSISequence(const QString& number);
// Stores the number as the cashier's last used one.
void saveOrUpdateSISequence(const QString& number);
// The first number above the given one whose invoice number no stock-card line carries.
QString nextFreeSISequence(const QString& number);

// The header of a sale as the window totals it.
struct SalesInvoice {
    QString number;  // the invoice number ("SI...")
    double total = 0, discount = 0, refund = 0;
    QString payee, discountType;
    bool scPwd = false;  // senior-citizen or disability pricing: the lines carry their VAT
};

// Inside the caller's unit of work: false, writing nothing, when the number is
// taken already (by a stock-card line or another invoice); else the lines go
// to the stock card at the main pharmacy, the header is stored and the number
// becomes the cashier's last used one.
bool PostSalesInvoice(const SalesInvoice& invoice, const AssessmentHeader& header,
                      const QVector<AssessmentLine>& lines);

// One line of an invoice as the cancellation lists it, with what the sale
// charged for its reversal to take back whole.
struct InvoiceLine : SoldCharge {
    QString description;
};
QVector<InvoiceLine> invoiceLines(const QString& number);

// Why the invoice can no longer be cancelled (not found, or cancelled already); empty while it can.
Refusal invoiceStillCancellable(const QString& number);
// The save sequence: a reversing stock-card line for each given line (its
// gross, discount, net, VAT and discount marks negated, so every report
// reads the sale as not made), then the invoice is marked cancelled; refused,
// and told, when it can no longer be cancelled. True when it was cancelled.
bool CancelSalesInvoice(const QString& number, const QVector<InvoiceLine>& lines);

}  // namespace tablora
