// frmCommEntry: the "..." look-up of a line's drug or dosage, and the barcode check.
#include "app/ItemLookups.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "shared/entry/GridCellEditor.h"
#include "dispensing/RequestGrid.h"
#include "shared/entry/EntryLines.h"
#include "dispensing/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/frmListDrugs.h"
#include "shared/frmMessageBoxBarCode.h"
#include "suite/DosagePicker.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"

#include <QLabel>
#include <QLineEdit>

namespace tablora {

namespace {
// Turns the text in the entry box into a drug or a dosage for the current line. cmdEntry_Click
// chooses the look-up by column, and the look-up reports through "accepted" whether the editor may
// move on. A found drug passes through the shared gDrug->Drug, so searchDrug has to succeed before
// takeFoundDrug copies it into the line. With gCheckBarcode on, lookupDrug hands over to
// checkBarcode, which compares the scan with the line's barcode and steps through the lines by
// editor->BarcodeRow.
DrugPickList& drugList() {
    // The cast gives null both for an unset list and for one of another type, so both end in the
    // same error.
    auto* list = dynamic_cast<DrugPickList*>(gDrugList);
    if (!list) throw AppError(91, QStringLiteral("frmCommEntry"), QStringLiteral("Object variable not set"));
    return *list;
}

void showDuplicate() {
    Prompt::message(QStringLiteral("The same medicine was already requested"), QStringLiteral("Tablora"),
                    Prompt::Icon::Exclamation);
}

void showInactive() {
    Prompt::message(QStringLiteral("The drug was set to inactive.  Please refer to pharmacy warehouse staff."),
                    QStringLiteral("Tablora"));
}
}  // namespace

void frmCommEntry::cmdEntry_Click() {
    reportAndEnd(where("cmdEntry_Click"), [this](ErrorScope& s) {
        s.line(100);
        bool accepted = false;
        const int c = grdItemList->Col();
        // The look-ups read the line of the current row, so nothing is started when the row holds
        // none.
        if (!lines->isLine(grdItemList->Row())) return;
        if (c == col::Code) lookupDrug(accepted);
        else if (c == col::Dosage) lookupDosage(accepted);
        s.line(102);
        // An empty box ends the command here: the editor does not move and the save buttons are
        // not refreshed.
        if (txtEntry->text().isEmpty()) return;
        if (accepted) editor->acceptAndMoveRight();
        else if (txtEntry->isVisible()) txtEntry->setFocus();
        // A line just completed may be the last that kept the save back.
        refreshSaveButtons();
    });
}

// Copies the drug held in gDrug->Drug into the line within one edit, priced for the quantity the
// line already issues. A line requested by generic name becomes an ordinary one: its number "3+"
// turns into "3".
void frmCommEntry::takeFoundDrug(int row, bool descriptiveColumns) {
    const DrugService::DrugObject& drug = gDrug->Drug;
    lines->edit(row, [&](EntryLine& line) {
        fillDrugColumns(line, descriptiveColumns);
        line.itemCode = drug.DrugCode;
        applyPrice(line, pricing().price(drug.DrugCode, ItemPrices::of(drug), line.issuedQuantity()));
        if (line.generic) {
            line.number.remove(u'+');
            line.generic = false;
        }
        line.barcode = drug.Invent.Barcode;
    });
    // The total is read after the edit has ended, so that it includes the new amount.
    lblPatInfo[6]->setText(lines->totalText());
    // The box takes the found item's own code, also when a barcode was scanned.
    txtEntry->setText(drug.DrugCode);
}

void frmCommEntry::lookupDrug(bool& accepted) {
    const int row = grdItemList->Row();
    if (PharmaSwitches().IsKeelmarHospital()) {
        frmListDrugs locations(this);
        Prompt::exec(&locations);
        // This window's lines only; the program's location stays.
        if (!locations.LocationID.isEmpty()) m_locationID = locations.LocationID;
    }
    // Turns false when no code was chosen; the box then keeps its text, and this flag stops that
    // text from being taken as the choice.
    bool proceed = true;
    const QString text = txtEntry->text();
    const bool generic = lines->line(row).generic;
    // Numeric text is taken as a code and searched directly, while other text such as "amox" opens
    // the pick list.
    if (!isNumericText(text) && !generic) {
        txtEntry->setText(gByGeneric ? drugList().ShowList() : drugList().ShowList(text, m_locationID));
    } else {
        // A line requested by generic name offers that generic's products, whatever its id looks like.
        const QString code = !generic   ? text
                             : gByGeneric ? drugList().ShowList()
                                          : drugList().ShowGenericList(lines->line(row).itemCode, m_locationID);
        if (code.isEmpty()) proceed = false;
        else txtEntry->setText(code);
    }
    if (gCheckBarcode) return checkBarcode(accepted, proceed);

    if (lines->findItem(txtEntry->text(), row)) return showDuplicate();
    if (gByGeneric) txtEntry->setText(GetItemByGeneric(txtEntry->text().trimmed()));
    // The search runs even when proceed is false, so gDrug->Drug may change although the line does
    // not.
    if (!searchDrug(txtEntry->text()) || !proceed) {
        txtEntry->setFocus();
        return;
    }
    // A status other than zero means inactive; the line has not been touched at this point.
    if (gDrug->Drug.Status) return showInactive();
    takeFoundDrug(row, true);
    grdItemList->setCellBackColor(row, col::Code, IsMDRPItem(gDrug->Drug.DrugCode) == 1
                                                      ? mdrpColor()
                                                      : systemColor(SystemColor::InfoBackground));
    accepted = true;
}

// CellPicture::None means "leave the picture alone", not "remove it", so the check can change
// without the picture.
void frmCommEntry::setBarcodeCheck(int row, BarcodeCheck check, CellPicture picture) {
    lines->edit(row, [&](EntryLine& line) {
        line.barcodeCheck = check;
        if (picture != CellPicture::None) line.numberPicture = picture;
    });
}

// A matching scan moves on to the next line. Otherwise the user chooses between scanning again,
// cancelling the line and changing it to the scanned drug. "accepted" becomes true only for a
// completed change, because a match moves the editor itself through moveToNextBarcodeRow.
void frmCommEntry::checkBarcode(bool& accepted, bool proceed) {
    const int row = grdItemList->Row();
    const QString scanned = txtEntry->text();
    const QString barcode = lines->line(row).barcode;
    // A line without a barcode has nothing to compare with and counts as verified.
    if (scanned == barcode || barcode.isEmpty()) {
        setBarcodeCheck(row, BarcodeCheck::Verified, CellPicture::None);
        return moveToNextBarcodeRow();
    }
    frmMessageBoxBarCode question(this);
    Prompt::exec(&question);
    if (gBarcodeRetryScan) {
        // Scanning again keeps BarcodeRow where it is; the line is marked wrong and the box gets
        // its item code back.
        setBarcodeCheck(row, BarcodeCheck::Open, CellPicture::Wrong);
        grdItemList->setCurrentCell(editor->BarcodeRow - 1, col::Code);
        txtEntry->setText(lines->line(editor->BarcodeRow).itemCode);
        return;
    }
    if (gBarcodeCancelRequest) {
        cmdCancel_Click();
        // Only a line really cancelled counts as checked.
        if (!lines->line(row).isCancelled()) {
            setBarcodeCheck(row, BarcodeCheck::Open, CellPicture::None);
            return;
        }
        setBarcodeCheck(row, BarcodeCheck::Verified, CellPicture::None);
        moveToNextBarcodeRow();
        // The out-patient window marks a line cancelled from the scan as wrong.
        if (m_variant.outpatient()) setBarcodeCheck(row, BarcodeCheck::Verified, CellPicture::Wrong);
        return;
    }
    // Change request: the line becomes the scanned drug, once found and active.
    setBarcodeCheck(row, BarcodeCheck::Open, CellPicture::None);
    // A scanned barcode is compared by the item it names.
    if (lines->findItem(GetItemByBarcode(scanned), row)) return showDuplicate();
    if (!searchDrug(scanned) || !proceed) {
        txtEntry->setFocus();
        return;
    }
    if (gDrug->Drug.Status) return showInactive();
    takeFoundDrug(row, false);
    // Reached only when the drug is no duplicate, was found and is active; on the earlier exits
    // the line stays open.
    setBarcodeCheck(row, BarcodeCheck::Verified, CellPicture::Check);
    accepted = true;
}

void frmCommEntry::moveToNextBarcodeRow() {
    // A reference, so the assignments below change the editor's own row before openOn uses it.
    qint16& barcodeRow = editor->BarcodeRow;
    const int current = grdItemList->Row();
    if (barcodeRow == lines->Rows() - 1) {
        setBarcodeCheck(current, lines->line(current).barcodeCheck, CellPicture::Check);
        grdItemList->setCurrentCell(barcodeRow - 1, col::Code);
        txtEntry->setText(lines->line(barcodeRow).itemCode);
    } else if (barcodeRow != 0) {
        // Hands back the line's present check unchanged; only the picture becomes a tick.
        setBarcodeCheck(current, lines->line(current).barcodeCheck, CellPicture::Check);
        const int next = barcodeRow + 1;
        grdItemList->setCurrentCell(next - 1, col::Code);
        barcodeRow = qint16(next);
        txtEntry->setText(lines->line(barcodeRow).itemCode);
    } else {
        barcodeRow = 2;
    }
    editor->openOn(barcodeRow, grdItemList->Col());
}

// The typed text is tried as a dosage first, and the list opens only if that fails. The pick goes
// through GetInfo as well, since this loads gDosage, from which the line is filled.
void frmCommEntry::lookupDosage(bool& accepted) {
    const int row = grdItemList->Row();
    accepted = gDosage->GetInfo(txtEntry->text());
    if (!accepted) {
        txtEntry->setText(gDosageList->ShowList());
        accepted = gDosage->GetInfo(txtEntry->text());
    }
    if (!accepted) return;
    txtEntry->setText(gDosage->DosageID);
    const double frequency = gDosage->Frequency;
    lines->edit(row, [&](EntryLine& line) {
        line.dosage = gDosage->DosageID;
        // The dosage's frequency fills in only a missing or non-positive quantity: with frequency
        // 3 an empty quantity becomes 3, while 10 stays 10.
        if (line.requested.value_or(0) <= 0) line.requested = frequency;
    });
}

}  // namespace tablora
