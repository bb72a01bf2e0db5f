// frmCommEntry: the discount switch, the price change and the typed quantity.
#include "app/Messages.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/LineStep.h"
#include "shared/frmOverQty.h"
#include "shared/frmPriceInOut.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"

#include <QLabel>
#include <QLineEdit>

namespace tablora {

// The discount percent is read from txtDiscount at every call, so an amount written here carries
// the percent that stands in the box at that moment. An amount written earlier keeps its old
// percent until it is written again.
void frmCommEntry::writeAmount(EntryLine& line, Currency amount) const {
    putAmount(line, amount, leadingNumber(txtDiscount->text()));
}

// The two actions look at different columns: the discount switch goes by m_mouseCol, the column
// last seen under the mouse, and the price change by the grid's current column. The price also
// needs a line that is not blank and gAllowPriceChange.
void frmCommEntry::grdItemList_DblClick() {
    reportAndEnd(where("grdItemList_DblClick"), [this](ErrorScope& s) {
        s.line(100);
        const int row = grdItemList->Row();
        if (!lines->isLine(row)) return;
        if (m_mouseCol == col::SCDiscount) switchSeniorDiscount(row);
        s.line(102);
        if (grdItemList->Col() == col::Amount && !lines->line(row).isBlank() && gAllowPriceChange) changePrice(row);
    });
}

void frmCommEntry::switchSeniorDiscount(int row) {
    if (!lines->line(row).isPriced()) return;
    const double percent = leadingNumber(txtDiscount->text());
    lines->edit(row, [percent](EntryLine& l) { switchDiscount(l, percent); });
    lblPatInfo[6]->setText(lines->headerTotalText());
}

// Leaving askLinePrice without an answer changes nothing. Otherwise both unit prices take the
// given one, while the amount is written as given and not worked out again from price and
// quantity.
void frmCommEntry::changePrice(int row) {
    const auto given = askLinePrice(this, lines->line(row));
    if (!given) return;
    lines->edit(row, [&](EntryLine& l) {
        l.lastUnitPrice = given->unitPrice;
        // The next quantity commit prices from the changed unit price.
        l.unitPrice = given->unitPrice;
        l.priceInCents = true;
        writeAmount(l, Currency::fromDouble(given->amount));
    });
    lblPatInfo[6]->setText(lines->totalText());
}

// The checks run from cheap to costly, and each one that fails returns before setLine, so the grid
// keeps the old quantity.
void frmCommEntry::commitQuantity(const QString& typed) {
    reportAndEnd(where("txtEntry_DblClick"), [this, &typed](ErrorScope& s) {
        s.line(100);
        const int row = grdItemList->Row();
        if (!lines->isLine(row)) return;
        s.line(102);
        const std::optional<double> read = typedQuantity(typed);
        if (!read) return;
        const double q = *read;
        // With the switch on, a line without a requested quantity counts as 0, so a positive entry
        // is refused. With 10 requested, 10 passes and 12 stops here.
        if (GetInvSwitch(QStringLiteral("110")) && lines->line(row).requested.value_or(0) < q)
            return ShowInfo(
                QStringLiteral("Quantity issued is greater then quantity requested. Transaction terminated."));
        if (HasFraction(typed.trimmed())) return ShowInfo(QStringLiteral("Invalid quantity because of the decimal."));
        s.line(104);
        // The line is changed on a copy: a refused commit leaves it as it was.
        EntryLine line = lines->line(row);
        if (!quantityStands(lineStep().quantityChanged(line, q))) return;
        s.line(106);
        // The copy must be stored before the total is read and the save buttons are judged, as
        // both work from the lines and not from the copy.
        lines->setLine(row, line);
        lblPatInfo[6]->setText(lines->totalText());
        editor->acceptAndMoveRight();
        refreshSaveButtons();
    });
}

// The step gets its substitution and its pricing as functions working on the line passed to them,
// so commitQuantity can run it on a copy. A missing unit price or fixed charge is priced as 0.
LineStep frmCommEntry::lineStep() {
    return {this, StockWindow::Request, [this](EntryLine& line) { return substituteDrug(line, line.issuedQuantity()); },
            [this](EntryLine& line, double q) {
                const double unitPrice = line.unitPrice.value_or(0);
                writeAmount(line,
                            pricing(line)
                                .quantityAmount(line.itemCode.trimmed(), unitPrice, line.fixedCharge.value_or(0), q)
                                .amount);
            }};
}

// The substitute is priced for q, the quantity being resolved, and not for the quantity the line
// holds, which may still be the earlier one.
bool frmCommEntry::resolveOverStock(EntryLine& line, double q, bool typed) {
    const auto substitute = [this, q](EntryLine& l) { return substituteDrug(l, q); };
    return quantityStands(
        tablora::resolveOverStock(this, overStockRule(StockWindow::Request), line, q, substitute, !typed));
}

// False means no drug was chosen or the chosen code was not found, and the line is then untouched.
// The search has to come before the price, which is read from gDrug->Drug.
bool frmCommEntry::substituteDrug(EntryLine& line, double q) {
    // Chosen among the drugs of the location the line issues from.
    const QString location = line.stockedAt(m_locationID);
    const QString code = drugPickList(QStringLiteral("frmCommEntry")).ShowList({}, location);
    if (code.trimmed().isEmpty() || !searchDrug(code, location)) return false;
    fillDrugColumns(line, true);
    applyPrice(line, pricing(line).price(gDrug->Drug.DrugCode, ItemPrices::of(gDrug->Drug), q));
    return true;
}

}  // namespace tablora
