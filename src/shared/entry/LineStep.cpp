/*
 * Decides whether a typed quantity may stand on an entry line and reprices the line when it does.
 * Each window has a row of flags in one table, and the stock questions, refusals and substitute
 * handling read that row instead of testing for the window. A quantity passes first through the
 * stock check, then the optional large-quantity confirmation, then pricing and the amount limit.
 * The line is passed by reference through these steps, so a substitute taken during the stock
 * check is what the later steps price.
 */
#include "shared/entry/LineStep.h"
#include "app/LinePricing.h"
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLine.h"
#include "shared/frmOverQty.h"
#include "shared/frmOverStock.h"

#include <array>
#include <initializer_list>

namespace tablora {

namespace {

using Zero = OverStockRule::ZeroOnHand;

const QString kPrescription = QStringLiteral(
    "Stock is not available to fill Prescription. Please enter quantity not greater than the stock onhand.");
const QString kMessage = QStringLiteral("MESSAGE");

using Rule = OverStockRule;

// A row of the table: when a quantity above the stock is refused at entry and at Save, the flags
// that are on (every other is off), and the refusal's text and title.
Rule row(Zero atEntry, Zero atSave, std::initializer_list<bool Rule::*> on, const QString& refusal = {},
         const QString& refusalTitle = {}) {
    Rule rule;
    rule.zeroOnHand = atEntry;
    rule.zeroOnHandAtSave = atSave;
    // Set off explicitly, so a row has it only by naming it in its list.
    rule.missingSubstituteCancels = false;
    for (bool Rule::*flag : on) rule.*flag = true;
    rule.refusal = refusal;
    rule.refusalTitle = refusalTitle;
    return rule;
}

// One row per window, in the order of StockWindow.
const std::array<Rule, 9>& rules() {
    static const std::array<Rule, 9> table{{
        // EntryCash: proceed and substitute both go on.
        row(Zero::Ignored, Zero::Ignored, {}),
        // CashReplace
        row(Zero::Ignored, Zero::Ignored, {&Rule::missingSubstituteCancels}),
        // CashEntry
        row(Zero::Refuses, Zero::Refuses, {&Rule::refusesEmptyItem, &Rule::missingSubstituteCancels},
            QStringLiteral("Stock is not available to fill Prescription. Please enter quantity not greater than the "
                           "stock on hand."),
            QStringLiteral("Tablora")),
        // Employee
        row(Zero::RefusesAtQvx, Zero::RefusesAtQvx,
            {&Rule::refusesEmptyItem, &Rule::logsChoice, &Rule::missingSubstituteCancels,
             &Rule::substituteClearsQuantity},
            kPrescription, kMessage),
        // Manual
        row(Zero::Refuses, Zero::Refuses, {&Rule::refusesEmptyItem, &Rule::logsChoice, &Rule::missingSubstituteCancels},
            kPrescription, kMessage),
        // CompanyMarkup
        row(Zero::RefusesAtQvx, Zero::RefusesAtQvx,
            {&Rule::refusesEmptyItem, &Rule::logsChoice, &Rule::rechecksSubstitute, &Rule::missingSubstituteCancels},
            kPrescription, kMessage),
        // UnitDose
        row(Zero::Ignored, Zero::Ignored, {&Rule::missingSubstituteCancels}),
        // Request
        row(Zero::Refuses, Zero::Refuses,
            {&Rule::logsChoice, &Rule::rechecksSubstitute, &Rule::missingSubstituteCancels}, kPrescription, kMessage),
        // TakeHome: asked at entry but at QVX, refused at Save everywhere.
        row(Zero::RefusesAtQvx, Zero::Refuses, {&Rule::logsChoice, &Rule::missingSubstituteCancels},
            QStringLiteral(
                "Stock is not available to fill  . Please enter quantity not greater than the stock onhand."),
            kMessage),
    }};
    return table;
}

// Nothing is refused unless gAllowZeroOnHand is true; with it false, a short stock leads to the
// question instead. RefusesAtQvx also needs the QVX client code.
bool refuses(Zero zeroOnHand) {
    if (!gAllowZeroOnHand) return false;
    return zeroOnHand == Zero::Refuses || (zeroOnHand == Zero::RefusesAtQvx && gClientCode == QLatin1String("QVX"));
}

}  // namespace

// The enum's value is the index into the table, so a new window needs its row at the same
// position; at() throws for a value past the last row.
const OverStockRule& overStockRule(StockWindow window) { return rules().at(std::size_t(window)); }

// Reads the Save setting, which can be stricter than the entry one: with gAllowZeroOnHand true,
// TakeHome outside QVX asks at entry, yet this returns true.
bool forbidsBelowZero(StockWindow window) { return refuses(overStockRule(window).zeroOnHandAtSave); }

// Zero and negative numbers get the same message as unreadable text, so a returned value is above
// 0.
std::optional<double> typedQuantity(const QString& typed) {
    double quantity = 0;
    if (readQuantity(typed, &quantity) && quantity > 0) return quantity;
    ShowInfo(QStringLiteral("Quantity is invalid."));
    return std::nullopt;
}

// Unlike the over-stock refusal, this does not depend on the client code: with gAllowZeroOnHand
// true, Employee refuses an item at 0 for every client.
bool itemHasStock(StockWindow window, const QString& drugName, double stockOnHand) {
    if (!gAllowZeroOnHand || !overStockRule(window).refusesEmptyItem || stockOnHand > 0) return true;
    Prompt::message(drugName + QStringLiteral(" has no stocks left. The system can't process the specified item."),
                    QStringLiteral("Tablora"), Prompt::Icon::Information);
    return false;
}

// With silent set, only the refusal message is dropped; the over-stock question is still asked.
StockAnswer resolveOverStock(QWidget* parent, const OverStockRule& rule, EntryLine& line, double quantity,
                             const TakeSubstitute& substitute, bool silent) {
    line.overStockChoice.clear();
    StockAnswer answer = StockAnswer::Enough;
    // Unknown stock counts as 0, and stock equal to the quantity is enough: 10 on hand covers 10,
    // but not 11.
    while (line.stock.value_or(0) < quantity) {
        if (refuses(rule.zeroOnHand)) {
            if (!silent) Prompt::message(rule.refusal, rule.refusalTitle, Prompt::Icon::Information);
            return StockAnswer::Refused;
        }
        const OverStockChoice choice = askOverStock(parent, rule.logsChoice ? &line.overStockChoice : nullptr);
        if (choice == OverStockChoice::Cancel) return StockAnswer::Cancelled;
        if (choice == OverStockChoice::Proceed) return StockAnswer::Proceed;
        // When no substitute was taken, EntryCash alone goes on with the original item; the other
        // rows cancel.
        if (!substitute(line)) return rule.missingSubstituteCancels ? StockAnswer::Cancelled : StockAnswer::Proceed;
        answer = StockAnswer::Substituted;
        // With rechecksSubstitute the loop compares the new item's stock: for a quantity of 10, a
        // substitute with 4 on hand asks again, and one with 12 ends the loop. Without it, the
        // first substitute is accepted whatever its stock.
        if (!rule.rechecksSubstitute) break;
    }
    return answer;
}

// lastUnitPrice takes the base price, not the unit price stored above it.
void putPrice(EntryLine& line, const LinePrice& price, double percent) {
    line.unitPrice = price.unitPrice;
    line.actualPrice = price.actualPrice;
    line.sellPriceOut = price.sellOut;
    line.sellPriceIn = price.sellIn;
    line.lastUnitPrice = price.basePrice;
    line.fixedCharge = price.fixedCharge;
    line.fixedPrice = price.fixedPrice;
    line.mdrp = price.mdrp;
    line.priceInCents = price.inCents;
    putAmount(line, price.amount, percent);
}

StockAnswer LineStep::quantityChanged(EntryLine& line, double quantity) const {
    // Whatever started the step (a box, a dosage, a price), its look-ups are read once.
    const ReadOnce step(db());
    const OverStockRule& rule = overStockRule(window);
    const StockAnswer answer = resolveOverStock(parent, rule, line, quantity, substitute);
    if (!quantityStands(answer)) return answer;
    // The substitute stays on the line with no quantity and is priced at 0, so the confirmation
    // and the amount check below are skipped.
    if (answer == StockAnswer::Substituted && rule.substituteClearsQuantity) {
        line.issued.reset();
        price(line, 0);
        return answer;
    }
    // The price shown is the one the line holds before this quantity is priced, or 0 when it has
    // none.
    if (confirmsLargeQuantity && !frmOverQty::Confirm(parent, line.description, quantity, line.unitPrice.value_or(0)))
        return StockAnswer::Cancelled;
    // Pricing runs on a copy, so a refused amount leaves the line's earlier quantity and prices in
    // place.
    EntryLine priced = line;
    priced.issued = quantity;
    price(priced, quantity);
    // Refused here, as it is typed: a posting cannot hold the amount, and every Save would fail.
    if (!amountsInRange(priced)) {
        Prompt::message(QStringLiteral("The amount of this line is more than a posting can hold (%1). Please enter a "
                                       "smaller quantity.")
                            .arg(formatNumber(kMaxAmount, QStringLiteral("#,##0.00"))),
                        QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
        return StockAnswer::Refused;
    }
    line = priced;
    return answer;
}

// The frequency itself becomes the quantity. The step runs on a copy, so an answer that does not
// stand also discards a substitute taken on the way.
EntryLine LineStep::dosageChosen(const EntryLine& line, double frequency) const {
    if (frequency <= 0 || !line.hasItem()) return line;
    EntryLine changed = line;
    return quantityStands(quantityChanged(changed, frequency)) ? changed : line;
}

// The earlier over-stock choice belonged to the previous item, so it is cleared even when there is
// no quantity to check. A quantity already entered, say 5, is checked again against the new item's
// stock.
StockAnswer LineStep::itemChanged(EntryLine& line) const {
    line.overStockChoice.clear();
    if (line.issuedQuantity() <= 0) return StockAnswer::Enough;
    return quantityChanged(line, line.issuedQuantity());
}

// Prices the quantity already on the line, with no stock question, confirmation or amount check.
void LineStep::repriced(EntryLine& line) const {
    const ReadOnce step(db());
    price(line, line.issuedQuantity());
}

}  // namespace tablora
