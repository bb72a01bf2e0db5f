// frmCommEntry: the "..." look-up of a line's drug or dosage, and the barcode check.
#include "app/GridUtils.h"
#include "app/ItemLookups.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "dispensing/GridCellEditor.h"
#include "dispensing/RequestGrid.h"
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
DrugPickList& drugList() {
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
    reportAndEnd(QStringLiteral("prjTablora.frmCommEntry.cmdEntry_Click"), [this](ErrorScope& s) {
        s.line(100);
        bool accepted = false;
        const int c = grdItemList->Col();
        if (c == col::Code) lookupDrug(accepted);
        else if (c == col::Dosage) lookupDosage(accepted);
        s.line(102);
        if (accepted) grdItemList->setText(txtEntry->text());
        if (txtEntry->text().isEmpty()) return;
        if (accepted) editor->acceptAndMoveRight();
        else if (txtEntry->isVisible()) txtEntry->setFocus();
    });
}

void frmCommEntry::lookupDrug(bool& accepted) {
    FlexGrid& g = *grdItemList;
    const int row = g.Row();
    if (PharmaSwitches().IsKeelmarHospital()) {
        frmListDrugs locations(this);
        Prompt::exec(&locations);
        // This window's lines only; the program's location stays.
        if (!locations.LocationID.isEmpty()) m_locationID = locations.LocationID;
    }
    bool proceed = true;
    const QString text = txtEntry->text();
    if (!isNumericText(text)) {
        txtEntry->setText(gByGeneric ? drugList().ShowList() : drugList().ShowList(text, m_locationID));
    } else {
        const QString code = !isGenericRow(g, row) ? text
                             : gByGeneric          ? drugList().ShowList()
                                                   : drugList().ShowList(QString(), m_locationID);
        if (code.isEmpty()) proceed = false;
        else txtEntry->setText(code);
    }
    if (gCheckBarcode) return checkBarcode(accepted, proceed);

    if (IsItemInGrid(g, col::Code, txtEntry->text(), 1)) return showDuplicate();
    if (gByGeneric) txtEntry->setText(GetItemByGeneric(txtEntry->text().trimmed()));
    if (!searchDrug(txtEntry->text()) || !proceed) {
        txtEntry->setFocus();
        return;
    }
    if (gDrug->Drug.Status) return showInactive();
    fillDrugColumns(row, true);
    applyPrice(row, pricing().price(gDrug->Drug.DrugCode, DrugPrices::of(gDrug->Drug), leadingNumber(g.TextMatrix(row, col::Issued))),
               -1);
    if (IsMDRPItem(gDrug->Drug.DrugCode) == 1) g.setCellBackColor(row, col::Code, mdrpColor());
    else g.setCellBackColor(row, col::Code, systemColor(SystemColor::InfoBackground));
    lblPatInfo[6]->setText(TotalCharges(g));
    if (isGenericRow(g, row)) {
        g.setTextMatrix(row, col::Number, g.TextMatrix(row, col::Number).remove(u'+'));
        g.setTextMatrix(row, col::GenericMark, QString());
    }
    g.setTextMatrix(row, col::BarCode, gDrug->Drug.Invent.Barcode);
    // The cell takes the found item's own code, also when a barcode was scanned.
    txtEntry->setText(gDrug->Drug.DrugCode);
    accepted = true;
}

void frmCommEntry::checkBarcode(bool& accepted, bool proceed) {
    FlexGrid& g = *grdItemList;
    const int row = g.Row();
    const QString scanned = txtEntry->text();
    g.setTextMatrix(row, col::BarcodeVerified, QString());
    const QString barcode = g.TextMatrix(row, col::BarCode);
    if (scanned == barcode || barcode.isEmpty()) {
        g.setTextMatrix(row, col::BarcodeVerified, QStringLiteral("1"));
        return moveToNextBarcodeRow();
    }
    frmMessageBoxBarCode question(this);
    Prompt::exec(&question);
    if (gBarcodeRetryScan) {
        g.setTextMatrix(row, col::BarcodeVerified, QStringLiteral("0"));
        setCellPicture(g, row, col::Number, CellPicture::Wrong);
        g.setCurrentCell(editor->BarcodeRow - 1, col::Code);
        txtEntry->setText(g.TextMatrix(editor->BarcodeRow, col::Code));
        return;
    }
    if (gBarcodeCancelRequest) {
        cmdCancel_Click();
        // Only a line really cancelled counts as checked.
        if (!isCancelledRow(g, row)) {
            g.setTextMatrix(row, col::BarcodeVerified, QStringLiteral("0"));
            return;
        }
        g.setTextMatrix(row, col::BarcodeVerified, QStringLiteral("1"));
        return moveToNextBarcodeRow();
    }
    // Change request: the line becomes the scanned drug, once found and active.
    g.setTextMatrix(row, col::BarcodeVerified, QStringLiteral("0"));
    // A scanned barcode is compared by the item it names.
    if (IsItemInGrid(g, col::Code, GetItemByBarcode(scanned), 1)) return showDuplicate();
    if (!searchDrug(scanned) || !proceed) {
        txtEntry->setFocus();
        return;
    }
    if (gDrug->Drug.Status) return showInactive();
    fillDrugColumns(row, false);
    applyPrice(row, pricing().price(gDrug->Drug.DrugCode, DrugPrices::of(gDrug->Drug), leadingNumber(g.TextMatrix(row, col::Issued))),
               -1);
    lblPatInfo[6]->setText(TotalCharges(g));
    if (isGenericRow(g, row)) {
        g.setTextMatrix(row, col::Number, g.TextMatrix(row, col::Number).remove(u'+'));
        g.setTextMatrix(row, col::GenericMark, QString());
    }
    g.setTextMatrix(row, col::BarCode, gDrug->Drug.Invent.Barcode);
    g.setTextMatrix(row, col::BarcodeVerified, QStringLiteral("1"));
    setCellPicture(g, row, col::Number, CellPicture::Check);
    txtEntry->setText(gDrug->Drug.DrugCode);
    accepted = true;
}

void frmCommEntry::moveToNextBarcodeRow() {
    FlexGrid& g = *grdItemList;
    qint16& barcodeRow = editor->BarcodeRow;
    if (barcodeRow == g.Rows() - 1) {
        setCellPicture(g, g.Row(), col::Number, CellPicture::Check);
        g.setCurrentCell(barcodeRow - 1, col::Code);
        txtEntry->setText(g.TextMatrix(barcodeRow, col::Code));
    } else if (barcodeRow != 0) {
        setCellPicture(g, g.Row(), col::Number, CellPicture::Check);
        const int next = barcodeRow + 1;
        g.setCurrentCell(next - 1, col::Code);
        barcodeRow = qint16(next);
        txtEntry->setText(g.TextMatrix(barcodeRow, col::Code));
    } else {
        barcodeRow = 2;
    }
    editor->PutTextBox(barcodeRow, g.Col(), int(editor->EntryControlKind.value(g.Col())), editor->EntryMaxLength.value(g.Col()));
}

void frmCommEntry::lookupDosage(bool& accepted) {
    FlexGrid& g = *grdItemList;
    accepted = gDosage->GetInfo(txtEntry->text());
    if (!accepted) {
        txtEntry->setText(gDosageList->ShowList());
        accepted = gDosage->GetInfo(txtEntry->text());
    }
    if (!accepted) return;
    txtEntry->setText(gDosage->DosageID);
    if (leadingNumber(g.TextMatrix(g.Row(), col::Requested)) <= 0)
        g.setTextMatrix(g.Row(), col::Requested, QString::number(gDosage->Frequency));
}

}  // namespace tablora
