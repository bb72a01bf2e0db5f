// frmCommEntry: the "..." look-up of a line's drug or dosage, and the barcode check.
#include "app/ItemLookups.h"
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
#include "shared/entry/EntryLookup.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/ScanCheck.h"
#include "shared/frmListDrugs.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"

#include <QLabel>
#include <QLineEdit>

namespace tablora {

namespace {
DrugPickList& commEntryDrugs() { return drugPickList(QStringLiteral("frmCommEntry")); }

void showDuplicate() {
    Prompt::message(QStringLiteral("The same medicine was already requested"), QStringLiteral("Tablora"),
                    Prompt::Icon::Exclamation);
}

void showInactive() {
    Prompt::message(QStringLiteral("The drug was set to inactive.  Please refer to pharmacy warehouse staff."),
                    QStringLiteral("Tablora"));
}
}  // namespace

void frmCommEntry::takeFoundDrug(int row, bool descriptiveColumns, const QString& locationId) {
    const DrugService::DrugObject& drug = gDrug->Drug;
    lines->edit(row, [&](EntryLine& line) {
        line.locationId = locationId;
        fillDrugColumns(line, descriptiveColumns);
        line.itemCode = drug.DrugCode;
        // Another drug starts without the over-stock choice made for the last one.
        line.overStockChoice.clear();
        applyPrice(line, pricing(line).price(drug.DrugCode, ItemPrices::of(drug), line.issuedQuantity()));
        if (line.generic) {
            line.number.remove(u'+');
            line.generic = false;
        }
        line.barcode = drug.Invent.Barcode;
    });
    lblPatInfo[6]->setText(lines->totalText());
    // The box takes the found item's own code, also when a barcode was scanned.
    txtEntry->setText(drug.DrugCode);
}

void frmCommEntry::lookupDrug(bool& accepted) {
    const int row = grdItemList->Row();
    // The pharmacy chosen is this line's: the window's other lines stay where they were checked.
    const QString chosen = frmListDrugs::ChooseLocation(this);
    const QString location = chosen.isEmpty() ? m_locationID : chosen;
    bool proceed = true;
    const QString text = txtEntry->text();
    const bool generic = lines->line(row).generic;
    if (!isNumericText(text) && !generic) {
        txtEntry->setText(gByGeneric ? commEntryDrugs().ShowList() : commEntryDrugs().ShowList(text, location));
    } else {
        // A line requested by generic name offers that generic's products, whatever its id looks like.
        const QString code = !generic     ? text
                             : gByGeneric ? commEntryDrugs().ShowList()
                                          : commEntryDrugs().ShowGenericList(lines->line(row).itemCode, location);
        if (code.isEmpty())
            proceed = false;
        else
            txtEntry->setText(code);
    }
    if (gCheckBarcode) {
        ScanCheckActions actions;
        actions.cancelLine = [this](int r) {
            cmdCancel_Click();
            return lines->line(r).isCancelled();
        };
        actions.changeLine = [this, proceed, location](int r, const QString& scanned) {
            return changeToScanned(r, scanned, proceed, location);
        };
        // The out-patient window marks a line cancelled from the scan as wrong.
        actions.cancelledPicture = m_variant.outpatient() ? CellPicture::Wrong : CellPicture::Check;
        accepted = ScanCheck(this, *lines, *grdItemList, *editor, col::Code).run(actions);
        return;
    }

    // Compared after the generic name became its item: two lines never post one item.
    if (gByGeneric) txtEntry->setText(GetItemByGeneric(txtEntry->text().trimmed()));
    if (lines->findItem(txtEntry->text(), row)) return showDuplicate();
    if (!searchDrug(txtEntry->text(), location) || !proceed) {
        txtEntry->setFocus();
        return;
    }
    if (gDrug->Drug.Status) return showInactive();
    takeFoundDrug(row, true, location);
    accepted = true;
}

bool frmCommEntry::changeToScanned(int row, const QString& scanned, bool proceed, const QString& locationId) {
    // A scanned barcode is compared by the item it names.
    if (lines->findItem(GetItemByBarcode(scanned), row)) {
        showDuplicate();
        return false;
    }
    if (!searchDrug(scanned, locationId) || !proceed) {
        txtEntry->setFocus();
        return false;
    }
    if (gDrug->Drug.Status) {
        showInactive();
        return false;
    }
    takeFoundDrug(row, false, locationId);
    return true;
}

void frmCommEntry::lookupDosage(bool& accepted) {
    const int row = grdItemList->Row();
    accepted = lookUpDosage(*txtEntry);
    if (!accepted) return;
    const double frequency = gDosage->Frequency;
    lines->edit(row, [&](EntryLine& line) {
        line.dosage = gDosage->DosageID;
        // A line without an item takes no quantity.
        if (line.hasItem() && line.requested.value_or(0) <= 0) line.requested = frequency;
    });
}

}  // namespace tablora
