#include "posting/manual/ManualPosting.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"
#include "shared/IssueStockCard.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/PostingSequence.h"
#include "suite/DrugService.h"
#include "suite/StockCardLine.h"

namespace tablora {

ManualPosting::ManualPosting(EntryLines& lines, ManualPostingHeader header)
    : m_lines(lines), m_header(std::move(header)) {}

Refusal ManualPosting::post() {
    for (int row = 1; row < m_lines.Rows(); ++row) {
        const EntryLine& line = m_lines.line(row);
        if (line.posted || !line.isComplete(false)) continue;
        if (Refusal refusal = saveRow(row)) return refusal;
    }
    markPostedLines();
    return {};
}

void ManualPosting::markPostedLines() const {
    setOnPostedLines(m_number, m_lines, m_posted, QStringLiteral("VerifyID = ?"), {m_header.approverId});
    if (m_header.markDirect) setOnPostedLines(m_number, m_lines, m_posted, QStringLiteral("isDirectTransaction = '0'"));
}

Refusal ManualPosting::saveRow(int row) {
    ErrorScope scope(QStringLiteral("prjTablora.") + m_header.windowName + QStringLiteral(".SaveRow"));
    try {
        scope.line(100);
        const EntryLine& l = m_lines.line(row);
        const QString code = l.itemCode.trimmed();
        const QString location = l.stockedAt(m_header.locationId);
        // The drug left the location since the line was entered: nothing of the save may stand.
        if (!gDrug->Drug.SearchDrug(code, location)) return lineNotKept(row, l);
        scope.line(102);
        if (m_number.isEmpty()) {
            DocumentNumber slip(DocumentKind::ChargeSlip, m_header.numberKey);
            m_number = slip.take();
        }
        scope.line(104);
        const IssuedTo to{m_header.hospitalNumber,
                          m_postedId.isEmpty() ? m_header.patientId : m_postedId,
                          m_header.roomNumber,
                          m_header.doctorCode,
                          {},
                          location,
                          m_header.shift};
        StockCardLine card = issueStockCardLine(to, l, m_number, l.amountValue().toDouble());
        card.inOut = m_header.inOut;
        card.creditMemoNum = QStringLiteral("0");
        gDrug->Drug.AppendStockCard(card);
        scope.line(106);
        if (m_postedId.isEmpty())
            m_postedId = db().scalar(QStringLiteral("SELECT TOP 1 IdNum FROM tbInvStockCard WHERE RefNum = %1 AND "
                                                    "ItemID = %1 ORDER BY StockCardID DESC")
                                         .arg(textKey()),
                                     {m_number, code})
                             .toString();
        scope.line(108);
        if (!l.overStockChoice.isEmpty())
            db().call(
                QStringLiteral("sp_Pharma_LogChoice"),
                {l.overStockChoice, l.itemCode, plainNumber(l.issuedQuantity()), l.text(EntryField::Stock), gUserCode});
        m_lines.setPosted(row, true);
        m_posted.append(row);
        return {};
    } catch (...) {
        scope.raise();
    }
}

void ManualPosting::undoMarks() const {
    for (int row : m_posted) m_lines.setPosted(row, false);
}

}  // namespace tablora
