#pragma once
#include "suite/StockCardLine.h"

#include <QString>

namespace tablora {

// What a cash sale charged for an item, as the line that takes it back carries it.
struct SoldCharge {
    QString item;
    double quantity = 0;
    double amount = 0;  // the gross: the net with its discount and VAT
    double discount = 0;
    double netAmount = 0;
    double vat = 0;
    QString discountMark, discountType;
    bool senior = false;
};

// The ways the counter takes a cash sale back. They differ only in the line's
// kind: a cancelled invoice's reversal is the sale again with every figure
// negated; a replacement returns the items ("PC") with the sale's figures.
enum class TakeBack { Cancellation, Replacement };

// A line at the main pharmacy's cash counter, where a sale is taken back and
// replaced: location "20", room "OPD", out-patient, the current shift.
StockCardLine counterLine();

// The counter's line that takes the sold charge back whole (gross, discount,
// net, VAT and discount marks), so every report reads the sale less what came
// back. The caller adds who, when, for whom and under which number.
StockCardLine takeBackLine(TakeBack how, const SoldCharge& sold);

}  // namespace tablora
