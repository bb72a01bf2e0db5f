#include "dispensing/takehome/TakeHomePosting.h"
#include "app/BalanceRepair.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/PrintBuffers.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/Refusal.h"
#include "platform/VbDate.h"
#include "shared/IssueStockCard.h"
#include "shared/PostedCharge.h"
#include "shared/entry/EntryLines.h"
#include "suite/DrugService.h"
#include "suite/StockCardLine.h"

namespace tablora {

namespace {

DrugService::DrugObject& drug() { return gDrug->Drug; }

// The home-medicine row of a line: by its request, or by the item requested
// when it has no request number (never by a substitute's code).
QString homeMedKey(const EntryLine& line, QVariantList& values) {
    const QString request = line.requestNumber.trimmed();
    if (!request.isEmpty()) {
        values << request;
        return QStringLiteral("RequestNumber = ?");
    }
    values << line.requestedCode.trimmed();
    return QStringLiteral("ItemID = ?");
}

// The key of a home-medicine row among the references read at load.
QString referenceKey(const QString& requestNumber, const QString& itemId) {
    return requestNumber.trimmed().isEmpty() ? QStringLiteral("item ") + itemId.trimmed() : requestNumber.trimmed();
}

// The line's home-medicine row while it is still pending as the window loaded it: no
// workstation has posted, withdrawn or noted another slip on it since.
QString pendingAsLoaded(const EntryLine& line, const QString& admissionNumber,
                        const QHash<QString, QString>& loadedReferences, QVariantList& values) {
    values << admissionNumber;
    const QString key = homeMedKey(line, values);
    values << loadedReferences.value(referenceKey(line.requestNumber, line.requestedCode));
    return QStringLiteral(" WHERE IdNum = ? AND ") + key +
           QStringLiteral(" AND ISNULL(LTRIM(RTRIM(RecordStatus)), '') = '' AND ISNULL(ReferenceNum, '') = ?");
}

// Why the line's home-medicine row may no longer be posted or withdrawn.
Refusal homeMedTakenElsewhere(const EntryLine& line) {
    return Refusal(QStringLiteral("The take-home request for ") + line.description.trimmed() +
                       QStringLiteral(" was already processed at another workstation. Nothing was saved; please "
                                      "close the window and open the request again."),
                   QStringLiteral("MESSAGE"), Prompt::Icon::Exclamation);
}

qint16 dispenserCode(const QString& userCode) {
    bool ok = false;
    const int code = userCode.trimmed().toInt(&ok);
    return ok && code > 0 && code <= 32767 ? qint16(code) : qint16(0);
}

}  // namespace

QHash<QString, QString> pendingReferences(const QString& admissionNumber) {
    QHash<QString, QString> references;
    Recordset rs = db().open(QStringLiteral("SELECT ISNULL(RequestNumber, '') AS RequestNumber, ISNULL(ItemID, '') AS "
                                            "ItemID, ISNULL(ReferenceNum, '') AS ReferenceNum FROM "
                                            "STATION..tbNurseHomeMeds WHERE IdNum = ? AND "
                                            "ISNULL(LTRIM(RTRIM(RecordStatus)), '') = ''"),
                             {admissionNumber.trimmed()});
    for (; !rs.eof(); rs.MoveNext())
        references.insert(referenceKey(rs.text(QStringLiteral("RequestNumber")), rs.text(QStringLiteral("ItemID"))),
                          rs.text(QStringLiteral("ReferenceNum")));
    return references;
}

bool postsHomeMed(const EntryLine& line, bool checkBarcode) {
    return line.canSave(checkBarcode) && !line.isWithdrawn() && !line.posted && !line.itemCode.trimmed().isEmpty();
}

Refusal homeMedsPending(const EntryLines& lines, const QString& admissionNumber,
                        const QHash<QString, QString>& loadedReferences, bool checkBarcode) {
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (!postsHomeMed(l, checkBarcode)) continue;
        QVariantList values;
        const QString where = pendingAsLoaded(l, admissionNumber, loadedReferences, values);
        if (db().open(QStringLiteral("SELECT IdNum FROM STATION..tbNurseHomeMeds") + where, values).eof())
            return homeMedTakenElsewhere(l);
    }
    return {};
}

Refusal holdHomeMed(const EntryLine& line, const QString& admissionNumber,
                    const QHash<QString, QString>& loadedReferences) {
    QVariantList values;
    const QString where = pendingAsLoaded(line, admissionNumber, loadedReferences, values);
    if (!db().openHeld(
                 QStringLiteral("SELECT IdNum FROM ") + heldTable(QStringLiteral("STATION..tbNurseHomeMeds")) + where,
                 values)
             .eof())
        return {};
    return homeMedTakenElsewhere(line);
}

TakeHomePosting::TakeHomePosting(EntryLines& lines, TakeHomeHeader header, bool checkBarcode)
    : m_lines(lines), m_header(std::move(header)), m_checkBarcode(checkBarcode) {}

Refusal TakeHomePosting::post() {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntryPres.Save"));
    try {
        QList<int> waiting;
        for (int row = 1; row < m_lines.Rows(); ++row)
            if (postsHomeMed(m_lines.line(row), m_checkBarcode)) waiting << row;
        scope.line(100);
        if (m_header.linesPerSlip < 1 && !waiting.isEmpty())
            return Refusal(QStringLiteral("The number of lines per charge slip (MaximumReceiptEntry) is below 1. "
                                          "Nothing was saved; lines ") +
                               lineList(waiting) + QStringLiteral(" were not posted."),
                           QStringLiteral("MESSAGE"), Prompt::Icon::Exclamation);
        revokeCancelled();
        scope.line(102);
        // Each pass takes at least one line off the waiting list, so the passes end.
        while (!waiting.isEmpty()) {
            const QList<int> rows = planPass(waiting);
            if (rows.isEmpty()) break;
            scope.line(104);
            DocumentNumber slip(DocumentKind::ChargeSlip, m_header.admissionNumber);
            const QString number = slip.take();
            m_passes << TakeHomePass{number, {}};
            for (int row : rows) {
                if (!drug().SearchDrug(m_lines.line(row).itemCode.trimmed(), locationOf(row))) {
                    m_notFound << row;
                    continue;
                }
                if (Refusal taken = markHomeMed(m_lines.line(row), number)) return taken;
                writeLine(row, number);
                m_passes.last().rows << row;
            }
        }
        return {};
    } catch (...) {
        scope.raise();
    }
}

QString TakeHomePosting::locationOf(int row) const { return m_lines.line(row).stockedAt(m_header.locationId); }

QList<int> TakeHomePosting::planPass(QList<int>& left) {
    QList<int> rows;
    while (!left.isEmpty() && rows.size() < m_header.linesPerSlip) {
        const int row = left.takeFirst();
        if (drug().SearchDrug(m_lines.line(row).itemCode.trimmed(), locationOf(row)))
            rows << row;
        else
            m_notFound << row;
    }
    return rows;
}

void TakeHomePosting::revokeCancelled() {
    for (int row = 1; row < m_lines.Rows(); ++row) {
        const EntryLine& l = m_lines.line(row);
        if (l.isCancelled() && !l.requestNumber.trimmed().isEmpty())
            drug().RevokePendingRequest(l.requestNumber.trimmed(), gUserCode);
    }
}

void TakeHomePosting::writeLine(int row, const QString& number) {
    const EntryLine& l = m_lines.line(row);
    const QString code = l.itemCode.trimmed();
    double amount = l.amountValue().toDouble();
    if (amount <= 0) amount = drug().Invent.SellingPriceIn * l.issuedQuantity();
    const IssuedTo to{m_header.hospitalNumber, m_header.admissionNumber, m_header.roomNumber, m_header.doctorCode,
                      m_header.targetLocation, locationOf(row),          m_header.shift};
    StockCardLine card = issueStockCardLine(to, l, number, amount);
    card.communication = 1;
    card.creditMemoNum = l.requestedCode;
    card.dispenserCode = dispenserCode(gUserCode);
    drug().AppendStockCard(card);
    if (!l.overStockChoice.isEmpty())
        db().call(
            QStringLiteral("sp_Pharma_LogChoice"),
            {l.overStockChoice, l.itemCode, plainNumber(l.issuedQuantity()), l.text(EntryField::Stock), gUserCode});
    if (!m_header.approverId.isEmpty())
        db().execute(QStringLiteral("UPDATE tbInvStockcard SET VerifyID = ? WHERE Refnum = ? AND ItemID = ?"),
                     {m_header.approverId, number, code});
    m_lines.setPosted(row, true);
}

Refusal TakeHomePosting::markHomeMed(const EntryLine& l, const QString& number) const {
    QVariantList values{number};
    const QString where = pendingAsLoaded(l, m_header.admissionNumber, m_header.loadedReferences, values);
    // Issued in full, the take-home line is done; in part, it keeps waiting with its slip noted.
    const bool full = l.requested && *l.requested == l.issuedQuantity();
    if (db().executeGuarded(QStringLiteral("UPDATE STATION..tbNurseHomeMeds SET ReferenceNum = ?") +
                                (full ? QStringLiteral(", RecordStatus = 'P'") : QString()) + where,
                            values) > 0)
        return {};
    return homeMedTakenElsewhere(l);
}

void TakeHomePosting::fillChargePrint(const QString& owner) const {
    for (const TakeHomePass& pass : m_passes) {
        ClearChargePrint(owner, m_header.admissionNumber, pass.number, false);
        for (int row : pass.rows) {
            AppendCharge(postedChargeLine(owner, pass.number, m_header.admissionNumber, m_lines.line(row)));
        }
    }
}

void TakeHomePosting::repairBalances() const {
    if (gClientCode == QLatin1String("GUFA")) return;
    for (const TakeHomePass& pass : m_passes)
        for (int row : pass.rows)
            RepairStockCardBalance(m_lines.line(row).itemCode.trimmed(), locationOf(row), pass.number,
                                   m_header.hospitalNumber, m_header.admissionNumber);
}

void TakeHomePosting::undoMarks() const {
    for (const TakeHomePass& pass : m_passes)
        for (int row : pass.rows) m_lines.setPosted(row, false);
}

}  // namespace tablora
