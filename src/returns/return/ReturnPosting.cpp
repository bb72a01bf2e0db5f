/*
 * Writes a return or correction to the stock card, row by row, under one document number. The
 * caller first runs holdInOrder in its unit of work, then post, which hands each row to postRow
 * and stops at the first one refused. Rows written and rows skipped for their location are
 * collected on the way, for the caller's messages and the credit-memo print.
 */
#include "returns/return/ReturnPosting.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/PatientChecks.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"
#include "returns/return/ReturnRules.h"
#include "returns/return/ReturnSlip.h"
#include "returns/return/ReturnTwin.h"
#include "shared/entry/EntryLines.h"
#include "suite/DrugService.h"
#include "suite/StockCardLine.h"

namespace tablora {

// The lines and the twin are held by reference and must outlive this object; the header is its
// own.
ReturnPosting::ReturnPosting(EntryLines& lines, const ReturnTwin& twin, ReturnHeader header)
    : m_lines(lines), m_twin(twin), m_header(std::move(header)) {}

ReturnPosting::Outcome ReturnPosting::post() {
    ErrorScope scope(QStringLiteral("prjTablora.") + m_twin.windowName + QStringLiteral(".cmdSave_Click"));
    try {
        for (int row = 1; row < m_lines.Rows(); ++row) {
            scope.line(100);
            if (!postRow(row)) return Outcome::Refused;
        }
        scope.line(102);
        // Reached with no row posted when none was savable or when each savable item was missing
        // at its location; missingRows tells the two apart.
        if (m_posted.isEmpty()) return Outcome::NothingPosted;
        // Matching on the number alone puts the remarks on every line of the document in one
        // statement, so it has to follow the last row.
        if (!m_header.remarks.isEmpty())
            db().execute(
                QStringLiteral("UPDATE tbInvStockcard SET Remarks = ? WHERE CreditMemoNum = CAST(? AS VARCHAR(100))"),
                {m_header.remarks, m_number});
        return Outcome::Posted;
    } catch (...) {
        scope.raise();
    }
}

// True means go on to the next row, also when this one was skipped; only a quantity over the limit
// gives false.
bool ReturnPosting::postRow(int row) {
    const EntryLine& l = m_lines.line(row);
    if (!canSaveReturnLine(l)) return true;
    const QString code = l.itemCode.trimmed();
    const QString slip = l.chargeSlip.trimmed();
    const QString location = l.stockedAt(m_header.locationId);
    if (!isKeptAt(code, location)) {
        m_missing.append(row);
        return true;
    }
    // True until a first row is written, so a return with nothing to post leaves the late charges
    // alone.
    if (m_posted.isEmpty()) {
        takeNumber();
        closeLateCharges();
    }
    // Read under the issued lines' lock (the save's re-check): another save of this line has committed or waits.
    const SlipLine issuedLine = SlipLine::read(m_header.patientId, slip, code);
    // What is left already counts rows this save has written. With 10 issued and 4 taken back, a
    // row asking for 7 stops the save.
    if (l.issuedQuantity() > issuedLine.left()) {
        m_overLimitRow = row;
        return false;
    }
    // Valued before the row is appended; afterwards these units would already count as taken back.
    const Currency amount = issuedLine.takeBack(l.issuedQuantity());
    appendReturnLine({m_header.patientId, m_header.hospitalNumber, m_header.doctorCode, m_header.roomNumber,
                      m_header.shift, code, slip, location, l.issuedQuantity(), l.requested.value_or(0),
                      amount.toDouble(), m_header.correction, m_twin.inOut, m_number, gHostID});
    m_lines.edit(row, [amount](EntryLine& line) { line.amount = amount; });
    // Runs after the append because it updates the row just written.
    if (!m_header.verifierId.isEmpty())
        db().execute(QStringLiteral("UPDATE tbInvStockcard SET VerifyID = ? WHERE Refnum = CAST(? AS VARCHAR(100)) AND "
                                    "ItemID = CAST(? AS VARCHAR(100)) "
                                    "AND CreditMemoNum = CAST(? AS VARCHAR(100))"),
                     {m_header.verifierId, slip, code, m_number});
    m_posted.append(row);
    return true;
}

// Two saves locking in different orders could each wait for the other.
void ReturnPosting::holdInOrder() {
    holdAdmission(m_header.patientId, m_twin.inPatient);
    takeNumber();
    lockIssuedLines(m_header.patientId, m_lines);
}

// Repeated calls keep the first number.
void ReturnPosting::takeNumber() {
    if (m_number.isEmpty())
        m_number = DocumentNumber(m_header.correction ? DocumentKind::AdjustmentSlip : DocumentKind::CreditMemo).take();
}

void ReturnPosting::closeLateCharges() const {
    const QString id = m_header.patientId;
    if (m_twin.inPatient) {
        // An in-patient still admitted keeps the flag as it is.
        if (IsDischarged(id) && IsOpenForLateCharges(id))
            db().execute(
                QStringLiteral(
                    "UPDATE PATIENT_DATA..tbPatient SET LateCharges = 0 WHERE IDNum = CAST(? AS VARCHAR(100))"),
                {id});
    } else if (HasOPDLateCharges(id)) {
        db().execute(QStringLiteral(
                         "UPDATE PATIENT_DATA..tbOutPatient SET LateCharges = 0 WHERE IDNum = CAST(? AS VARCHAR(100))"),
                     {id});
    }
}

void ReturnPosting::fillCreditMemoPrint(const QString& owner) const {
    // The qualifier is needed: the member of the same name hides the free function.
    tablora::fillCreditMemoPrint(owner, m_header.patientId, m_number, m_lines, m_posted, m_header.remarks);
}

}  // namespace tablora
