/*
 * Posts an employee's request lines as one charge slip and then fills the print buffer for it.
 * post writes a stock card for each line that can be saved, stamps the approver and bills the
 * discount, stopping at the first refused row. It does not undo the rows before that one, so it
 * has to run inside the caller's unit of work. fillChargePrint relies on the slip number, visit
 * and posted rows that post left behind, so it comes second on the same object.
 */
#include "posting/employee/EmployeePosting.h"
#include "app/BillingDiscount.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/PrintBuffers.h"
#include "app/StockCardWriter.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"
#include "posting/employee/EmployeePricing.h"
#include "posting/slip/SlipDiscount.h"
#include "shared/IssueStockCard.h"
#include "shared/PostedCharge.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/PostingSequence.h"
#include "suite/DrugService.h"
#include "suite/StockCardLine.h"

namespace tablora {

namespace {
const QString kWhere = QStringLiteral("prjTablora.frmEmployee.IsSaved");
// Stands in the visit number until the first posting creates the visit; postDiscount then replaces
// it.
const QString kNewVisit = QStringLiteral("NEWOPD");

bool findDrug(const QString& code, const QString& locationId) { return gDrug->Drug.SearchDrug(code, locationId); }
}  // namespace

// m_visit is read from m_header because header has already been moved from, which requires
// m_header to be declared before m_visit.
EmployeePosting::EmployeePosting(const EntryLines& lines, EmployeePostingHeader header)
    : m_lines(lines), m_header(std::move(header)), m_visit(m_header.visitNumber) {}

Refusal EmployeePosting::post() {
    Currency own;
    for (int row = 1; row < m_lines.Rows(); ++row)
        if (canSaveEmployeeLine(m_lines.line(row))) own += m_lines.line(row).lineDiscount.value_or(Currency());
    // The lines carry their own discounts only if these add up exactly to the slip's: 5.00 and
    // 7.50 match a discount of 12.50 but not one of 12.00. The answer is needed before the first
    // card is written.
    m_linesOwnDiscount = !m_header.discount.isZero() && own == m_header.discount;
    for (int row = 1; row < m_lines.Rows(); ++row)
        if (Refusal refusal = saveRow(row)) return refusal;
    // With no line posted there is no slip number, so neither an approver nor a discount can be
    // attached.
    if (m_posted.isEmpty()) return {};
    // The approver stands on every line the slip posted.
    if (!m_header.approverId.isEmpty())
        setOnPostedLines(m_number, m_lines, m_posted, QStringLiteral("VerifyID = ?"), {m_header.approverId});
    postDiscount();
    return {};
}

// Falls back on the drug's selling price when the line comes to nothing, unless the header says a
// zero stays: 3 issued at 12.50 give 37.50. The fallback reads gDrug->Drug, so the row's drug must
// be searched just before the call.
double EmployeePosting::lineAmount(int row) const {
    const EntryLine& l = m_lines.line(row);
    const double gross = employeeLineFigures(l).gross().toDouble();  // the undiscounted amount
    if (gross > 0 || m_header.zeroStays) return gross;
    const double price = m_header.outPrice ? gDrug->Drug.Invent.SellingPriceOut : gDrug->Drug.Invent.SellingPriceIn;
    return roundProductHalfAway(l.issuedQuantity(), price, 2);
}

Refusal EmployeePosting::saveRow(int row) {
    ErrorScope scope(kWhere);
    try {
        const EntryLine& l = m_lines.line(row);
        scope.line(100);
        // A line that cannot be saved is passed over, not refused. Its result looks like success,
        // and only m_posted tells the two apart.
        if (!canSaveEmployeeLine(l)) return {};
        const QString code = l.itemCode.trimmed();
        const QString location = l.stockedAt(m_header.locationId);
        // Besides checking that the item still exists, the search loads the drug that lineAmount
        // and AppendStockCard work with.
        if (!findDrug(code, location)) return lineNotKept(row, l);
        scope.line(102);
        const double amount = lineAmount(row);
        // The number is taken at the first line that gets this far, so a request with nothing to
        // save uses none, and the later lines share it.
        if (m_number.isEmpty()) {
            DocumentNumber slip(DocumentKind::ChargeSlip, m_header.patientKey);
            m_number = slip.take();
        }
        scope.line(104);
        // The employee's account stands where a doctor would.
        const IssuedTo to{
            m_header.hospitalNumber, m_header.visitNumber, QStringLiteral("OPD"), m_header.accountNumber, {}, location,
            m_header.shift};
        StockCardLine card = issueStockCardLine(to, l, m_number, amount);
        card.remark.clear();
        card.inOut = QStringLiteral("O");
        card.creditMemoNum = QStringLiteral("0");
        card.acctNum = m_header.accountNumber;
        // Billing credits the slip's discount as one line with no item; each line keeps its own part of it,
        // none on a line the discount passes over (an MDRP price, a fixed charge).
        card.ownDiscount.reset();
        // On a matching slip a line without a discount records 0; otherwise the field is left with
        // no value at all.
        if (m_linesOwnDiscount) {
            card.ownDiscount = l.lineDiscount.value_or(Currency()).toDouble();
            card.discountBilled = true;
        }
        gDrug->Drug.AppendStockCard(card);
        scope.line(106);
        if (!l.overStockChoice.isEmpty())
            db().call(QStringLiteral("sp_Pharma_LogChoice"),
                      {l.overStockChoice, code, plainNumber(l.issuedQuantity()), l.text(EntryField::Stock), gUserCode});
        // Added only after the card is written, since the approver's stamp and the printed slip go
        // by this list.
        m_posted.append(row);
        return {};
    } catch (...) {
        scope.raise();
    }
}

void EmployeePosting::postDiscount() {
    ErrorScope scope(kWhere);
    try {
        scope.line(110);
        // A new visit's number is read back from the stock cards under this slip, so they must be
        // written first. This comes before the zero-discount return because the printed slip needs
        // the real visit number too.
        if (m_visit == kNewVisit) m_visit = GetStockCardIdNumOn(db(), m_number).toString();
        if (m_header.discount.isZero()) return;
        scope.line(112);
        PostDiscountToBilling(m_visit, m_header.hospitalNumber, m_number, m_header.discountCode,
                              m_header.discount.toDouble(), gUserCode, QStringLiteral("OPD"));
    } catch (...) {
        scope.raise();
    }
}

void EmployeePosting::fillChargePrint(const QString& owner) const {
    ErrorScope scope(QStringLiteral("prjTablora.frmEmployee.PrintSave"));
    try {
        scope.line(100);
        // The buffer is cleared for this owner and slip first, so that filling it again does not
        // add the lines twice.
        ClearChargePrint(owner, m_visit, m_number, false);
        ChargeLine slip;
        slip.owner = owner;
        slip.refNum = m_number;
        slip.idNum = m_visit;
        // Only posted rows are printed. The drug is searched again for its slip text and for
        // lineAmount, and the line's own description serves if it is not found.
        for (int row : m_posted) {
            scope.line(102);
            const EntryLine& l = m_lines.line(row);
            const QString code = l.itemCode.trimmed();
            ChargeLine line = slip;
            line.itemId = code;
            line.description = findDrug(code, l.stockedAt(m_header.locationId))
                                   ? OutpatientSlipText(gDrug->Drug.DrugName, gDrug->Drug.Description,
                                                        gDrug->Drug.GenericName)
                                   : l.description.trimmed();
            line.quantity = plainNumber(l.issuedQuantity());
            line.amount = lineAmount(row);
            // Derived from the printed quantity and amount, not from the line's unit price, so it
            // also fits an amount that came from the selling price.
            line.unitPrice = slipUnitPrice(l.issuedQuantity(), line.amount);
            line.discountType = QStringLiteral("0");
            // The slip's dosage field carries the account number here.
            line.dosage = m_header.accountNumber;
            AppendCharge(line);
        }
        scope.line(104);
        // The lines above print undiscounted amounts, so the discount goes last as a line of its
        // own.
        if (!m_header.discount.isZero())
            AppendCharge(discountSlipLine(slip, {m_header.discountCode, m_header.discount}, m_header.accountNumber));
    } catch (...) {
        scope.raise();
    }
}

}  // namespace tablora
