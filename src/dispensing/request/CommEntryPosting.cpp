/*
 * Turns the lines of a ward request into stock-card entries under one charge slip number and
 * withdraws the requests of cancelled lines. post() sends each savable row through saveRow, which
 * prices it, writes it and notes it in m_posted, and then marks the ward requests of the noted
 * rows as served. fillChargePrint and undoMarks work from that same list, so they come after
 * post(). Prices, names and stock are read from gDrug->Drug, which holds the last drug searched,
 * so each read must follow its own search. The free functions refresh the lines' stock and look
 * for inactive drugs through the same object.
 */
#include "dispensing/request/CommEntryPosting.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/LinePricing.h"
#include "app/PrintBuffers.h"
#include "app/StockCardWriter.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/Refusal.h"
#include "platform/VbDate.h"
#include "shared/IssueStockCard.h"
#include "shared/PostedCharge.h"
#include "shared/entry/EntryLines.h"
#include "suite/DrugService.h"
#include "suite/StockCardLine.h"

#include <QSet>

namespace tablora {

namespace {

// With inventory switch 89 the component looks the drug up for the admission.
bool searchDrug(const QString& code, const QString& locationId, const QString& admissionNumber) {
    const QString patient = GetInvSwitch(QStringLiteral("89")) ? admissionNumber.trimmed() : QString();
    return gDrug->Drug.SearchDrug(code, locationId, patient);
}

}  // namespace

// The lines are held by reference and must outlive this object, while the header is its own copy:
// what changes in the window afterwards does not reach the posting.
CommEntryPosting::CommEntryPosting(EntryLines& lines, CommEntryPostingHeader header, bool checkBarcode)
    : m_lines(lines), m_header(std::move(header)), m_checkBarcode(checkBarcode) {}

// Stock cards and revocations are already written when markServed can still refuse, so a Refusal
// returned here obliges the caller to roll back and call undoMarks.
Refusal CommEntryPosting::post() {
    for (int row = 1; row < m_lines.Rows(); ++row)
        if (m_lines.line(row).canSave(m_checkBarcode)) saveRow(row);
    return markServed();
}

// Compares the number of rows marked with the number asked for. Posted lines with keys 11, 12 and
// 0 ask for two rows, since 0 has no request: a count of 2 is success, and 1 sends the search to
// rowServedElsewhere.
Refusal CommEntryPosting::markServed() const {
    QList<qint64> rows;
    for (int row : m_posted)
        if (m_lines.line(row).earlierRowKey != 0) rows << m_lines.line(row).earlierRowKey;
    // Marked only while pending: a request another workstation posted or withdrew since the
    // load is left out, and the caller's rollback takes the whole posting back.
    if (rows.isEmpty() || gDrug->Drug.MarkRequestsServed(m_number, gUserCode, rows) == rows.size()) return {};
    // A short count alone is no refusal: when the only unmarked request rows no longer exist, this
    // gives 0 and the posting stands.
    const int row = rowServedElsewhere();
    if (row == 0) return {};
    return takenElsewhere(m_lines.line(row));
}

// The last test asks whether an issued quantity is present, not whether it is above zero: an
// entered 0 passes it, a blank does not.
bool postsLine(const EntryLine& line, bool checkBarcode) {
    return line.canSave(checkBarcode) && !line.isWithdrawn() && !line.posted && !line.itemCode.isEmpty() && line.issued;
}

bool revokeRequest(const EntryLine& line, const QString& userCode) {
    // The line's own row: another row of the number, patient and item stays, for its own line.
    return line.earlierRowKey != 0 && gDrug->Drug.RevokePendingRequest(line.earlierRowKey, userCode);
}

// The text says nothing was saved, which holds only once the caller has rolled back.
Refusal takenElsewhere(const EntryLine& line) {
    return Refusal(QStringLiteral("The request for ") + line.description.trimmed() +
                       QStringLiteral(" was already processed at another workstation. Nothing was saved; please "
                                      "close the window and open the request again."),
                   QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
}

// Reads each posted line's request row back after the marking. A row counts as marked here when it
// has status P and this slip's number; one with P and another number belongs to a different
// posting.
int CommEntryPosting::rowServedElsewhere() const {
    QSet<qint64> seen;
    for (int row : m_posted) {
        const qint64 key = m_lines.line(row).earlierRowKey;
        if (key == 0) continue;
        Recordset rs = db().open(QStringLiteral("SELECT ISNULL(LTRIM(RTRIM(RecordStatus)), '') AS Status, "
                                                "ISNULL(LTRIM(RTRIM(RefNum)), '') AS RefNum FROM "
                                                "STATION..tbNurseCommunicationFile WHERE CommunicationID = ?"),
                                 {key});
        // A request whose row is gone was pending nowhere: its line is posted all the same.
        if (rs.eof()) continue;
        const bool markedHere = rs.text(QStringLiteral("Status")) == QLatin1String("P") &&
                                rs.text(QStringLiteral("RefNum")) == m_number.trimmed();
        // Each request row serves one line: a second line of the same row finds it taken.
        if (!markedHere || seen.contains(key)) return row;
        // With rows 2 and 5 both on key 40, row 2 records the key and row 5 is the one returned.
        seen.insert(key);
    }
    return 0;
}

// An amount above zero on the line wins; otherwise the drug is searched and priced by the issued
// quantity, so 4 units at 12.50 give 50. A drug that is not found gives 0.
double CommEntryPosting::lineAmount(int row) const {
    const EntryLine& line = m_lines.line(row);
    const double amount = line.amountValue().toDouble();
    if (amount > 0) return amount;
    // The line's own drug prices it, never whichever drug was searched last.
    if (!searchDrug(line.itemCode, line.stockedAt(m_header.locationId), m_header.admissionNumber)) return 0;
    return gDrug->Drug.Invent.SellingPriceIn * line.issuedQuantity();
}

// The result must fit 16 signed bits, so the range is checked before the cast: " 0123 " gives 123,
// while "40000", "-5" and "AB1" give 0.
qint16 dispenserCode(const QString& userCode) {
    bool ok = false;
    const int code = userCode.trimmed().toInt(&ok);
    return ok && code > 0 && code <= 32767 ? qint16(code) : qint16(0);
}

// Uses the same postsLine test as saveRow and stops at the first line that passes, so a number is
// taken only when there is a line to post. A second call keeps the number already taken.
void CommEntryPosting::takeNumber() {
    if (!m_number.isEmpty()) return;
    for (int row = 1; row < m_lines.Rows(); ++row)
        if (!m_lines.line(row).isCancelled() && postsLine(m_lines.line(row), m_checkBarcode)) {
            m_number = DocumentNumber(DocumentKind::ChargeSlip, m_header.admissionNumber).take();
            return;
        }
}

// Cancelled lines leave before a number is taken, so a save that only revokes uses none up. A
// failure part way leaves the rows done before it marked as posted until undoMarks runs.
void CommEntryPosting::saveRow(int row) {
    ErrorScope scope(m_header.variant->where("SaveRow"));
    try {
        const EntryLine& l = m_lines.line(row);
        scope.line(100);
        if (l.isCancelled()) {
            revokeRequest(l, gUserCode);
            return;
        }
        scope.line(102);
        if (!postsLine(l, m_checkBarcode)) return;
        scope.line(104);
        const double amount = lineAmount(row);
        scope.line(106);
        if (m_number.isEmpty()) m_number = DocumentNumber(DocumentKind::ChargeSlip, m_header.admissionNumber).take();
        scope.line(108);
        const QString code = l.itemCode.trimmed();
        writeStockCard(stockCardLine(l, amount), l.earlierRowKey);
        scope.line(110);
        if (!l.overStockChoice.isEmpty())
            db().call(
                QStringLiteral("sp_Pharma_LogChoice"),
                {l.overStockChoice, l.itemCode, plainNumber(l.issuedQuantity()), l.text(EntryField::Stock), gUserCode});
        scope.line(112);
        // The mark and the list entry belong together: the mark keeps postsLine from passing the
        // line again, and the list is how undoMarks finds it.
        m_lines.setPosted(row, true);
        m_posted.append(row);
        scope.line(114);
        // Needs the stock card written above. It matches by slip number and item, so two lines of
        // one item on the slip both get the approver.
        if (!m_header.approverId.isEmpty())
            db().execute(QStringLiteral("UPDATE tbInvStockcard SET VerifyID = ? WHERE Refnum = CAST(? AS VARCHAR(100)) "
                                        "AND ItemID = CAST(? AS VARCHAR(100))"),
                         {m_header.approverId, m_number, code});
    } catch (...) {
        scope.raise();
    }
}

StockCardLine CommEntryPosting::stockCardLine(const EntryLine& l, double amount) const {
    const StockCardValues& values = m_header.variant->stockCard;
    const IssuedTo to{
        m_header.hospitalNumber, m_header.admissionNumber, values.room.isEmpty() ? m_header.roomNumber : values.room,
        m_header.doctorCode,     m_header.targetLocation,  l.stockedAt(m_header.locationId),
        m_header.shift};
    StockCardLine card = issueStockCardLine(to, l, m_number, amount);
    // The window's variant has the last word, so its values are set after the common line is
    // built.
    card.inOut = values.inOut;
    card.communication = 1;
    card.creditMemoNum = values.requestCodeAsMemo ? l.requestedCode : QStringLiteral("0");
    card.dispenserCode = values.userAsDispenser ? dispenserCode(gUserCode) : qint16(0);
    return card;
}

// Has to run before markServed: once a request row carries a status, the update matches nothing
// and the issued quantity would not reach it.
void CommEntryPosting::writeStockCard(const StockCardLine& card, qint64 requestRow) const {
    if (m_header.variant->writeBackQuantity && requestRow != 0)
        // The ward's request row keeps what was really issued, for the doctor's prescription; only while still
        // pending, and the served mark's count then refuses a request taken elsewhere.
        db().executeGuarded(
            QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET Quantity = ? WHERE CommunicationID = ? "
                           "AND ISNULL(LTRIM(RTRIM(RecordStatus)), '') = ''"),
            {card.quantity, requestRow});
    if (m_header.variant->stockCard.throughProcedure)
        Drug_AddStockCard(card);
    else
        gDrug->Drug.WriteStockCard(card);
}

void CommEntryPosting::fillChargePrint(const QString& owner) const {
    ErrorScope scope(m_header.variant->where("FillChargePrint"));
    try {
        scope.line(100);
        const QString ref = number();
        // Emptied first, so that filling the same slip again does not double its lines.
        ClearChargePrint(owner, m_header.admissionNumber, ref, false);
        for (int row : m_posted) {
            scope.line(102);
            ChargeLine line = postedChargeLine(owner, ref, m_header.admissionNumber, m_lines.line(row));
            // Searched by code alone, as only the names are used; when it fails, the description
            // from postedChargeLine stays.
            const bool found = gDrug->Drug.SearchDrug(line.itemId);
            if (m_header.variant->outpatient()) {
                // The out-patient slip names the drug its own way and prints no price, discount type, dosage or nurse.
                if (found)
                    line.description = OutpatientSlipText(gDrug->Drug.DrugName, gDrug->Drug.Description,
                                                          gDrug->Drug.GenericName);
                line.unitPrice = 0;
                line.discountType.clear();
                line.dosage.clear();
                line.nurse.clear();
            } else if (found) {
                line.description = InpatientChargeText(gDrug->Drug.DrugName, gDrug->Drug.Description,
                                                       gDrug->Drug.GenericName);
            }
            AppendCharge(line);
        }
    } catch (...) {
        scope.raise();
    }
}

// Clears only the marks on the lines; m_posted and the number stay, so a new attempt needs a new
// CommEntryPosting.
void CommEntryPosting::undoMarks() const {
    for (int row : m_posted) m_lines.setPosted(row, false);
}

void RecomputeItemStock(EntryLines& lines, const QString& locationId, const QString& admissionNumber) {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntry.RecomputeItemStock"));
    try {
        QStringList codes;
        for (int row = 1; row < lines.Rows(); ++row) codes << lines.line(row).itemCode;
        // Every line's stock in one read; a code found only by its barcode is searched on its own.
        gDrug->Drug.ReadDrugs(codes, locationId);
        for (int row = 1; row < lines.Rows(); ++row) {
            scope.line(100);
            const EntryLine& l = lines.line(row);
            // A row without an item keeps the stock it shows.
            if (l.itemCode.isEmpty()) continue;
            searchDrug(l.itemCode, l.stockedAt(locationId), admissionNumber);
            const double onHand = gDrug->Drug.Invent.StockOnHand;
            lines.edit(row, [onHand](EntryLine& line) { line.stock = onHand; });
        }
    } catch (...) {
        scope.raise();
    }
}

// Returns the row as the lines count it, from 1: with row 1 cancelled, row 2 active and row 3
// inactive it gives 3. A drug that is not found is passed over, not reported as inactive.
int InactiveDrugLine(const EntryLines& lines, const QString& locationId, const QString& admissionNumber,
                     bool checkBarcode) {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntry.InactiveDrugs"));
    try {
        const bool byPatient = GetInvSwitch(QStringLiteral("89"));
        for (int row = 1; row < lines.Rows(); ++row) {
            scope.line(100);
            const EntryLine& line = lines.line(row);
            if (line.isCancelled() || !line.canSave(checkBarcode)) continue;
            const QString code = line.itemCode.trimmed();
            const bool found = byPatient
                                   ? gDrug->Drug.SearchDrug(code, line.stockedAt(locationId), admissionNumber.trimmed())
                                   : gDrug->Drug.SearchDrug(code);
            if (found && gDrug->Drug.Status) return row;
        }
        return 0;
    } catch (...) {
        scope.raise();
    }
}

}  // namespace tablora
