// frmCommEntry: the pending lines, their prices and their colours.
#include "app/ItemLookups.h"
#include "app/PriceLookups.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/GridCellEditor.h"
#include "dispensing/RequestGrid.h"
#include "dispensing/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "shared/clsInvGeneric.h"
#include "shared/clsInvMaster.h"
#include "shared/clsInvSupplier.h"
#include "suite/DrugService.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolTip>

namespace tablora {

namespace {
// Fills the request grid from the patient's pending records and colours its rows. Data passes from
// the recordset through the shared gDrug->Drug object into the grid: searchDrug loads that object,
// and writeDrugLine, fillDrugColumns and the pricing then read it, so the search has to come first
// for each drug. Prices are written by applyPrice after the descriptive columns. The marking
// methods read the finished cells and therefore run after the column they test is filled. Grid
// rows count from 1, with the heading as row 0.
QString fieldNumber(const Recordset& rs, const QString& field) { return plainNumber(rs.value(field).toDouble()); }

}  // namespace

// The result is twofold: the found drug stays in gDrug->Drug for the callers to read, and
// gDrugFound repeats the return value. The admission number goes into the search only while switch
// 89 is on; otherwise the patient argument is empty.
bool frmCommEntry::searchDrug(const QString& code) {
    const QString patient = GetInvSwitch(QStringLiteral("89")) ? admission() : QString();
    gDrugFound = gDrug->Drug.SearchDrug(code, m_locationID, patient);
    return gDrugFound;
}

// Accepted records are written from row 1 on, and the row number moves only after a line is
// written, so a skipped record leaves no gap: of three records whose second is not found, the
// first fills row 1 and the third row 2.
void frmCommEntry::loadPendingLines() {
    FlexGrid& g = *grdItemList;
    Recordset rs = gDrug->Drug.ListPendingRequests(PatientID, RequestedStationID);
    const int keepRow = g.Row();
    const int keepCol = g.Col();
    // Set before the test for an empty result, so that a patient without pending lines also clears
    // an earlier target location.
    lblTargetLocationID->setText(gClientCode == QLatin1String("QVX") && !rs.eof() ? rs.text(QStringLiteral("TargetLocationID"))
                                                                                  : QString());
    // With no records the grid, the total and the list profile stay as they were.
    if (rs.eof()) return;
    // The first record's doctor decides for the whole request. Records for doctors A, B, A load
    // only the two of A; if the first record has no doctor, no record is skipped for its doctor.
    const QString doctor = rs.text(QStringLiteral("DoctorID")).trimmed();
    if (!doctor.isEmpty()) {
        txtDocCode->setText(doctor);
        lblPatInfo[3]->setText(QStringLiteral(" DR. ") + rs.text(QStringLiteral("Doctor")));
    }
    int row = 1;
    bool lastGeneric = false;
    for (; !rs.eof(); rs.MoveNext()) {
        if (!doctor.isEmpty() && rs.text(QStringLiteral("DoctorID")).trimmed() != doctor) continue;
        const QString code = rs.text(QStringLiteral("Drug Code"));
        const bool generic = toBool(rs.value(QStringLiteral("IsGeneric")));
        if (generic) {
            // The search also loads Generic.GenericName, which the line below writes. A generic
            // that is not found is passed over before the grid grows.
            if (!gDrug->Drug.Generic.Search(code)) continue;
            g.setRows(row + 1);
            writeGenericLine(row, rs, gDrug->Drug.Generic.GenericName);
        } else {
            if (!searchDrug(code)) continue;
            // The grid needs row + 1 rows because the heading counts as one; writing row 1 takes
            // two.
            g.setRows(row + 1);
            writeDrugLine(row, rs);
            const double q = rs.value(QStringLiteral("Quantity")).toDouble();
            // Needs the drug that searchDrug has just loaded. The column that was current before
            // loading receives the MDRP colour, if the price asks for it.
            applyPrice(row, pricing().price(gDrug->Drug.DrugCode, DrugPrices::of(gDrug->Drug), q), keepCol);
        }
        lastGeneric = generic;
        ++row;
        // Row() counts the heading and setCurrentCell does not, hence the minus one: row 3 of the
        // grid is row 2 of the table.
        if (keepRow >= 1) g.setCurrentCell(keepRow - 1, keepCol);
    }
    if (gCheckBarcode)
        for (int r = 1; r < g.Rows(); ++r)
            setCellPicture(g, r, col::Number, lastGeneric ? CellPicture::DiscountOn : CellPicture::Uncheck);
    // The total is taken from the grid's cells, so it can only be formed once all lines have their
    // amounts.
    lblPatInfo[6]->setText(headerTotalText(g));
    // A grid without a current cell stands on its first line.
    const int current = qMax(1, g.Row());
    LoadListProfile(lblPatInfo[7]->text(), g.TextMatrix(current, col::Code), qint16(current));
}

// A generic line names no product yet, so stock and selling price show "n/a" instead of a number.
// The plus after the line number (row 3 shows "3+") and the star in GenericMark set it apart from
// a drug line.
void frmCommEntry::writeGenericLine(int row, const Recordset& rs, const QString& genericName) {
    FlexGrid& g = *grdItemList;
    const QString code = rs.text(QStringLiteral("Drug Code"));
    g.setTextMatrix(row, col::Number, QString::number(row) + u'+');
    g.setTextMatrix(row, col::Code, code);
    g.setTextMatrix(row, col::GenericName, genericName);
    g.setTextMatrix(row, col::Description, QStringLiteral("G: ") + genericName);
    g.setTextMatrix(row, col::BrandName, GetBrandName(code));
    g.setTextMatrix(row, col::UOM, GetUnitOfMeasure(code));
    g.setTextMatrix(row, col::Dosage, rs.text(QStringLiteral("Dosage")));
    g.setTextMatrix(row, col::Requested, fieldNumber(rs, QStringLiteral("Quantity")));
    // The issued quantity starts out equal to the requested one.
    g.setTextMatrix(row, col::Issued, fieldNumber(rs, QStringLiteral("Quantity")));
    g.setTextMatrix(row, col::Stock, QStringLiteral("n/a"));
    g.setTextMatrix(row, col::Remarks, rs.text(QStringLiteral("Remarks")));
    g.setTextMatrix(row, col::SellPriceIn, QStringLiteral("n/a"));
    g.setTextMatrix(row, col::RequestNumber, rs.text(QStringLiteral("RequestNumber")));
    g.setTextMatrix(row, col::Nurse, rs.text(QStringLiteral("user")));
    g.setTextMatrix(row, col::RequestDate, rs.text(QStringLiteral("Request Date")));
    g.setTextMatrix(row, col::RequestedCode, code);
    g.setTextMatrix(row, col::GenericMark, QStringLiteral("*"));
    g.setTextMatrix(row, col::FixedCharge, plainNumber(GetFixedCharge(code).toDouble()));
    // Comes after the FixedCharge cell is written, because the marking reads that column; it goes
    // through the whole grid, not just this row.
    Mark_FixedPrice();
    if (gCheckBarcode) {
        g.setTextMatrix(row, col::BarCode, rs.text(QStringLiteral("Barcode")));
        g.setTextMatrix(row, col::BarcodeVerified, QStringLiteral("0"));
    }
    setCellPicture(g, row, col::SCDiscount, CellPicture::DiscountOff);
}

// Reads gDrug->Drug, so a successful searchDrug for this record must come before it. The new price
// is left to applyPrice.
void frmCommEntry::writeDrugLine(int row, const Recordset& rs) {
    FlexGrid& g = *grdItemList;
    g.setTextMatrix(row, col::Number, QString::number(row));
    fillDrugColumns(row, true);
    g.setTextMatrix(row, col::Dosage, rs.text(QStringLiteral("Dosage")));
    g.setTextMatrix(row, col::Requested, fieldNumber(rs, QStringLiteral("Quantity")));
    g.setTextMatrix(row, col::Issued, fieldNumber(rs, QStringLiteral("Quantity")));
    g.setTextMatrix(row, col::Remarks, rs.text(QStringLiteral("Remarks")));
    g.setTextMatrix(row, col::RequestNumber, rs.text(QStringLiteral("RequestNumber")));
    g.setTextMatrix(row, col::Nurse, rs.text(QStringLiteral("user")));
    g.setTextMatrix(row, col::RequestDate, rs.text(QStringLiteral("Request Date")));
    g.setTextMatrix(row, col::RequestedCode, gDrug->Drug.DrugCode);
    if (gCheckBarcode) {
        g.setTextMatrix(row, col::BarCode, rs.text(QStringLiteral("Barcode")));
        g.setTextMatrix(row, col::BarcodeVerified, QStringLiteral("0"));
    }
    // The amount stored with the request is kept here, apart from col::Amount, which applyPrice
    // fills with the newly computed one.
    g.setTextMatrix(row, col::OldAmount, fieldNumber(rs, QStringLiteral("Amount")));
}

// Without descriptiveColumns only the description and the stock change; code, generic name, brand,
// supplier, PNF mark and unit keep what the row already shows.
void frmCommEntry::fillDrugColumns(int row, bool descriptiveColumns) {
    FlexGrid& g = *grdItemList;
    const DrugService::DrugObject& drug = gDrug->Drug;
    g.setTextMatrix(row, col::Description, drug.DrugName + u' ' + drug.Description);
    if (descriptiveColumns) {
        // Generic name, supplier and the PNF mark come from this second record, loaded by the
        // drug's code, and not from gDrug->Drug.
        clsInvMaster master;
        master.Init(db(), drug.DrugCode);
        g.setTextMatrix(row, col::Code, drug.DrugCode);
        g.setTextMatrix(row, col::GenericName, master.Generic().GenericName);
        g.setTextMatrix(row, col::BrandName, GetBrandName(drug.DrugCode));
        g.setTextMatrix(row, col::Supplier, master.Supplier().SupplierName);
        g.setTextMatrix(row, col::PNF, master.IsPNF ? QStringLiteral("PNF") : QString());
        g.setTextMatrix(row, col::UOM, GetUnitOfMeasure(drug.DrugCode));
    }
    g.setTextMatrix(row, col::Stock, plainNumber(drug.Invent.StockOnHand));
}

// The price cells are written together so that unit price, fixed charge and amount stem from one
// calculation. A negative colourColumn means no cell is highlighted, even for an MDRP price.
void frmCommEntry::applyPrice(int row, const LinePrice& price, int colourColumn) {
    FlexGrid& g = *grdItemList;
    g.setTextMatrix(row, col::SellPriceIn, price.unitPrice);
    g.setTextMatrix(row, col::SellPriceOut, price.sellOut);
    g.setTextMatrix(row, col::LastUnitPrice, price.basePrice);
    g.setTextMatrix(row, col::FixedCharge, price.fixedCharge);
    g.setTextMatrix(row, col::Amount, price.amount);
    // The FixedCharge cell above must already hold its new value, since the marking looks at the
    // cells and not at this price.
    if (price.fixedPrice) Mark_FixedPrice();
    if (price.mdrp && colourColumn >= 0) g.setCellBackColor(row, colourColumn, mdrpColor());
}

// Colours columns 1 to 23 of the rows whose fixed charge begins with a number other than 0. It
// sets colour only; a row with charge 0 keeps the one it has.
void frmCommEntry::Mark_FixedPrice() {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntry.Mark_FixedPrice"));
    try {
        scope.line(100);
        FlexGrid& g = *grdItemList;
        for (int r = 1; r < g.Rows(); ++r)
            if (leadingNumber(g.TextMatrix(r, col::FixedCharge)) != 0)
                for (int c = 1; c <= 23; ++c) g.setCellForeColor(r, c, fixedPriceColor());
    } catch (...) {
        scope.raise();
    }
}

void frmCommEntry::MarkAntiBiotic() {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntry.MarkAntiBiotic"));
    try {
        scope.line(100);
        FlexGrid& g = *grdItemList;
        for (int r = 1; r < g.Rows(); ++r) {
            // The colour arrives as the text of a decimal number, and an empty text means the item
            // has no class colour. Text that is no number would give 0 from toUInt.
            const QString colour = GetAntibioticClassColor(g.TextMatrix(r, col::Code));
            if (colour.isEmpty()) continue;
            for (int c = 1; c <= 3; ++c) {
                g.setCellForeColor(r, c, bgr(colour.toUInt()));
                // The table's own items count from 0 without the heading, hence r - 1. A cell that
                // was never filled has no item, and its font cannot be set.
                if (QTableWidgetItem* it = g.item(r - 1, c)) {
                    QFont f = it->font();
                    f.setBold(true);
                    it->setFont(f);
                }
            }
        }
    } catch (...) {
        scope.raise();
    }
}

// An item the procedure does not return counts as not Medicare. One that is returned counts as
// Medicare unless its type is exactly "N", so an empty type passes as well.
bool frmCommEntry::IsMedicareItem(const QString& itemCode) {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntry.IsMedicareItem"));
    try {
        scope.line(100);
        Recordset rs = db().call(QStringLiteral("Pharma_IsMedicareItem"), {itemCode});
        return !rs.eof() && rs.text(QStringLiteral("MedicareType")) != QLatin1String("N");
    } catch (...) {
        scope.raise();
    }
}

// Asks the database once per row, so the time it takes grows with the list.
void frmCommEntry::colourNonMedicare() {
    FlexGrid& g = *grdItemList;
    for (int r = 1; r < g.Rows(); ++r) {
        if (IsMedicareItem(g.TextMatrix(r, col::Code))) continue;
        g.setCellBackColor(r, col::Code, nonMedicareColor());
        g.setCellBackColor(r, col::GenericName, nonMedicareColor());
    }
}

// Only observes the grid's mouse events; each event still goes on to QDialog, so selection and
// clicks work as usual.
bool frmCommEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdItemList->viewport()) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            // The position is relative to the viewport, which is what columnAt expects; beside the
            // last column it gives -1.
            m_mouseCol = grdItemList->columnAt(static_cast<QMouseEvent*>(event)->position().toPoint().x());
        }
        // The tip shows the remarks of the current row, not of the row under the pointer. With the
        // heading alone there is no line to read.
        if (event->type() == QEvent::MouseMove && grdItemList->Rows() > 1)
            grdItemList->setToolTip(QStringLiteral("REMARKS: ") + grdItemList->TextMatrix(grdItemList->Row(), col::Remarks));
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tablora
