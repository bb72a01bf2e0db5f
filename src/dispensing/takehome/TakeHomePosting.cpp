#include "dispensing/takehome/TakeHomePosting.h"
#include "app/BalanceRepair.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/PrintBuffers.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "dispensing/request/CommEntryPosting.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/Refusal.h"
#include "platform/VbDate.h"
#include "shared/IssueStockCard.h"
#include "shared/PostedCharge.h"
#include "shared/entry/EntryLines.h"
#include "suite/DrugService.h"
#include "suite/StockCardLine.h"

#include <set>
#include <tuple>

namespace tablora {

namespace {

// A home-medicine row while it stays pending: neither closed nor withdrawn.
const QString kHomeMedPending = QStringLiteral("ISNULL(LTRIM(RTRIM(RecordStatus)), '') = ''");

// Why the line's home-medicine row may no longer be posted or withdrawn.
Refusal homeMedTakenElsewhere(const EntryLine& line) {
    return Refusal(QStringLiteral("The take-home request for ") + line.description.trimmed() +
                       QStringLiteral(" was already processed at another workstation. Nothing was saved; please "
                                      "close the window and open the request again."),
                   QStringLiteral("MESSAGE"), Prompt::Icon::Exclamation);
}

// The line issues more than is left of its row (another workstation issued part of it since the load).
Refusal beyondWhatIsLeft(const EntryLine& line, const EarlierRow& row) {
    return Refusal(QStringLiteral("Only ") + plainNumber(row.left()) + QStringLiteral(" of ") +
                       line.description.trimmed() + QStringLiteral(" are left of the take-home request (") +
                       plainNumber(row.whole) + QStringLiteral(" requested, ") + plainNumber(row.served) +
                       QStringLiteral(" issued). Nothing was saved; please issue at most what is left."),
                   QStringLiteral("MESSAGE"), Prompt::Icon::Exclamation);
}

}  // namespace

QList<PendingHomeMed> pendingHomeMeds(const QString& admissionNumber) {
    QList<PendingHomeMed> rows;
    Recordset rs = db().open(QStringLiteral("SELECT HomeMedsID, ISNULL(RequestNumber, '') AS RequestNumber, "
                                            "ISNULL(ItemID, '') AS ItemID FROM STATION..tbNurseHomeMeds "
                                            "WHERE IdNum = %1 AND ")
                                     .arg(textKey()) +
                                 kHomeMedPending + QStringLiteral(" ORDER BY HomeMedsID"),
                             {admissionNumber.trimmed()});
    for (; !rs.eof(); rs.MoveNext())
        rows << PendingHomeMed{rs.value(QStringLiteral("HomeMedsID")).toLongLong(),
                               rs.text(QStringLiteral("RequestNumber")).trimmed(),
                               rs.text(QStringLiteral("ItemID")).trimmed()};
    return rows;
}

namespace {

// A request and item of the patient: the stock card names them, not the row.
using HomeMedGroup = std::pair<QString, QString>;

// A request number or item as the server compares it: trailing blanks do not count.
QString compared(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.left(end);
}

// The items of the groups, each once and sorted.
QVariantList groupItems(const std::set<HomeMedGroup>& groups) {
    std::set<QString> items;
    for (const HomeMedGroup& group : groups) items.insert(group.second);
    QVariantList values;
    for (const QString& item : items) values << item;
    return values;
}

// What the stock card issued to the patient under each request and item of the groups, read and held at once.
QHash<HomeMedGroup, double> issuedOf(const std::set<HomeMedGroup>& groups, const QString& admissionNumber) {
    QHash<HomeMedGroup, double> byGroup;
    inKeyParts(groupItems(groups), [&](const QVariantList& items) {
        Recordset issued = db().openHeld(
            QStringLiteral("SELECT ISNULL(RequestNumber, '') AS RequestNumber, CreditMemoNum, "
                           "ISNULL(SUM(Quantity), 0) AS Issued FROM ") +
                heldTable(QStringLiteral("tbInvStockCard")) + QStringLiteral(" WHERE IdNum = ") + textKey() +
                QStringLiteral(" AND CreditMemoNum IN (") + textKeys(items.size()) +
                QStringLiteral(") AND Communication = 1 AND SummaryCode = 'PH' "
                               "GROUP BY ISNULL(RequestNumber, ''), CreditMemoNum"),
            QVariantList{admissionNumber} + items);
        for (; !issued.eof(); issued.MoveNext())
            byGroup[{compared(issued.text(QStringLiteral("RequestNumber"))),
                     compared(issued.text(QStringLiteral("CreditMemoNum")))}] += issued.value(QStringLiteral("Issued"))
                                                                                     .toDouble();
    });
    return byGroup;
}

// What the stock card issued under each request and item, shared out over the patient's rows of them in the
// order the ward wrote them; both read for every group at once.
void shareOutIssued(const std::set<HomeMedGroup>& groups, const QString& admissionNumber,
                    QHash<qint64, EarlierRow>& rows) {
    QHash<HomeMedGroup, double> rest = issuedOf(groups, admissionNumber);
    // Each item's rows come in one part, in the ward's order.
    inKeyParts(groupItems(groups), [&](const QVariantList& items) {
        Recordset asked = db().openHeld(
            QStringLiteral("SELECT HomeMedsID, ISNULL(RequestNumber, '') AS RequestNumber, ISNULL(ItemID, '') AS "
                           "ItemID, ISNULL(Quantity, 0) AS Quantity FROM ") +
                // The stations pad a code with blanks: a row is found by its code as the server compares it.
                heldTable(QStringLiteral("STATION..tbNurseHomeMeds")) + QStringLiteral(" WHERE IdNum = ") + textKey() +
                QStringLiteral(" AND RTRIM(ItemID) IN (") + textKeys(items.size()) +
                QStringLiteral(") ORDER BY HomeMedsID"),
            QVariantList{admissionNumber} + items);
        for (; !asked.eof(); asked.MoveNext()) {
            const HomeMedGroup group{compared(asked.text(QStringLiteral("RequestNumber"))),
                                     compared(asked.text(QStringLiteral("ItemID")))};
            if (groups.count(group) == 0) continue;
            const double whole = asked.value(QStringLiteral("Quantity")).toDouble();
            const qint64 key = asked.value(QStringLiteral("HomeMedsID")).toLongLong();
            if (rows.contains(key)) rows[key].served = qBound(0.0, rest.value(group), whole);
            rest[group] -= whole;
        }
    });
}

// The pending home-medicine rows of these keys, read and held.
Recordset holdHomeMedRows(const QList<qint64>& keys) {
    HeldRows held{QStringLiteral("HomeMedsID, ISNULL(IdNum, '') AS IdNum, ISNULL(RequestNumber, '') AS "
                                 "RequestNumber, ISNULL(ItemID, '') AS ItemID, ISNULL(Quantity, 0) AS Quantity"),
                  QStringLiteral("STATION..tbNurseHomeMeds"),
                  {QStringLiteral("HomeMedsID")},
                  {},
                  kHomeMedPending};
    for (qint64 key : keys) held.keys << QVariantList{key};
    return db().holdRows(held);
}

}  // namespace

namespace {

// What each held row asks and what was already issued of it; a row not the admission's is not among them.
QHash<qint64, EarlierRow> homeMedsAsHeld(Recordset held, const QString& admissionNumber) {
    const QString patient = admissionNumber.trimmed();
    QHash<qint64, EarlierRow> rows;
    std::set<HomeMedGroup> groups;
    for (held.MoveFirst(); !held.eof(); held.MoveNext()) {
        if (held.text(QStringLiteral("IdNum")).trimmed() != patient) continue;
        rows.insert(held.value(QStringLiteral("HomeMedsID")).toLongLong(),
                    EarlierRow{held.value(QStringLiteral("Quantity")).toDouble(), 0});
        groups.insert(
            {held.text(QStringLiteral("RequestNumber")).trimmed(), held.text(QStringLiteral("ItemID")).trimmed()});
    }
    // The items sorted, whatever order the lines stand in: two saves hold the same rows in one order.
    if (!groups.empty()) shareOutIssued(groups, patient, rows);
    return rows;
}

}  // namespace

QHash<qint64, EarlierRow> homeMedsAsTheyStand(const QList<qint64>& keys, const QString& admissionNumber) {
    if (keys.isEmpty()) return {};
    return homeMedsAsHeld(holdHomeMedRows(keys), admissionNumber);
}

bool postsHomeMed(const EntryLine& line, bool checkBarcode) {
    return line.canSave(checkBarcode) && !line.isWithdrawn() && !line.posted && !line.itemCode.trimmed().isEmpty();
}

namespace {

// The rows of the lines the save posts.
QList<qint64> homeMedsPosted(const EntryLines& lines, bool checkBarcode) {
    QList<qint64> keys;
    for (int row = 1; row < lines.Rows(); ++row)
        if (postsHomeMed(lines.line(row), checkBarcode)) keys << lines.line(row).earlierRowKey;
    return keys;
}

}  // namespace

Refusal homeMedsCover(const EntryLines& lines, const QHash<qint64, EarlierRow>& homeMeds, bool checkBarcode) {
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (!postsHomeMed(l, checkBarcode)) continue;
        if (!homeMeds.contains(l.earlierRowKey)) return homeMedTakenElsewhere(l);
        if (!homeMeds[l.earlierRowKey].takes(l.issuedQuantity())) return beyondWhatIsLeft(l, homeMeds[l.earlierRowKey]);
    }
    return {};
}

Refusal cancelHomeMed(const EntryLine& line) {
    if (line.earlierRowKey == 0) return {};
    return db().executeGuarded(
               QStringLiteral("UPDATE STATION..tbNurseHomeMeds SET RecordStatus = 'X' WHERE HomeMedsID = ? AND ") +
                   kHomeMedPending,
               {line.earlierRowKey}) == 1
               ? Refusal()
               : homeMedTakenElsewhere(line);
}

void closeFinishedHomeMeds(const QList<qint64>& keys, const QString& admissionNumber) {
    UnitOfWork work(db());
    const QHash<qint64, EarlierRow> rows = homeMedsAsTheyStand(keys, admissionNumber);
    QVariantList finished;
    for (auto row = rows.cbegin(); row != rows.cend(); ++row)
        if (row->left() <= 0) finished << row.key();
    if (!finished.isEmpty())
        db().executeGuarded(
            QStringLiteral("UPDATE STATION..tbNurseHomeMeds SET RecordStatus = 'P' WHERE HomeMedsID IN (") +
                sqlPlaceholders(finished.size()) + QStringLiteral(") AND ") + kHomeMedPending,
            finished);
    work.commit();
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
        if (Refusal beyond = whatIsLeftCovers()) return beyond;
        revokeCancelled();
        scope.line(102);
        takeNumbers();
        for (const TakeHomePass& planned : m_planned) {
            scope.line(104);
            const QString& number = planned.number;
            m_passes << TakeHomePass{number, {}};
            for (int row : planned.rows) {
                if (gDrug->Drug.SearchDrug(m_lines.line(row).itemCode.trimmed(), locationOf(row)))
                    m_passes.last().rows << row;
                else
                    m_notFound << row;
            }
            if (Refusal taken = markHomeMeds(m_passes.last())) return taken;
            // The save's look-ups answer each drug again from memory.
            for (int row : m_passes.last().rows)
                if (gDrug->Drug.SearchDrug(m_lines.line(row).itemCode.trimmed(), locationOf(row)))
                    writeLine(row, number);
        }
        return {};
    } catch (...) {
        scope.raise();
    }
}

void TakeHomePosting::takeNumbers() {
    if (m_numbered) return;
    m_numbered = true;
    if (m_header.linesPerSlip < 1) return;
    m_heldHomeMeds = holdHomeMedRows(homeMedsPosted(m_lines, m_checkBarcode));
    QList<int> waiting;
    for (int row = 1; row < m_lines.Rows(); ++row)
        if (postsHomeMed(m_lines.line(row), m_checkBarcode)) waiting << row;
    // Each pass takes at least one line off the waiting list, so the passes end.
    while (!waiting.isEmpty()) {
        const QList<int> rows = planPass(waiting);
        if (rows.isEmpty()) break;
        m_planned << TakeHomePass{DocumentNumber(DocumentKind::ChargeSlip, m_header.admissionNumber).take(), rows};
    }
}

Refusal TakeHomePosting::whatIsLeftCovers() {
    if (!m_homeMedsRead) {
        // The rows takeNumbers() held stay as read until the unit of work ends.
        m_homeMeds = m_heldHomeMeds
                         ? homeMedsAsHeld(*m_heldHomeMeds, m_header.admissionNumber)
                         : homeMedsAsTheyStand(homeMedsPosted(m_lines, m_checkBarcode), m_header.admissionNumber);
        m_homeMedsRead = true;
    }
    return homeMedsCover(m_lines, m_homeMeds, m_checkBarcode);
}

QString TakeHomePosting::locationOf(int row) const { return m_lines.line(row).stockedAt(m_header.locationId); }

QList<int> TakeHomePosting::planPass(QList<int>& left) {
    QList<int> rows;
    while (!left.isEmpty() && rows.size() < m_header.linesPerSlip) {
        const int row = left.takeFirst();
        if (gDrug->Drug.SearchDrug(m_lines.line(row).itemCode.trimmed(), locationOf(row)))
            rows << row;
        else
            m_notFound << row;
    }
    return rows;
}

void TakeHomePosting::writeLine(int row, const QString& number) {
    const EntryLine& l = m_lines.line(row);
    const QString code = l.itemCode.trimmed();
    double amount = l.amountValue().toDouble();
    if (amount <= 0) amount = gDrug->Drug.Invent.SellingPriceIn * l.issuedQuantity();
    const IssuedTo to{m_header.hospitalNumber, m_header.admissionNumber, m_header.roomNumber, m_header.doctorCode,
                      m_header.targetLocation, locationOf(row),          m_header.shift};
    StockCardLine card = issueStockCardLine(to, l, number, amount);
    card.communication = 1;
    card.creditMemoNum = l.requestedCode;
    card.dispenserCode = dispenserCode(gUserCode);
    // A ward request may carry the home-medicine request's number: only the line's own row is marked (markHomeMeds).
    gDrug->Drug.WriteStockCard(card);
    if (!l.overStockChoice.isEmpty())
        db().call(
            QStringLiteral("sp_Pharma_LogChoice"),
            {l.overStockChoice, l.itemCode, plainNumber(l.issuedQuantity()), l.text(EntryField::Stock), gUserCode});
    if (!m_header.approverId.isEmpty())
        db().execute(QStringLiteral("UPDATE tbInvStockcard SET VerifyID = ? WHERE Refnum = CAST(? AS VARCHAR(100)) AND "
                                    "ItemID = CAST(? AS VARCHAR(100))"),
                     {m_header.approverId, number, code});
    m_lines.setPosted(row, true);
}

Refusal TakeHomePosting::markHomeMeds(const TakeHomePass& pass) const {
    if (pass.rows.isEmpty()) return {};
    // Issued to the last of it, the take-home line is done; in part, it keeps waiting with its slip noted.
    std::set<qint64> rows, closed;
    for (int row : pass.rows) {
        const EntryLine& l = m_lines.line(row);
        rows.insert(l.earlierRowKey);
        if (m_homeMeds.value(l.earlierRowKey).closedBy(l.issuedQuantity())) closed.insert(l.earlierRowKey);
    }
    // The rows were held and found pending under this lock: each one is marked, or none.
    qsizetype marked = 0;
    inKeyParts(QList<qint64>(rows.begin(), rows.end()), [&](const QList<qint64>& part) {
        QVariantList values{pass.number};
        qsizetype closing = 0;
        for (qint64 key : part) {
            if (closed.count(key) == 0) continue;
            values << key;
            ++closing;
        }
        for (qint64 key : part) values << key;
        values << m_header.admissionNumber;
        const QString status = closing == 0
                                   ? QString()
                                   : QStringLiteral(", RecordStatus = CASE WHEN HomeMedsID IN (") +
                                         sqlPlaceholders(closing) + QStringLiteral(") THEN 'P' ELSE RecordStatus END");
        marked += db().executeGuarded(QStringLiteral("UPDATE STATION..tbNurseHomeMeds SET ReferenceNum = ?") + status +
                                          QStringLiteral(" WHERE HomeMedsID IN (") + sqlPlaceholders(part.size()) +
                                          QStringLiteral(") AND IdNum = CAST(? AS VARCHAR(100)) AND ") +
                                          kHomeMedPending,
                                      values);
    });
    if (marked == qsizetype(rows.size())) return {};
    return homeMedTakenElsewhere(m_lines.line(pass.rows.first()));
}

void TakeHomePosting::revokeWardRequest(const EntryLine& line) const {
    // A take-home line names no ward row: the patient's pending rows of the number and requested item are
    // its request; other items and other patients' rows of the number stay.
    const QString requested = line.requestedCode.trimmed().isEmpty() ? line.itemCode : line.requestedCode;
    gDrug->Drug.RevokePendingRequest(line.requestNumber, gUserCode, m_header.admissionNumber, requested);
}

void TakeHomePosting::revokeCancelled() const {
    for (int row = 1; row < m_lines.Rows(); ++row)
        if (m_lines.line(row).isCancelled()) revokeWardRequest(m_lines.line(row));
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
    // By item, then location and slip: the check holds each item's stock as every save does, in one order.
    std::set<std::tuple<QString, QString, QString>> posted;
    for (const TakeHomePass& pass : m_passes)
        for (int row : pass.rows) posted.insert({m_lines.line(row).itemCode.trimmed(), locationOf(row), pass.number});
    QList<PostedStockLine> lines;
    for (const auto& [item, location, number] : posted) lines << PostedStockLine{item, location, number};
    RepairStockCardBalances(lines, m_header.hospitalNumber, m_header.admissionNumber);
}

void TakeHomePosting::undoMarks() const {
    for (const TakeHomePass& pass : m_passes)
        for (int row : pass.rows) m_lines.setPosted(row, false);
}

}  // namespace tablora
