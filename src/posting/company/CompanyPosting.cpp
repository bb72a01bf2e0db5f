/*
 * Writes the complete lines of one company-medicine slip to the stock card and the
 * company-medicine records, then copies the posted ones to the charge print. post() walks the
 * rows, and the slip number, the patient id and the list of posted rows build up as it goes.
 * fillChargePrint() reads all three, so it has to follow a successful post(). The entry lines are
 * held by reference and must stay alive and unchanged until the print rows are filled. Item
 * look-ups go through the shared gDrug object, whose current drug changes with them.
 */
#include "posting/company/CompanyPosting.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/PrintBuffers.h"
#include "app/StockCardWriter.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"
#include "shared/IssueStockCard.h"
#include "shared/PostedCharge.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/PostingSequence.h"
#include "suite/DrugService.h"
#include "suite/StockCardLine.h"

namespace tablora {

// m_patientId is read from m_header and not from the parameter, which has been moved from by then;
// this relies on m_header being declared first.
CompanyPosting::CompanyPosting(const EntryLines& lines, CompanyPostingHeader header)
    : m_lines(lines), m_header(std::move(header)), m_patientId(m_header.patientId) {}

// The first refusal ends the loop with earlier rows already written, so undoing them is left to
// the caller's unit of work.
Refusal CompanyPosting::post() {
    for (int row = 1; row < m_lines.Rows(); ++row)
        if (m_lines.line(row).isComplete(false))
            if (Refusal refusal = postRow(row)) return refusal;
    // The approver stands on every line the slip posted.
    if (!m_header.approverId.isEmpty())
        setOnPostedLines(m_number, m_lines, m_posted, QStringLiteral("VerifyID = ?"), {m_header.approverId});
    return {};
}

Refusal CompanyPosting::postRow(int row) {
    ErrorScope scope(m_header.variant->where("SaveRow"));
    try {
        const EntryLine& line = m_lines.line(row);
        scope.line(100);
        // Looked up before a number is taken, so a slip refused at its first complete line uses
        // none.
        if (!gDrug->Drug.SearchDrug(line.itemCode.trimmed(), gLocationID)) return lineNotKept(row, line);
        scope.line(102);
        // Taken once: with rows 1 and 3 complete, row 1 draws the number and row 3 reuses it.
        if (m_number.isEmpty()) m_number = DocumentNumber(DocumentKind::ChargeSlip, m_header.patientKey).take();
        scope.line(104);
        writeRecords(line);
        // Reached only when the row's records were written without an exception; a row that threw
        // stays out of the print.
        m_posted.append(row);
        return {};
    } catch (...) {
        scope.raise();
    }
}

void CompanyPosting::writeRecords(const EntryLine& line) {
    const QString code = line.itemCode.trimmed();
    const double amount = line.amountValue().toDouble();
    const IssuedTo to{m_header.hospitalNumber,
                      m_header.patientId,
                      m_header.variant->room.isEmpty() ? m_header.roomNumber : m_header.variant->room,
                      m_header.doctorCode,
                      {},
                      gLocationID,
                      m_header.shift};
    StockCardLine card = issueStockCardLine(to, line, m_number, amount);
    // Company lines have carried no item type.
    card.itemType.clear();
    card.inOut = m_header.variant->inOut;
    card.creditMemoNum = QStringLiteral("0");
    card.acctNum = m_header.accountNumber;
    gDrug->Drug.AppendStockCard(card);
    // A walk-in's lines carry the id the first line was given.
    if (m_patientId == QLatin1String("NEWOPD")) {
        // Both copies change: the header's goes on the next line's stock card, the member's on the
        // company records. Row 1's card is thus written with NEWOPD, while its company record and
        // all of row 2 carry the new id. The card has to be appended first, as the id is read back
        // from it by slip number.
        m_patientId = GetStockCardIdNum(m_number);
        m_header.patientId = m_patientId;
    }

    // The record carries the mark-up its line was priced with, whatever the box holds now.
    const QString unitPrice = line.text(EntryField::UnitPrice), issued = line.text(EntryField::Issued),
                  listCost = line.text(EntryField::ListCost);
    const double markUp = line.markUp.value_or(0);
    // The program's own line, which the slip's discount reads, whatever the suite's procedure keeps.
    db().execute(QStringLiteral("INSERT INTO tbPharmaCompanyMeds (ChargeSlip, HospNum, IDNum, ItemID, UnitPrice, "
                                "Quantity, Amount, MarkUp, ListCost, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                "GETDATE())"),
                 {m_number, m_header.hospitalNumber, m_patientId, code, numericValue(unitPrice), numericValue(issued),
                  amount, markUp, numericValue(listCost)});
    db().call(QStringLiteral("sp_Pharma_Insert_CompanyMeds"),
              {m_number, m_header.hospitalNumber, m_patientId, code, unitPrice, issued, plainNumber(amount),
               plainNumber(markUp), listCost});
    if (!line.overStockChoice.isEmpty())
        db().call(QStringLiteral("sp_Pharma_LogChoice"),
                  {line.overStockChoice, code, line.text(EntryField::Issued), line.text(EntryField::Stock), gUserCode});
}

void CompanyPosting::fillChargePrint(const QString& owner) const {
    ErrorScope scope(m_header.variant->where("FillChargePrint"));
    try {
        scope.line(100);
        // Emptied first, so filling the same slip twice does not double its lines.
        ClearChargePrint(owner, m_patientId, m_number, false);
        for (int row : m_posted) {
            scope.line(102);
            const EntryLine& posted = m_lines.line(row);
            const QString code = posted.itemCode.trimmed();
            ChargeLine line;
            line.owner = owner;
            line.refNum = m_number;
            line.itemId = code;
            line.idNum = m_patientId;
            // No location is named here, unlike in postRow. An item not found still prints, under
            // the description entered on the line.
            const bool found = gDrug->Drug.SearchDrug(code);
            line.description = !found ? posted.description.trimmed()
                               : m_header.variant->outpatient()
                                   ? OutpatientLineText(gDrug->Drug.DrugName, gDrug->Drug.Description,
                                                        gDrug->Drug.GenericName)
                                   : InpatientChargeText(gDrug->Drug.DrugName, gDrug->Drug.Description,
                                                         gDrug->Drug.GenericName);
            line.quantity = posted.text(EntryField::Issued);
            line.amount = posted.amountValue().toDouble();
            // Worked out from the quantity and the amount, not copied from the line's unit price.
            line.unitPrice = slipUnitPrice(posted.issuedQuantity(), line.amount);
            line.discountType = QStringLiteral("0");
            line.dosage = posted.dosage.trimmed();
            AppendCharge(line);
        }
    } catch (...) {
        scope.raise();
    }
}

}  // namespace tablora
