// The manual posting windows: entering an item, a dosage, a quantity or a remark on a line.
#include "posting/manual/ManualEntry.h"
#include "app/ItemLookups.h"
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "shared/entry/EntryLookup.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/LineStep.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"

#include <QLineEdit>
#include <QTableWidgetItem>

namespace tablora {

namespace {
DrugPickList& manualEntryDrugs() { return drugPickList(QStringLiteral("ManualEntry")); }
}  // namespace

const DrugService::DrugObject* ManualEntry::searchDrug(const QString& code, const QString& locationId) {
    return gDrug->Drug.SearchDrug(code.trimmed(), locationId) ? &gDrug->Drug : nullptr;
}

LinePricing ManualEntry::pricing(const EntryLine& line) const {
    PricingContext context = priceContext();
    context.locationId = line.stockedAt(m_locationID);
    return LinePricing(context);
}

void ManualEntry::markAntibiotic(int row) {
    const QString colour = GetAntibioticClassColor(lines->line(row).itemCode);
    if (colour.isEmpty()) return;
    for (int c = mcol::Code; c < mcol::Code + m_variant.antibioticColumns; ++c) {
        grdItemList->setCellForeColor(row, c, bgr(colour.toUInt()));
        if (QTableWidgetItem* it = grdItemList->item(row - 1, c)) {
            QFont f = it->font();
            f.setBold(true);
            it->setFont(f);
        }
    }
}

void ManualEntry::fillFoundDrug(EntryLine& line, const DrugService::DrugObject& drug, double q) const {
    line.itemCode = drug.DrugCode;
    line.description = drug.DrugName + u' ' + drug.Description;
    // The facts were read with the drug's search.
    const ItemFacts facts = ReadItemFacts(drug.DrugCode, line.stockedAt(m_locationID));
    line.brandName = facts.brandName;
    line.uom = facts.unitOfMeasure;
    line.stock = drug.Invent.StockOnHand;
    putPrice(line, pricing(line).price(drug.DrugCode, ItemPrices::of(drug), q));
}

void ManualEntry::priceQuantity(EntryLine& line, double q) const {
    const LinePrice price = pricing(line).quantityAmount(line.itemCode, line.unitPrice.value_or(0),
                                                         line.fixedCharge.value_or(0), q, line.priceInCents);
    line.unitPrice = price.unitPrice;
    line.priceInCents = price.inCents;
    line.amount = price.amount;
    line.mdrp = line.mdrp || price.mdrp;
}

LineStep ManualEntry::lineStep() {
    return {this, StockWindow::Manual, [this](EntryLine& line) { return substitute(line); },
            [this](EntryLine& line, double q) { priceQuantity(line, q); }};
}

void ManualEntry::cmdEntry_Click() {
    reportAndEnd(handlerName("cmdEntry_Click"), [this](ErrorScope& s) {
        s.line(100);
        if (!lines->isLine(grdItemList->Row())) return;
        bool accepted = false;
        const int c = grdItemList->Col();
        if (c == mcol::Code) {
            if (patientKey().isEmpty()) {
                Prompt::message(m_variant.noPatientMessage, QStringLiteral("Tablora"), Prompt::Icon::Information);
                if (idBox()->isEnabled()) idBox()->setFocus();
                return;
            }
            lookupDrug(accepted);
        } else if (c == mcol::Dosage) {
            lookupDosage(accepted);
        }
        s.line(102);
        // An emptied box keeps the focus too.
        if (!finishLookup(*editor, accepted) && txtEntry->isVisible()) txtEntry->setFocus();
    });
}

void ManualEntry::lookupDrug(bool& accepted) {
    const int row = grdItemList->Row();
    // The pharmacy chosen is this line's: the window's other lines stay where they were checked.
    QString location = m_locationID;
    const QString code = pickItemCode(*txtEntry, location, manualEntryDrugs(), *lines, row);
    if (code.trimmed().isEmpty()) return;
    const DrugService::DrugObject* found = searchDrug(code, location);
    if (!found || !ProceedCharge(*found)) return;
    const DrugService::DrugObject& drug = *found;
    if (drug.Status) {
        Prompt::message(m_variant.inactiveMessage, m_variant.inactiveTitle, Prompt::Icon::Information);
        return;
    }
    if (!itemHasStock(StockWindow::Manual, drug.DrugName, drug.Invent.StockOnHand)) return;
    // A quantity already committed is checked again against the new item's stock.
    EntryLine line = lines->line(row);
    line.locationId = location;
    fillFoundDrug(line, drug, line.issuedQuantity());
    if (!quantityStands(lineStep().itemChanged(line))) return;
    lines->setLine(row, line);
    showTotal();
    // The box takes the found item's own code, also when a barcode was scanned.
    txtEntry->setText(drug.DrugCode);
    accepted = true;
}

void ManualEntry::lookupDosage(bool& accepted) {
    const int row = grdItemList->Row();
    accepted = lookUpDosage(*txtEntry);
    if (!accepted) return;
    EntryLine line = lines->line(row);
    line.dosage = gDosage->DosageID;
    lines->setLine(row, lineStep().dosageChosen(line, gDosage->Frequency));
    showTotal();
    if (gShowAntibioticColor) markAntibiotic(row);
}

void ManualEntry::commitRemarks(const QString& typed) {
    reportAndEnd(handlerName("txtEntry_DblClick"), [this, &typed](ErrorScope& s) {
        s.line(100);
        const int row = grdItemList->Row();
        if (!lines->isLine(row)) return;
        lines->edit(row, [&typed](EntryLine& line) { line.remarks = typed; });
        editor->acceptAndMoveRight();
    });
}

bool ManualEntry::substitute(EntryLine& line) {
    const QString location = line.stockedAt(m_locationID);
    const QString code = manualEntryDrugs().ShowList({}, location);
    if (code.trimmed().isEmpty()) return false;
    const DrugService::DrugObject* drug = searchDrug(code, location);
    if (!drug) {
        Prompt::message(m_variant.substituteNotFound, m_variant.substituteNotFoundTitle,
                        m_variant.substituteNotFoundIcon);
        return false;
    }
    // A restricted substitute is refused like any other item.
    if (!ProceedCharge(*drug)) return false;
    fillFoundDrug(line, *drug, line.issuedQuantity());
    return true;
}

void ManualEntry::commitQuantity(const QString& typed) {
    reportAndEnd(handlerName("txtEntry_DblClick"), [this, &typed](ErrorScope& s) {
        s.line(100);
        const int row = grdItemList->Row();
        if (!lines->isLine(row)) return;
        const std::optional<double> read = typedQuantity(typed);
        if (!read) return;
        const double q = *read;
        if (HasFraction(typed.trimmed())) return ShowInfo(QStringLiteral("Invalid quantity because of the decimal."));
        s.line(102);
        // The line is changed on a copy: a refused commit keeps it as it was.
        EntryLine line = lines->line(row);
        if (!quantityStands(lineStep().quantityChanged(line, q))) {
            if (txtEntry->isEnabled() && txtEntry->isVisible()) txtEntry->setFocus();
            return;
        }
        s.line(106);
        lines->setLine(row, line);
        showTotal();
        editor->acceptAndMoveRight();
    });
}

}  // namespace tablora
