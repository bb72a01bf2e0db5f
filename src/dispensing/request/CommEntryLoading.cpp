// frmCommEntry: the pending lines, their prices and their colours.
#include "app/ItemLookups.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntryMarks.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/LineStep.h"
#include "suite/DrugService.h"

#include <QLabel>
#include <QLineEdit>

namespace tablora {

// The drug found stays in gDrug->Drug, which the next search refills. drugLine, fillDrugColumns
// and takeFoundDrug read it there, so they must run straight after the search that succeeded.
bool frmCommEntry::searchDrug(const QString& code, const QString& locationId) {
    return gDrug->Drug.SearchDrug(code, locationId);
}

// Goes through the pending rows twice: the first pass collects the drug codes for one ReadDrugs
// call, the second searches and builds each line. The lines gather in a local list and replace the
// grid's only at the end, so when nothing is pending or no row can be built, the lines already
// shown stay.
void frmCommEntry::loadPendingLines() {
    Recordset rs = gDrug->Drug.ListPendingRequests(PatientID, RequestedStationID, m_variant.pendingInOut);
    // The eof test guards the column read on the next line; whenever the condition fails the label
    // is emptied, so the target of an earlier load does not linger.
    const bool target = gClientCode == QLatin1String("QVX") && !m_variant.outpatient() && !rs.eof();
    lblTargetLocationID->setText(target ? rs.text(QStringLiteral("TargetLocationID")) : QString());
    if (rs.eof()) return;
    const QString doctor = rs.text(QStringLiteral("DoctorID")).trimmed();
    if (!doctor.isEmpty()) {
        txtDocCode->setText(doctor);
        showDoctor(QStringLiteral(" DR. ") + rs.text(QStringLiteral("Doctor")));
    }
    // Only the first line's doctor's lines load.
    auto skipped = [&rs, &doctor] {
        // Tests the row rs stands on at the call. When the first row names no doctor nothing is
        // skipped, and the lines of different doctors load together.
        return !doctor.isEmpty() && rs.text(QStringLiteral("DoctorID")).trimmed() != doctor;
    };
    QStringList codes;
    for (; !rs.eof(); rs.MoveNext())
        if (!skipped() && !toBool(rs.value(QStringLiteral("IsGeneric")))) codes << rs.text(QStringLiteral("Drug Code"));
    gDrug->Drug.ReadDrugs(codes, m_locationID);
    QVector<EntryLine> loaded;
    bool lastGeneric = false;
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
        if (skipped()) continue;
        const QString code = rs.text(QStringLiteral("Drug Code"));
        const bool generic = toBool(rs.value(QStringLiteral("IsGeneric")));
        EntryLine line;
        if (generic) {
            if (!gDrug->Drug.Generic.Search(code)) continue;
            line = genericLine(rs, gDrug->Drug.Generic.GenericName);
        } else {
            if (!searchDrug(code, m_locationID)) continue;
            line = drugLine(rs);
            const double q = rs.value(QStringLiteral("Quantity")).toDouble();
            applyPrice(line, pricing(line).price(gDrug->Drug.DrugCode, ItemPrices::of(gDrug->Drug), q));
        }
        // The number counts loaded lines, so a row dropped by a failed search leaves no gap. After
        // two lines a drug gets 3 and a generic 3+; takeFoundDrug removes the plus once a product
        // is chosen. Where generics go unnumbered they still count: drug, generic, drug gives 1,
        // blank, 3.
        if (!generic || m_variant.numberGenericLines)
            line.number = QString::number(loaded.size() + 1) + (generic ? QStringLiteral("+") : QString());
        lastGeneric = generic;
        loaded.append(line);
    }
    if (gCheckBarcode)
        for (EntryLine& line : loaded)
            line.numberPicture = lastGeneric ? CellPicture::DiscountOn : CellPicture::Uncheck;
    if (loaded.isEmpty()) return;
    const int keepRow = grdItemList->Row();
    const int keepCol = grdItemList->Col();
    lines->setLines(loaded);
    // Row() counts from 1 and setCurrentCell from 0, so row 3 goes back as 2. The old row is
    // restored only when the new list still reaches it.
    if (keepRow >= 1 && keepRow < lines->Rows()) grdItemList->setCurrentCell(keepRow - 1, keepCol);
    lblPatInfo[6]->setText(lines->headerTotalText());
    // A grid without a current cell stands on its first line.
    const int current = qMax(1, grdItemList->Row());
    showProfileOf(current);
}

EntryLine frmCommEntry::genericLine(const Recordset& rs, const QString& genericName) const {
    EntryLine line;
    const QString code = rs.text(QStringLiteral("Drug Code"));
    line.generic = true;
    line.itemCode = code;
    line.genericName = genericName;
    line.description = QStringLiteral("G: ") + genericName;
    const ItemFacts facts = ReadItemFacts(code, m_locationID);
    line.brandName = facts.brandName;
    line.uom = facts.unitOfMeasure;
    requestValues(line, rs);
    // Must follow requestValues, which fills the nurse from the user column and would overwrite
    // this one.
    line.nurse = rs.text(m_variant.nurseOfGenericLine);
    line.requestedCode = code;
    line.fixedCharge = facts.fixedCharge.toDouble();
    // A charge of 0 means no fixed price, while 12.50 sets the flag.
    line.fixedPrice = *line.fixedCharge != 0;
    return line;
}

EntryLine frmCommEntry::drugLine(const Recordset& rs) const {
    EntryLine line;
    fillDrugColumns(line, true);
    requestValues(line, rs);
    line.requestedCode = gDrug->Drug.DrugCode;
    line.oldAmount = Currency::fromVariant(rs.value(QStringLiteral("Amount")));
    return line;
}

void frmCommEntry::requestValues(EntryLine& line, const Recordset& rs) const {
    line.dosage = rs.text(QStringLiteral("Dosage"));
    line.requested = rs.value(QStringLiteral("Quantity")).toDouble();
    line.issued = line.requested;
    line.remarks = rs.text(QStringLiteral("Remarks"));
    line.requestNumber = rs.text(QStringLiteral("RequestNumber"));
    // Ties the line to its ward request when it is posted or revoked; the posting takes 0 as no
    // request.
    line.earlierRowKey = rs.value(QStringLiteral("CommunicationID")).toLongLong();
    line.nurse = rs.text(QStringLiteral("user"));
    line.requestDate = rs.text(QStringLiteral("Request Date"));
    if (gCheckBarcode) {
        line.barcode = rs.text(QStringLiteral("Barcode"));
        line.barcodeCheck = BarcodeCheck::Open;
    }
}

// With descriptiveColumns false only the description and the stock change, as for a scanned
// replacement, and the caller sets the item code itself. The line's locationId must be set before
// the call, because stockedAt picks the place whose facts are read.
void frmCommEntry::fillDrugColumns(EntryLine& line, bool descriptiveColumns) const {
    const DrugService::DrugObject& drug = gDrug->Drug;
    line.description = drug.DrugName + u' ' + drug.Description;
    if (descriptiveColumns) {
        // The facts were read with the drug's search.
        const ItemFacts facts = ReadItemFacts(drug.DrugCode, line.stockedAt(m_locationID));
        line.itemCode = drug.DrugCode;
        line.genericName = facts.genericName;
        line.brandName = facts.brandName;
        line.supplier = facts.supplierName;
        line.pnf = facts.pnf ? QStringLiteral("PNF") : QString();
        line.uom = facts.unitOfMeasure;
    }
    line.stock = drug.Invent.StockOnHand;
}

void frmCommEntry::applyPrice(EntryLine& line, const LinePrice& price) const {
    // A discounted line that takes another drug is discounted afresh on that drug's amount.
    putPrice(line, price, leadingNumber(txtDiscount->text()));
}

void frmCommEntry::MarkAntiBiotic() {
    ErrorScope scope(where("MarkAntiBiotic"));
    try {
        scope.line(100);
        markAntibiotics(*grdItemList, *lines, 3);
    } catch (...) {
        scope.raise();
    }
}

bool frmCommEntry::IsMedicareItem(const QString& itemCode) {
    ErrorScope scope(where("IsMedicareItem"));
    try {
        scope.line(100);
        return m_medicare.covers(itemCode);
    } catch (...) {
        scope.raise();
    }
}

// Only paints: a covered row is passed over with the colour it has, so a row coloured earlier is
// not reset here.
void frmCommEntry::colourNonMedicare() {
    FlexGrid& g = *grdItemList;
    for (int r = 1; r < lines->Rows(); ++r) {
        if (IsMedicareItem(lines->line(r).itemCode)) continue;
        g.setCellBackColor(r, col::Code, nonMedicareColor());
        g.setCellBackColor(r, col::GenericName, nonMedicareColor());
    }
}

}  // namespace tablora
