// frmCommEntryPres: the typed quantity, the senior-citizen discount and the price change.
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "dispensing/takehome/TakeHomeGrid.h"
#include "dispensing/takehome/frmCommEntryPres.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/WhatIsLeft.h"
#include "shared/frmPriceInOut.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"

#include <QLabel>
#include <QLineEdit>

namespace tablora {

// Every check runs before the grid is touched, and the line is edited as a copy. A return before
// setLine therefore leaves the stored line as it was: no line on the row, a typed 0, unreadable
// text, a fraction, a No to the refill question or a refused stock answer.
void frmCommEntryPres::commitQuantity(const QString& typed) {
    reportAndEnd(where("txtEntry_DblClick"), [this, &typed](ErrorScope& s) {
        s.line(100);
        const int row = flexMSEntry->Row();
        if (!lines->isLine(row)) return;
        if (typed == QLatin1String("0")) {
            Prompt::message(QStringLiteral("Zero Value is not allowed!"), QStringLiteral("MESSAGE"),
                            Prompt::Icon::Information);
            return;
        }
        const std::optional<double> read = typedQuantity(typed);
        if (!read) return;
        const double q = *read;
        if (HasFraction(typed.trimmed())) return ShowInfo(QStringLiteral("Invalid quantity because of the decimal."));
        s.line(102);
        EntryLine line = lines->line(row);
        // A line without a requested quantity counts as 0 requested. The comparison below is
        // strict: with 10 left, typing 10 raises no question and typing 11 does.
        const double left = EarlierRow{line.requested.value_or(0), line.servedBefore}.left();
        if (left < q &&
            Prompt::message(QStringLiteral("Quantity of item to be dispensed is more than the number of item left for "
                                           "refill. Patient  has ") +
                                plainNumber(left) + QStringLiteral(" item/s left for refill. DO YOU WANT TO CONTINUE?"),
                            QStringLiteral("DO YOU WANT TO CONTINUE?"), Prompt::Icon::Question,
                            Prompt::Buttons::YesNo) == Prompt::Answer::No)
            return;
        s.line(104);
        const StockAnswer answer = lineStep().quantityChanged(line, q);
        if (answer == StockAnswer::Refused) return;
        s.line(106);
        // A substitute chosen before a refusal stays on the line, as does the choice made.
        lines->setLine(row, line);
        // The line is already stored here, but the total, the editor and the save buttons move on
        // only for a quantity that stands.
        if (!quantityStands(answer)) return;
        lblPatInfo[6]->setText(TotalCharges());
        editor->acceptAndMoveRight();
        refreshSaveButtons();
    });
}

// Gives the shared quantity and item checks this window's two callbacks: one lets the user pick a
// substitute and answers false when nothing was picked, the other rewrites the amount. Both change
// the line they are handed, so the caller must store it with setLine.
LineStep frmCommEntryPres::lineStep() {
    return {this, StockWindow::TakeHome,
            [this](EntryLine& line) {
                const QString location = line.stockedAt(m_locationID);
                const QString code = drugPickList(QStringLiteral("frmCommEntryPres")).ShowList({}, location);
                if (code.trimmed().isEmpty()) return false;
                // Found where the line issues from, the substitute has that location's stock and prices.
                if (gDrug->Drug.SearchDrug(code, location)) {
                    // The line's own barcode is put back after takeDrug, so it stays the same
                    // whatever the substitute brings.
                    const QString barcode = line.barcode;
                    takeDrug(line);
                    line.barcode = barcode;
                }
                return true;
            },
            [this](EntryLine& line, double) { writeAmount(line); }};
}

void frmCommEntryPres::flexMSEntry_DblClick() {
    reportAndEnd(where("flexMSEntry_DblClick"), [this](ErrorScope& s) {
        s.line(100);
        const int row = flexMSEntry->Row();
        if (!lines->isLine(row)) return;
        // The discount goes by the column under the mouse, the price change below by the grid's
        // current column. Only the discount tests for a cancelled line.
        if (!lines->line(row).isCancelled() && m_mouseCol == thcol::SCDiscount) switchSeniorDiscount(row);
        s.line(102);
        if (flexMSEntry->Col() == thcol::Amount && !lines->line(row).isBlank() && gAllowPriceChange) changePrice(row);
    });
}

void frmCommEntryPres::switchSeniorDiscount(int row) {
    if (!lines->line(row).isPriced()) return;
    const double percent = leadingNumber(txtDiscount->text());
    // 99.5 passes and 100 is refused, so a discount can never take away the whole price.
    if (percent >= 100) {
        Prompt::message(QStringLiteral("The senior citizen discount must be below 100%."), QStringLiteral("MESSAGE"),
                        Prompt::Icon::Information);
        return;
    }
    lines->edit(row, [percent](EntryLine& l) { switchDiscount(l, percent); });
    lblPatInfo[6]->setText(lines->headerTotalText());
}

// Leaving the price dialog without an answer changes nothing. Otherwise the given amount goes
// through putAmount with the discount percentage now in the header.
void frmCommEntryPres::changePrice(int row) {
    const auto given = askLinePrice(this, lines->line(row));
    if (!given) return;
    lines->edit(row, [&](EntryLine& l) {
        l.lastUnitPrice = given->unitPrice;
        l.priceInCents = true;
        putAmount(l, Currency::fromDouble(given->amount), leadingNumber(txtDiscount->text()));
    });
}

}  // namespace tablora
