#pragma once
#include "suite/StockCardLine.h"

#include <QHash>
#include <QString>

namespace tablora {

// How a cash sale's line was discounted, as its stock-card line keeps it: the discount mark
// (Remark), the discount class (DiscountRevenueID) and the senior-citizen mark.
struct SaleMarks {
    QString discountMark, discountType;
    bool senior = false;
};
// The marks of each item a sale (a paid receipt, a cash slip, a sales invoice) issued under its
// number, by item code: those of its first stock-card line of the item. Inside a save the lines
// are held (Database::openHeld).
QHash<QString, SaleMarks> saleMarks(const QString& refNum);
// A line that takes a sale back carries the sale's marks, so every report that sorts by them
// (the senior citizen logbook) counts the take-back where it counted the sale.
void carrySaleMarks(StockCardLine& line, const SaleMarks& marks);

// What a cash sale charged for an item, as the line that takes it back carries it.
struct SoldCharge {
    QString item;
    double quantity = 0;
    double amount = 0;  // the gross: the net with its discount and VAT
    double discount = 0;
    double netAmount = 0;
    double vat = 0;
    SaleMarks marks;
};

// What the customer paid for a line of a paid receipt: its amount, or, where the site stores an
// assessment's gross as its amount, that amount less the discount and the VAT the sale took off.
double paidFor(double amount, double discount, double vat, bool amountIsGross);

// The part of a sold line's figure (kept per unit sold) that `quantity` units taken back now carry,
// `before` units having come back earlier: the centavos of all units taken back so far less those of
// the units before, so a line taken back in several goes gives back exactly its figure, never more.
double takenBackPart(double perUnit, double before, double quantity);

// The ways the counter takes a cash sale back. They differ only in the line's
// kind: a cancelled invoice's reversal is the sale again with every figure
// negated; a replacement returns the items ("PC") with the sale's figures.
enum class TakeBack { Cancellation, Replacement };

// A line at the main pharmacy's cash counter, where a sale is taken back and
// replaced: location "20", room "OPD", out-patient, the current shift.
StockCardLine counterLine();

// The counter's line that takes the sold charge back whole (gross, discount,
// net, VAT and the sale's marks), so every report reads the sale less what came
// back. The caller adds who, when, for whom and under which number.
StockCardLine takeBackLine(TakeBack how, const SoldCharge& sold);

}  // namespace tablora
