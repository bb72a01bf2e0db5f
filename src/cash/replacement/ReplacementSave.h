#pragma once
#include "cash/replacement/ReplacementReceipt.h"

namespace tablora {

class EntryLines;

// Posts a replacement in one unit of work, under the receipt's own number:
// every item of the receipt taken back as a pharmacy return of its amount,
// then every savable line given out, charged to the receipt's first patient.
// False, posting nothing, when a row was refunded or replaced meanwhile (the user was told what is left).
bool PostReplacement(const ReplacementReceipt& receipt, const EntryLines& lines);

// Prints the replacement receipt of that number on the default printer.
// A template that cannot be opened or printed raises its error.
void PrintReplacementOR(const QString& orNumber);

}  // namespace tablora
