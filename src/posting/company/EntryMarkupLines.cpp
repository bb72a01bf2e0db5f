// frmEntryMarkup: item, dosage, quantity and remarks of a line, the price change and Cancel Request.
#include "app/ItemLookups.h"
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "posting/company/CompanyPricing.h"
#include "posting/company/frmEntryMarkup.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/LineStep.h"
#include "shared/frmPriceInOut.h"
#include "suite/DosagePicker.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {

DrugPickList& entryMarkupDrugs() { return drugPickList(QStringLiteral("frmEntryMarkup")); }

// The drug may stand on the line: not on another line, active, and with stock where the site asks for it.
bool drugAcceptable(const EntryLines& lines, int row, const QString& code, bool tellNotFound) {
    if (lines.findItem(code, row)) {
        Prompt::message(QStringLiteral("The same medicine was already requested"), kProgramTitle,
                        Prompt::Icon::Exclamation);
        return false;
    }
    DrugService::DrugObject& drug = gDrug->Drug;
    // A successful search leaves the drug in gDrug->Drug, where the tests below and then fillItem
    // read it.
    if (!drug.SearchDrug(code, gLocationID)) {
        if (tellNotFound)
            Prompt::message(QStringLiteral("Drug code not found!"), kProgramTitle, Prompt::Icon::Exclamation);
        return false;
    }
    if (drug.Status) {
        Prompt::message(QStringLiteral("Drug was set to inactive."), QStringLiteral("MESSAGE"),
                        Prompt::Icon::Information);
        return false;
    }
    return itemHasStock(StockWindow::CompanyMarkup, drug.DrugName, drug.Invent.StockOnHand);
}
}  // namespace

// Zero passes the range test and a negative such as -5 does not. markUpGiven asks whether a value
// is present, not what it is, so a mark-up of 0 is not taken for a missing one.
std::optional<double> frmEntryMarkup::typedMarkUp() const {
    double markUp = 0;
    if (readQuantity(txtMarkUp->text(), &markUp) && markUp >= 0) return markUp;
    return std::nullopt;
}

bool frmEntryMarkup::markUpGiven() {
    if (typedMarkUp()) return true;
    Prompt::message(QStringLiteral("Please enter the mark-up percentage."), QStringLiteral("MARK-UP"),
                    Prompt::Icon::Information);
    txtMarkUp->setFocus();
    return false;
}

// Takes the item from gDrug->Drug, so a successful drugAcceptable has to come just before. The
// code is set ahead of the pricing because PriceCompanyLine reads it for the GSIS amount.
void frmEntryMarkup::fillItem(EntryLine& line) {
    const DrugService::DrugObject& drug = gDrug->Drug;
    line.itemCode = drug.DrugCode;
    line.description = drug.DrugName + u' ' + drug.Description;
    line.stock = drug.Invent.StockOnHand;
    // The new price is worked out unrounded, which ends the mark left by a price set by hand.
    line.priceInCents = false;
    PriceCompanyLine(line, priceBasis(typedMarkUp().value_or(0)), ReadItemFacts(drug.DrugCode, gLocationID),
                     drug.Invent.SellingPriceOut);
}

CompanyPriceBasis frmEntryMarkup::priceBasis(double markUp) const {
    return {markUp, m_patient.outPrice, m_variant.outpatient()};
}

// Each line keeps the mark-up it was entered with: one priced at 20 stays at 20 even if the box
// now says 30. A price changed by hand is replaced too, as the line is priced from its item again.
// A line whose item is not found at the location keeps its old figures.
void frmEntryMarkup::repriceLines() {
    DrugService::DrugObject& drug = gDrug->Drug;
    for (int row = 1; row < lines->Rows(); ++row) {
        const QString code = lines->line(row).itemCode.trimmed();
        // A line whose item left the location is named by the save.
        if (code.isEmpty() || !drug.SearchDrug(code, gLocationID)) continue;
        const double sellingPriceOut = drug.Invent.SellingPriceOut;
        const ItemFacts facts = ReadItemFacts(code, gLocationID);
        lines->edit(row, [&](EntryLine& line) {
            line.priceInCents = false;
            PriceCompanyLine(line, priceBasis(line.markUp.value_or(0)), facts, sellingPriceOut);
        });
    }
    refreshTotals();
}

// Confirms the editor's text in the code and dosage columns; elsewhere nothing is accepted. The
// choice works on a copy of the line, stored only once accepted, so a refused item leaves the
// grid's line as it was.
void frmEntryMarkup::cmdEntry_Click() {
    reportAndEnd(where("cmdEntry_Click"), [this](ErrorScope& s) {
        s.line(100);
        const int row = flexMSEntry->Row();
        if (!lines->isLine(row) || !markUpGiven()) return;
        EntryLine line = lines->line(row);
        const int c = flexMSEntry->Col();
        s.line(102);
        const bool accepted = c == cmcol::Code ? chooseItem(line) : c == cmcol::Dosage && chooseDosage(line);
        s.line(104);
        if (accepted && !txtEntry->text().isEmpty()) {
            lines->setLine(row, line);
            refreshTotals(TotalsMoment::ItemChosen);
            editor->acceptAndMoveRight();
            refreshButtons();
        } else if (txtEntry->isVisible()) {
            txtEntry->setFocus();
        }
    });
}

// The typed text may be a barcode, so it is turned into an item code first; what is still not a
// number opens the pick list.
bool frmEntryMarkup::chooseItem(EntryLine& line) {
    QString code = GetItemByBarcode(txtEntry->text().trimmed());
    if (!isNumericText(code)) code = entryMarkupDrugs().ShowList(code, gLocationID);
    txtEntry->setText(code);
    if (code.trimmed().isEmpty()) return false;
    if (!drugAcceptable(*lines, flexMSEntry->Row(), code, false)) return false;
    fillItem(line);
    // A quantity already committed is checked again against the new item's stock.
    if (!quantityStands(lineStep().itemChanged(line))) return false;
    // Written again from the line, which may hold a substitute by now, taken through lineStep.
    txtEntry->setText(line.itemCode);
    return true;
}

// The typed dosage is tried first and the list opened once if it is unknown. The frequency goes on
// through dosageChosen, which hands back the line to keep.
bool frmEntryMarkup::chooseDosage(EntryLine& line) {
    bool found = gDosage->GetInfo(txtEntry->text());
    if (!found) {
        txtEntry->setText(gDosageList->ShowList());
        found = gDosage->GetInfo(txtEntry->text());
    }
    if (!found) return false;
    txtEntry->setText(gDosage->DosageID);
    line.dosage = gDosage->DosageID;
    line = lineStep().dosageChosen(line, gDosage->Frequency);
    return true;
}

// The substitute choice behind lineStep: it overwrites the line given to it, and returns false
// with that line untouched when nothing acceptable is chosen.
bool frmEntryMarkup::takeSubstitute(EntryLine& line) {
    const QString code = entryMarkupDrugs().ShowList({}, gLocationID);
    if (code.trimmed().isEmpty()) return false;
    if (!drugAcceptable(*lines, flexMSEntry->Row(), code, true)) return false;
    fillItem(line);
    return true;
}

// Gives the shared line steps this window's own parts: how to choose a substitute and how to work
// out an amount. A line without a unit price gets amount 0.
LineStep frmEntryMarkup::lineStep() {
    return {
        this, StockWindow::CompanyMarkup, [this](EntryLine& line) { return takeSubstitute(line); },
        [](EntryLine& line, double quantity) { line.amount = CompanyAmount(line.unitPrice.value_or(0), quantity); }};
}

void frmEntryMarkup::commitQuantity(const QString& typed) {
    reportAndEnd(where("txtEntry_KeyPress"), [this, &typed](ErrorScope& s) {
        s.line(100);
        const int row = flexMSEntry->Row();
        // The mark-up is required before the quantity is read, since a substitute chosen on the
        // way is priced with it.
        if (!lines->isLine(row) || !markUpGiven()) return;
        const std::optional<double> read = typedQuantity(typed);
        if (!read) return;
        const double quantity = *read;
        s.line(102);
        // The line changes on a copy: a refused quantity leaves it as it was.
        EntryLine line = lines->line(row);
        if (!quantityStands(lineStep().quantityChanged(line, quantity))) {
            if (txtEntry->isVisible()) txtEntry->setFocus();
            return;
        }
        s.line(106);
        lines->setLine(row, line);
        refreshTotals();
        editor->acceptAndMoveRight();
        refreshButtons();
    });
}

void frmEntryMarkup::commitRemarks(const QString& typed) {
    reportAndEnd(where("txtEntry_KeyPress"), [this, &typed](ErrorScope& s) {
        s.line(100);
        const int row = flexMSEntry->Row();
        if (!lines->isLine(row) || !markUpGiven()) return;
        // Remarks touch no price or quantity, so the totals need no refresh.
        lines->edit(row, [&typed](EntryLine& l) { l.remarks = typed; });
        editor->acceptAndMoveRight();
        refreshButtons();
    });
}

void frmEntryMarkup::flexMSEntry_DblClick() {
    reportAndEnd(where("flexMSEntry_DblClick"), [this](ErrorScope& s) {
        s.line(100);
        const int row = flexMSEntry->Row();
        if (!gAllowPriceChange || flexMSEntry->Col() != cmcol::Amount || BlankRow(row)) return;
        const EntryLine& line = lines->line(row);
        if (!line.unitPrice || line.issuedQuantity() <= 0) return;
        s.line(102);
        const auto given = askPrice(this, line.description, line.issuedQuantity(),
                                    line.actualPrice.value_or(*line.unitPrice), *line.unitPrice,
                                    line.amountValue().toDouble());
        if (!given) return;
        // Rounded to centavos before use: 2.125 becomes 2.13, and 4 of them come to 8.52 instead
        // of 8.50.
        const double price = roundHalfAway(given->unitPrice, 2);
        const LineStep step = lineStep();
        lines->edit(row, [price, &step](EntryLine& l) {
            // The unit price is set ahead of repriced, as the amount is worked from it.
            // actualPrice stays, so the next change still offers the earlier price beside the new
            // one.
            l.unitPrice = price;
            l.priceInCents = true;
            step.repriced(l);
        });
        refreshTotals();
    });
}

void frmEntryMarkup::cmdClearRow_Click() {
    reportAndEnd(where("cmdClearRow_Click"), [this](ErrorScope& s) {
        s.line(100);
        const int row = flexMSEntry->Row();
        if (BlankRow(row)) return;
        if (Prompt::askBeforeDestroying(QStringLiteral("Are you sure to delete the request?"), kProgramTitle,
                                        Prompt::Icon::Question, Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
            return;
        s.line(102);
        // Carried over to the blank line, so the row keeps its number and the rows below do not
        // move.
        const QString number = lines->line(row).number;
        EntryLine blank;
        blank.number = number;
        lines->setLine(row, blank);
        cmdClearRow->setEnabled(false);
        editor->hideEditors();
        txtEntry->clear();
        if (flexMSEntry->isEnabled()) flexMSEntry->setFocus();
        refreshTotals(TotalsMoment::LineCleared);
        refreshButtons();
    });
}

}  // namespace tablora
