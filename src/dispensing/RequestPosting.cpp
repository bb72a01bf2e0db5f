/*
 * Posts the savable lines of a request grid to the stock card under one charge slip number, and
 * afterwards copies the posted lines to the charge print buffer. post() walks the rows and
 * saveRow() does the work, adding each posted row to m_posted; fillChargePrint() and undoMarks()
 * read that list, so they belong after post(). Drug searches share one global component that holds
 * the drug last searched, so a price or stock figure must be read right after its own search. The
 * two free functions use the same component to refresh the stock column and to look for inactive
 * drugs.
 */
#include "dispensing/RequestPosting.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/PrintBuffers.h"
#include "app/clsPharmaSwitches.h"
#include "app/frmShift.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/LinePricing.h"
#include "dispensing/RequestGrid.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/VbDate.h"
#include "posting/PostedReprint.h"
#include "suite/DrugService.h"

namespace tablora {

namespace {

DrugService::DrugObject& drug() { return gDrug->Drug; }

// With inventory switch 89 the component looks the drug up for the admission.
bool searchDrug(const QString& code, const QString& locationId, const QString& admissionNumber) {
    const QString patient = GetInvSwitch(QStringLiteral("89")) ? admissionNumber.trimmed() : QString();
    gDrugFound = drug().SearchDrug(code, locationId, patient);
    return gDrugFound;
}

}  // namespace

// Keeps a reference to the grid, which therefore has to outlive this object.
RequestPosting::RequestPosting(FlexGrid& grid, RequestPostingHeader header, bool checkBarcode)
    : m_grid(grid), m_header(std::move(header)), m_checkBarcode(checkBarcode) {}

// Stops at the first line that refuses. Lines posted before it keep their mark and stay in
// m_posted until undoMarks() clears the marks.
bool RequestPosting::post() {
    for (int row = 1; row < m_grid.Rows(); ++row)
        if (CanSaveRow(m_grid, row, m_checkBarcode) && !saveRow(row)) return false;
    return true;
}

// A line without a request number has nothing to check. Otherwise any non-empty status means the
// request was dealt with, and the true returned here makes saveRow() stop the whole posting.
bool RequestPosting::servedElsewhere(int row) const {
    const QString request = m_grid.TextMatrix(row, col::RequestNumber).trimmed();
    if (request.isEmpty()) return false;
    Recordset rs = db().open(QStringLiteral("SELECT ISNULL(trim(RecordStatus), '') AS Status FROM "
                                            "STATION..tbNurseCommunicationFile WHERE RequestNumber = ?"),
                             {request});
    if (rs.eof() || rs.text(QStringLiteral("Status")).isEmpty()) return false;
    // Another workstation posted or withdrew the request since this window loaded it.
    Prompt::message(QStringLiteral("The request for ") + m_grid.TextMatrix(row, col::Description).trimmed() +
                        QStringLiteral(" was already processed at another workstation. Nothing was saved; please "
                                       "close the window and open the request again."),
                    QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
    return true;
}

// The grid's amount is used when it is above zero. Otherwise the line is priced afresh: 4 issued
// at 12.50 gives 50, and a drug that is not found gives 0.
double RequestPosting::lineAmount(int row) const {
    const double amount = numericValue(m_grid.TextMatrix(row, col::Amount));
    if (amount > 0) return amount;
    // The line's own drug prices it, never whichever drug was searched last.
    const double quantity = numericValue(m_grid.TextMatrix(row, col::Issued));
    if (!searchDrug(m_grid.TextMatrix(row, col::Code), m_header.locationId, m_header.admissionNumber)) return 0;
    return drug().Invent.SellingPriceIn * quantity;
}

// True means posting may go on, which includes lines with nothing to post; false ends post().
bool RequestPosting::saveRow(int row) {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntry.SaveRow"));
    try {
        const FlexGrid& g = m_grid;
        scope.line(100);
        // Has to come before the numeric test below: a cancelled line has "XXX" as its issued
        // quantity and would be skipped there without its request being revoked.
        if (isCancelledRow(g, row)) {
            const QString request = g.TextMatrix(row, col::RequestNumber).trimmed();
            if (!request.isEmpty()) drug().RevokePendingRequest(request, gUserCode);
            return true;
        }
        scope.line(102);
        // Skipping posted lines keeps a repeated post() from writing a second stock card entry for
        // them.
        if (isDelayedRow(g, row) || isPostedRow(g, row) || g.TextMatrix(row, col::Code).isEmpty()) return true;
        // A line whose quantity was withdrawn but whose mark was edited away has nothing to issue.
        if (!isNumericText(g.TextMatrix(row, col::Issued))) return true;
        if (servedElsewhere(row)) return false;
        scope.line(104);
        const double amount = lineAmount(row);
        scope.line(106);
        // The number is taken at the first line that really posts and then shared by the rest, so
        // a grid of cancelled or delayed lines uses up none.
        if (m_number.isEmpty()) {
            DocumentNumber slip(DocumentKind::ChargeSlip, m_header.admissionNumber);
            m_number = slip.take();
            if (m_number.isEmpty()) return false;
        }
        scope.line(108);
        const QString code = g.TextMatrix(row, col::Code).trimmed();
        // Values are matched by position, so the empty QVariant() entries hold places and must not
        // be removed.
        drug().AppendStockCard({m_header.hospitalNumber, m_header.admissionNumber, code,
                                formatDate(GetServerDate(), QStringLiteral("mm/dd/yyyy hh:mm:ss")), m_number,
                                numericValue(g.TextMatrix(row, col::Issued)), qint16(0), amount, gUserCode,
                                g.TextMatrix(row, col::Dosage).trimmed(), m_header.doctorCode, m_header.locationId,
                                m_header.targetLocation, m_header.roomNumber, frmShift::Shift, QVariant(), QVariant(),
                                QVariant(), QVariant(), g.TextMatrix(row, col::Remarks).trimmed(),
                                g.TextMatrix(row, col::RequestNumber).trimmed(), QVariant(), qint16(1), QVariant(),
                                g.TextMatrix(row, col::RequestedCode), QVariant(), QVariant(), gHostID});
        scope.line(110);
        const QString choice = g.TextMatrix(row, col::OverStockChoice);
        if (!choice.isEmpty())
            db().call(QStringLiteral("sp_Pharma_LogChoice"),
                      {choice, g.TextMatrix(row, col::Code), g.TextMatrix(row, col::Issued), g.TextMatrix(row, col::Stock),
                       gUserCode});
        scope.line(112);
        // Marked only after the stock card call has returned, so a line whose call throws stays
        // unposted.
        m_grid.setTextMatrix(row, col::Posted, QStringLiteral("P"));
        m_posted.append(row);
        scope.line(114);
        // Finds the entry by slip number and item, so it must follow AppendStockCard. Two lines of
        // the same item on one slip are both updated, with the same approver.
        if (!m_header.approverId.isEmpty())
            db().execute(QStringLiteral("UPDATE tbInvStockcard SET VerifyID = ? WHERE Refnum = ? AND ItemID = ?"),
                         {m_header.approverId, m_number, code});
        return true;
    } catch (...) {
        scope.raise();
    }
}

void RequestPosting::fillChargePrint(const QString& owner) const {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntry.FillChargePrint"));
    try {
        scope.line(100);
        const QString ref = number();
        // Clearing comes before the loop, as it could otherwise take away the lines just added.
        ClearChargePrint(owner, m_header.admissionNumber, ref, false);
        for (int row : m_posted) {
            scope.line(102);
            const QString code = m_grid.TextMatrix(row, col::Code).trimmed();
            ChargeLine line;
            line.owner = owner;
            line.refNum = ref;
            line.itemId = code;
            line.idNum = m_header.admissionNumber;
            // This search goes by code alone; when it finds nothing, the description shown in the
            // grid is printed instead.
            line.description = drug().SearchDrug(code)
                                   ? InpatientChargeText(drug().DrugName, drug().Description, drug().GenericName)
                                   : m_grid.TextMatrix(row, col::Description).trimmed();
            line.quantity = m_grid.TextMatrix(row, col::Issued).trimmed();
            line.amount = numericValue(m_grid.TextMatrix(row, col::Amount));
            const double quantity = numericValue(line.quantity);
            // Derived from the line's amount, whatever rule priced it: 100.00 for 3 units prints
            // 33.33. A quantity of zero gives 0 instead of a division by zero.
            line.unitPrice = quantity != 0 ? roundHalfAway(line.amount / quantity, 2) : 0;
            line.discountType = QStringLiteral("0");
            line.dosage = m_grid.TextMatrix(row, col::Dosage).trimmed();
            line.nurse = m_grid.TextMatrix(row, col::Nurse).trimmed();
            AppendCharge(line);
        }
    } catch (...) {
        scope.raise();
    }
}

// Changes the grid only; stock card entries already written are not touched.
void RequestPosting::undoMarks() const {
    for (int row : m_posted) m_grid.setTextMatrix(row, col::Posted, QString());
}

void RecomputeItemStock(FlexGrid& grid, const QString& locationId, const QString& admissionNumber) {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntry.RecomputeItemStock"));
    try {
        for (int row = 1; row < grid.Rows(); ++row) {
            scope.line(100);
            searchDrug(grid.TextMatrix(row, col::Code), locationId, admissionNumber);
            grid.setTextMatrix(row, col::Stock, plainNumber(drug().Invent.StockOnHand));
        }
    } catch (...) {
        scope.raise();
    }
}

// Returns the first line whose drug is found with a non-zero Status. Rows count from 1, so 0 can
// stand for none. A code that is not found is not reported.
int InactiveDrugLine(const FlexGrid& grid, const QString& locationId, const QString& admissionNumber, bool checkBarcode) {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntry.InactiveDrugs"));
    try {
        const bool byPatient = GetInvSwitch(QStringLiteral("89"));
        for (int row = 1; row < grid.Rows(); ++row) {
            scope.line(100);
            // Cancelled lines need their own test, because CanSaveRow() accepts their "XXX"
            // although they issue nothing.
            if (isCancelledRow(grid, row) || !CanSaveRow(grid, row, checkBarcode)) continue;
            const QString code = grid.TextMatrix(row, col::Code).trimmed();
            gDrugFound = byPatient ? drug().SearchDrug(code, locationId, admissionNumber.trimmed()) : drug().SearchDrug(code);
            if (gDrugFound && drug().Status) return row;
        }
        return 0;
    } catch (...) {
        scope.raise();
    }
}

}  // namespace tablora
