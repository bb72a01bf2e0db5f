/*
 * Posts the lines of a station's return request under one credit memo number and reads or locks
 * the request rows behind them. The caller locks with takeNumber and holdRequestRows, then calls
 * post, which handles the lines one by one, deletes the rows removed from the request and writes
 * the remarks. The first line that cannot be posted ends the run, and its row is remembered by
 * reason for the window to report. Lines before it have already been written by then, so the
 * caller must run all this in one transaction and undo it on Refused.
 */
#include "returns/station/StationReturnPosting.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/AppError.h"
#include "platform/VbDate.h"
#include "returns/return/ReturnRules.h"
#include "shared/entry/EntryLines.h"
#include "suite/DrugService.h"
#include "suite/StockCardLine.h"

namespace tablora {

namespace {
// Open rows of the request on screen only: never another patient's, never a posted one.
const QString kOpenRequest = QStringLiteral(
    "HospNum = CAST(? AS VARCHAR(100)) AND IDNum = CAST(? AS VARCHAR(100)) AND RevenueID = 'PC' "
    "AND ISNULL(isPosted, 0) = 0 AND ISNULL(RecordStatus, '') <> 'R'");
// Takes its values in the order request row, hospital number, patient ID. Built from kOpenRequest,
// which must stay defined above it, as these strings are initialized in the order they stand.
const QString kRequestRow = QStringLiteral(" WHERE CommunicationID = ? AND ") + kOpenRequest;
// Here the hospital number and patient ID come first and the row numbers last. The %1 is filled
// with one placeholder per row number before the query runs.
const QString kOpenRequestRows = QStringLiteral(" WHERE ") + kOpenRequest +
                                 QStringLiteral(" AND CommunicationID IN (%1)");
}  // namespace

// Locks the rows to be marked as posted together with the removed ones, which are no longer among
// the lines but are deleted by the same save.
void holdRequestRows(const EntryLines& lines, const QList<qint64>& removedRows) {
    QList<QVariantList> ids;
    for (int row = 1; row < lines.Rows(); ++row)
        if (!lines.line(row).requestNumber.isEmpty())
            ids.append(QVariantList{lines.line(row).requestNumber.toLongLong()});
    for (qint64 id : removedRows) ids.append(QVariantList{id});
    db().holdRows({QStringLiteral("CommunicationID"),
                   QStringLiteral("tbPharmaCommunication"),
                   {QStringLiteral("CommunicationID")},
                   ids,
                   {}});
}

// Returns those of the given rows that are still open for this patient; a number absent from the
// result was posted, cancelled, deleted or belongs to someone else. The numbers are queried in
// parts and the results joined: a part of three binds five values, the two identifiers and three
// row numbers.
QSet<qint64> openRequestRows(const QList<qint64>& ids, const QString& hospitalNumber, const QString& patientId) {
    QSet<qint64> open;
    inKeyParts(ids, [&](const QList<qint64>& part) {
        QVariantList values{hospitalNumber.trimmed(), patientId.trimmed()};
        for (qint64 id : part) values << id;
        for (Recordset rs = db().open(QStringLiteral("SELECT CommunicationID FROM tbPharmaCommunication") +
                                          kOpenRequestRows.arg(sqlPlaceholders(part.size())),
                                      values);
             !rs.eof(); rs.MoveNext())
            open.insert(rs.value(QStringLiteral("CommunicationID")).toLongLong());
    });
    return open;
}

StationReturnPosting::StationReturnPosting(EntryLines& lines, StationReturnHeader header)
    : m_lines(lines), m_header(std::move(header)) {}

// Refused leaves earlier lines written and needs a rollback. NothingPosted needs a commit all the
// same, since the removed rows have been deleted by then.
StationReturnPosting::Outcome StationReturnPosting::post(const QList<qint64>& removedRows) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPostReturn.SaveSuccessfull"));
    try {
        for (int row = 1; row < m_lines.Rows(); ++row) {
            scope.line(100);
            if (!postRow(row)) return Outcome::Refused;
        }
        scope.line(102);
        for (qint64 id : removedRows) deleteRequestRow(id);
        if (m_posted.isEmpty()) return Outcome::NothingPosted;
        scope.line(104);
        // Runs once after all lines, because it finds the stock card rows by the credit memo
        // number and reaches those written so far.
        if (!m_header.remarks.isEmpty())
            db().execute(
                QStringLiteral("UPDATE tbInvStockcard SET Remarks = ? WHERE CreditMemoNum = CAST(? AS VARCHAR(100))"),
                {m_header.remarks, m_number});
        return Outcome::Posted;
    } catch (...) {
        scope.raise();
    }
}

// May be called repeatedly: once a number is set, further calls return at once. With blank lines
// only, no number is taken and the counter does not move.
void StationReturnPosting::takeNumber() {
    const auto toPost = [this] {
        for (int row = 1; row < m_lines.Rows(); ++row)
            if (!m_lines.line(row).isBlank()) return true;
        return false;
    };
    if (!m_number.isEmpty() || !toPost()) return;
    // The counter's row before the stock card is read, as every number is taken.
    db().holdRows({QStringLiteral("LastNumber"),
                   QStringLiteral("tbPharmaChargeSlipCounter"),
                   {QStringLiteral("Kind"), QStringLiteral("PatientKey")},
                   {{QStringLiteral("CREDITMEMO"), QStringLiteral("")}},
                   {}});
    const QString station = m_header.creditMemo.trimmed();
    // If the station's number 5021 is still unused, the return is posted as 5021; if a stock card
    // already carries it, the next number of the counter is taken instead. The question is asked
    // with the counter row held, so two saves cannot both find the number free.
    if (!IsCreditMemoUsed(station)) {
        // The station's own number; the counter still moves on once for the save.
        m_number = station;
        gDrug->Drug.Chargeslip.UpdateCreditMemo();
        return;
    }
    m_number = DocumentNumber(DocumentKind::CreditMemo).take();
}

// Deletes the row only while it is open. One posted or cancelled elsewhere in the meantime is left
// as it is, and that does not stop the save.
void StationReturnPosting::deleteRequestRow(qint64 id) const {
    db().execute(QStringLiteral("DELETE FROM tbPharmaCommunication") + kRequestRow,
                 {id, m_header.hospitalNumber, m_header.patientId});
}

// Returns true for a blank line as well, which is skipped without being counted as posted. False
// means that the reason's row has been set and the whole save must be undone, including the mark
// this method may already have put on the request row.
bool StationReturnPosting::postRow(int row) {
    const EntryLine& l = m_lines.line(row);
    const qint64 id = l.requestNumber.toLongLong();
    if (l.isBlank()) return true;
    const QString code = l.itemCode.trimmed();
    const QString slip = l.chargeSlip.trimmed();
    const double quantity = l.issuedQuantity();
    if (!isKeptAt(code, QLatin1String(kStationReturnLocation))) {
        m_notKeptRow = row;
        return false;
    }
    takeNumber();
    // The request row is marked before anything is written, and only while still open: another workstation
    // may have posted or cancelled it since the load, and then nothing of this save may land.
    if (db().executeGuarded(
            QStringLiteral("UPDATE tbPharmaCommunication SET CreditMemo = ?, isPosted = 1, RecordStatus = "
                           "'C', ProcessDate = GETDATE(), ProcessBy = ?") +
                kRequestRow,
            {m_number, gUserCode, id, m_header.hospitalNumber, m_header.patientId}) == 0) {
        m_closedRow = row;
        return false;
    }
    // Read under the issued lines' lock, after this save's earlier lines of the same slip line.
    const SlipLine issuedLine = SlipLine::read(m_header.patientId, slip, code);
    // The quantity must fit both limits. With 10 requested and 4 left on the slip line, 5 passes
    // the first test but fails the second. A line without a requested quantity counts as 0
    // requested, so a positive quantity is refused.
    if (quantity > l.requested.value_or(0) || quantity > issuedLine.left()) {
        m_overLimitRow = row;
        return false;
    }
    // The amount comes from the issued slip line and not from the screen. It goes to the stock
    // card and, below, back into the line, so that both show the same value.
    const Currency amount = issuedLine.takeBack(quantity);
    appendReturnLine({m_header.patientId, m_header.hospitalNumber, m_header.doctorCode, m_header.roomNumber,
                      m_header.shift, code, slip, QLatin1String(kStationReturnLocation), quantity,
                      l.requested.value_or(0), amount.toDouble(), /*correction*/ false, QString(), m_number,
                      gUserCode});
    m_lines.edit(row, [amount](EntryLine& line) { line.amount = amount; });
    // Added last, once the line has passed all checks and is on the stock card; post takes an
    // empty list to mean that nothing was posted.
    m_posted.append(row);
    return true;
}

}  // namespace tablora
