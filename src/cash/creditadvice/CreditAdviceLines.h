#pragma once
#include "cash/creditadvice/CreditAdvice.h"
#include "shared/entry/EntryLines.h"

#include <QString>
#include <QVector>

namespace tablora {

// The 16 columns of the credit advice grid; only Code and Quantity are edited.
namespace acol {
enum : int {
    ORNumber = 0,
    Code = 1,
    Description = 2,
    QtyIssued = 3,
    Quantity = 4,
    UnitPrice = 5,
    Stock = 6,
    Amount = 7,
    QtyReturned = 8,
    DiscountType = 9,
    DiscountAmount = 10,
    VATAmount = 11,
    VATExempt = 12,
    DiscountRate = 13,
    UnitDiscount = 14,
    UnitVAT = 15,
    Count = 16
};
}
// An advice holds at most this many lines.
constexpr int kAdviceLines = 30;

// The receipt number is the line's slip, the quantity sold its requested and
// the quantity returned now its issued quantity.
EntryColumns creditAdviceColumns();

// A receipt line as the picker hands it over: what the customer paid for the
// whole sold quantity, its discount and its VAT are kept per unit sold.
EntryLine receiptLine(const QString& orNumber, const QString& itemId, double sold, double paid, double discount,
                      double vat);

// Receipt, item and a returned quantity above 0.
bool CanSaveRow(const EntryLine& line);
// The rows filled in but not complete, each after a blank and joined by ", ".
QString NoSaveRows(const EntryLines& lines);
// At least one line is complete.
bool canSave(const EntryLines& lines);
// The row holding the same row of the same receipt as taken, other than exceptRow; 0 when none.
int adviceLineOf(const EntryLines& lines, const EntryLine& taken, int exceptRow);
// Takes a typed returned quantity with its part of what the sale charged
// (a fraction only of a row sold with one):
// its refund (what the customer paid for it), discount and VAT, the amount
// being the refund with its discount. The message refusing it (the line
// unchanged), or empty when it was taken.
QString enterReturnedQuantity(EntryLine& line, const QString& typed);
// What the advice refunds: the lines' amounts less the sale's discount on them, as the window shows it.
QString refundText(const EntryLines& lines);
// The lines with an item, numbered by their row.
QVector<CreditAdviceLine> adviceLines(const EntryLines& lines);

}  // namespace tablora
