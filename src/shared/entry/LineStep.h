#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tablora {

struct EntryLine;
struct LinePrice;

// The entry windows that take a quantity against the stock on hand.
enum class StockWindow {
    EntryCash,
    CashReplace,
    CashEntry,
    Employee,
    Manual,
    CompanyMarkup,
    UnitDose,
    Request,
    TakeHome
};

// How a window treats a quantity above the stock on hand.
struct OverStockRule {
    // When "allow zero on hand" refuses such a quantity outright.
    enum class ZeroOnHand { Ignored, Refuses, RefusesAtQvx };
    ZeroOnHand zeroOnHand = ZeroOnHand::Ignored;
    // When Save refuses them again, reading the stock anew.
    ZeroOnHand zeroOnHandAtSave = ZeroOnHand::Ignored;
    // "Allow zero on hand" refuses an item with no stock left as it is taken.
    bool refusesEmptyItem = false;
    QString refusal;
    QString refusalTitle;
    // The choice made is kept on the line for the choice log.
    bool logsChoice = false;
    // A substitute's own stock is compared in turn.
    bool rechecksSubstitute = false;
    // A substitute not taken cancels the quantity (else it stands on the item).
    bool missingSubstituteCancels = true;
    // The substitute's quantity is entered afresh.
    bool substituteClearsQuantity = false;
};

const OverStockRule& overStockRule(StockWindow window);
// Whether the site's "allow zero on hand" forbids the window's Save to issue beyond the stock.
bool forbidsBelowZero(StockWindow window);
// Whether the item, with this stock on hand, may be taken on a line of the
// window; false after telling that it has no stock left.
bool itemHasStock(StockWindow window, const QString& drugName, double stockOnHand);

// What the over-stock step answered for a quantity.
enum class StockAnswer {
    Enough,       // the stock covers it: nothing was asked
    Proceed,      // "Proceed": the quantity stands over the stock
    Substituted,  // another item took the line
    Cancelled,    // "Cancel", or no substitute was taken
    Refused,      // the site forbids stock below zero
};

inline bool quantityStands(StockAnswer answer) {
    return answer != StockAnswer::Cancelled && answer != StockAnswer::Refused;
}

// What was typed into a line's quantity cell, read whole (readQuantity) and more than zero; anything else is
// refused with the box's message, "Quantity is invalid.", and gives none.
std::optional<double> typedQuantity(const QString& typed);

// Puts another item on the line (the window's look-up and checks); false when none was taken.
using TakeSubstitute = std::function<bool(EntryLine&)>;

// Asks the over-stock question when quantity is more than the line's stock, by
// the window's rule. The line's previous choice is dropped first. A refusal is
// told unless silent.
StockAnswer resolveOverStock(QWidget* parent, const OverStockRule& rule, EntryLine& line, double quantity,
                             const TakeSubstitute& substitute, bool silent = false);

// Puts a price the site's rules chose on the line: its prices, marks and
// amount, a discount of percent kept.
void putPrice(EntryLine& line, const LinePrice& price, double percent = 0);

// The one step a changed line goes through (its item, dosage, quantity, price
// or discount): a quantity is checked against the stock by the window's rule
// and confirmed when large, then the window's one pricing puts the amount on
// the line, so amount and quantity never disagree.
struct LineStep {
    QWidget* parent = nullptr;
    StockWindow window = StockWindow::Request;
    TakeSubstitute substitute;
    // Puts the price and amount of quantity on the line (discount kept).
    std::function<void(EntryLine&, double quantity)> price;
    bool confirmsLargeQuantity = true;

    // The quantity typed or written by a dosage; the line is changed only when it stands.
    // One whose amount no posting holds is refused (told): every Save would fail on it.
    StockAnswer quantityChanged(EntryLine& line, double quantity) const;
    // A dosage writes its frequency as the quantity, through the same checks
    // and pricing as a typed one; refused, the line keeps its quantity and amount.
    // A line without an item takes no quantity: nothing could price or post it.
    EntryLine dosageChosen(const EntryLine& line, double frequency) const;
    // Another item took a line: a committed quantity is checked again for it,
    // else the item starts without a quantity's choice.
    StockAnswer itemChanged(EntryLine& line) const;
    // A new unit price or discount: the amount follows the quantity.
    void repriced(EntryLine& line) const;
};

}  // namespace tablora
