#pragma once
#include "shared/entry/EntryLines.h"

namespace tablora {

// The replacement grid's columns: 0 to 6 shown, 7 to 15 hidden.
namespace repcol {
enum : int {
    Number = 0,
    Code = 1,
    Description = 2,
    UnitPrice = 3,
    Quantity = 4,
    Stock = 5,
    Amount = 6,
    OldUnitPrice = 8,
    InPatientPrice = 12,
    OutPatientPrice = 13,
    InPatientAmount = 14,
    OutPatientAmount = 15,
    Count = 16
};
}
constexpr int kReplacementLines = 30;

const EntryColumns& replacementColumns();

// Rounds a price up to the next multiple of the step above its whole part
// (10.1 -> 10.25, 10.3 -> 10.5 with 0.25); a whole price stays as it is.
double RoundPrice(double price, double step);

// The line's amounts at its unit price for the quantity: the amount rounded
// up to a quarter, the in- and out-patient amounts not.
void priceReplacementLine(EntryLine& line, double quantity);

// The row checks of the replacement lines; the credit advice has its own.
namespace replacement {
// A line with a code and a quantity above 0.
bool CanSaveRow(const EntryLine& line);
int BlankRows(const EntryLines& lines);
// At least one line can be saved.
bool canSave(const EntryLines& lines);
// The numbers of the lines neither blank nor savable: " 2,  5".
QString NoSaveRows(const EntryLines& lines);
// The lines' amounts added, "##,###,##0.00".
QString TotalCharges(const EntryLines& lines);
}  // namespace replacement

// Thirty blank lines numbered " 1" to " 30".
void clearReplacementLines(EntryLines& lines);
// Removes a line: the lines below it move up and a blank line ends the list.
void removeReplacementLine(EntryLines& lines, int row);

}  // namespace tablora
