#include "cash/sales/TranscriptionSale.h"
#include "app/GridUtils.h"
#include "app/PrintBuffers.h"
#include "app/StockCardWriter.h"
#include "app/mdlMain.h"
#include "cash/sales/CashSaleNumbers.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/VbDate.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/PostingSequence.h"

#include <QDateTime>
#include <QHash>
#include <QVariantList>

namespace tablora {

namespace {

// The receipt template has room for six lines under one cash slip number.
constexpr int kLinesPerSlip = 6;

double discountOf(const EntryLine& line) { return line.sale.discount.value_or(0); }

// The numbers one slip of a group goes out under.
struct GroupNumbers {
    QString slip;
    QString sequence;
};

StockCardLine saleStockCardLine(const CashSaleHeader& h, const EntryLine& line, const GroupNumbers& g, bool drug) {
    const QString name = h.patientName.trimmed();
    StockCardLine card;
    card.hospNum = QStringLiteral("CASH");
    card.idNum = name == QLatin1String("CASH") ? name : g.slip;
    card.itemId = line.itemCode.trimmed();
    card.transDate = dbDateText(GetServerDate());
    card.refNum = g.slip;
    card.quantity = line.issuedQuantity();
    card.amount = line.amountValue().toDouble();
    card.userId = gUserCode;
    card.dosageId = line.remarks;
    card.requestById = gUserCode;
    card.locationId = drug ? QStringLiteral("20") : gLocationID;
    card.roomId = QStringLiteral("OP");
    card.revenueId = QStringLiteral("PH");
    card.summaryCode = QStringLiteral("PH");
    card.clinicId = QStringLiteral("*");
    card.itemType = QStringLiteral("D");
    card.requestNumber = line.requestNumber;
    card.inOut = QStringLiteral("O");
    card.postOrReturn = 1;
    // The credit-memo and dispenser columns carry the sale's discount label and the line's discount mark.
    card.creditMemoNum = drug ? h.discountLabel : QString();
    card.dispenserCode = line.discounted ? 1 : 0;
    card.cashName = name;
    card.sequence = g.sequence;
    card.reportDate = toDateTime(h.reportDate);
    card.shift = qint16(h.shift);
    // The account column carries the line's discount.
    card.acctNum = QString::number(discountOf(line), 'f', 2);
    card.cashDoctor = drug ? h.doctor.trimmed() : h.doctor;
    return card;
}

ReportPtr openReceipt(const QString& remark) {
    ReportPtr report = Report::open(ResolveReportPath(QStringLiteral("ORPrint.rpt")));
    const QList<std::pair<QString, QString>> fields{{QStringLiteral("@STRUSERID"), shortBufferOwner(gHostID)},
                                                    {QStringLiteral("REMARKS"), remark},
                                                    {QStringLiteral("POSITION"), gUserPosition},
                                                    {QStringLiteral("HOSPITALNAME"), gHospitalName},
                                                    {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress}};
    for (int i = 0; i < report->parameterCount(); ++i) {
        const QString name = report->parameter(i).name.trimmed().toUpper();
        for (const auto& [field, value] : fields)
            if (field == name) report->setValue(i, value);
    }
    logOnTables(*report, QStringLiteral("Inventory"));
    return report;
}

// The cash-sale ledger the slip-number check reads, and the receipt's buffer.
void recordCashLine(const CashSaleHeader& h, const EntryLine& line, const QString& slip) {
    db().execute(
        QStringLiteral("INSERT INTO tbPharmaCashStockCard (CISlip, RefNum, ItemID, Quantity, Amount, Discount, "
                       "CashName, UserID, LocationID, Shift, Senior, TransDate, ReportDate) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, GETDATE(), ?)"),
        {slip, slip, line.itemCode.trimmed(), line.issuedQuantity(), line.amountValue().toDouble(), discountOf(line),
         h.patientName.trimmed(), gUserCode, gLocationID, h.shift, dateOrNull(h.reportDate)});
    // The receipt is dated by the hospital's clock.
    db().execute(QStringLiteral("INSERT INTO tbPharmaCashPrint (UserID, CISlip, RefNum, Idnum, ItemID, Description, "
                                "Quantity, UnitPrice, Amount, Discount, NetAmount, CashName, CashDoctor, TransDate) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE())"),
                 {shortBufferOwner(gHostID), slip, slip, slip, line.itemCode.trimmed(), line.description.trimmed(),
                  line.issuedQuantity(), line.unitPrice.value_or(0), line.sale.gross.value_or(0), discountOf(line),
                  line.amountValue().toDouble(), h.patientName.trimmed(), h.doctor.trimmed()});
}

// The numbers of a group's next slip.
GroupNumbers nextSlip(bool drug) {
    const CashNumbers n = TakeCashSlip();
    return GroupNumbers{cashSlipNumber(n.cash),
                        drug ? QStringLiteral("PH%1").arg(n.drug) : QStringLiteral("SC%1").arg(n.nonDrug)};
}

// The slips of a group of so many lines, a slip for each six, taken before any row is written: a
// non-drug group moves its group number on for each slip after its first, the drug group once after all.
QVector<GroupNumbers> takeGroupSlips(qsizetype lines, bool drug) {
    QVector<GroupNumbers> slips;
    for (qsizetype from = 0; from < lines; from += kLinesPerSlip) {
        if (from > 0 && !drug) AdvanceGroupNumber(false);
        slips << nextSlip(drug);
    }
    if (drug && lines > 0) AdvanceGroupNumber(true);
    return slips;
}

// Posts one group's lines under its slips, six lines a slip.
void postGroup(const CashSaleHeader& h, const QVector<const EntryLine*>& group, bool drug,
               const QVector<GroupNumbers>& numbers, QStringList& slips) {
    for (qsizetype i = 0; i < group.size(); ++i) {
        const GroupNumbers& g = numbers.at(i / kLinesPerSlip);
        if (i % kLinesPerSlip == 0) slips << g.slip;
        Drug_AddStockCard(saleStockCardLine(h, *group.at(i), g, drug));
        recordCashLine(h, *group.at(i), g.slip);
    }
}

// Marks the note's rows of the sale sold by their own keys, each only while still open. Refused when
// another workstation sold or revoked one since the load: nothing of the sale may land then.
Refusal markNoteSold(const QVector<const EntryLine*>& lines) {
    QVariantList rows;
    for (const EntryLine* line : lines)
        if (line->sourceRow != 0) rows << line->sourceRow;
    qsizetype marked = 0;
    inKeyParts(rows, [&marked](const QVariantList& part) {
        marked += db().executeGuarded(
            QStringLiteral("UPDATE STATION..tbNurseTranscription SET RecordStatus = 'P' WHERE TranscriptionID IN (") +
                sqlPlaceholders(part.size()) + QStringLiteral(") AND ISNULL(RecordStatus, '') NOT IN ('R', 'P')"),
            part);
    });
    if (marked == rows.size()) return {};
    return Refusal(QStringLiteral("This transcription note was already sold or revoked at another workstation. "
                                  "Nothing was saved; please close the window and open the note again."),
                   QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
}

QString noteKey(const QString& request, const QString& item) { return request.trimmed() + u'\t' + item.trimmed(); }

// The keys of the note's open rows of the patient and room by request and item, in the note's order.
QHash<QString, QList<qint64>> openNoteRows(const QString& idNum, const QString& roomId) {
    QHash<QString, QList<qint64>> rows;
    Recordset rs = db().open(QStringLiteral("SELECT TranscriptionID, ISNULL(RequestNum, ''), ISNULL(ItemID, '') "
                                            "FROM STATION..tbNurseTranscription WHERE IDNum = %1 AND "
                                            "ISNULL(RoomID, '') = %1 AND RevenueID = 'PH' AND "
                                            "ISNULL(RecordStatus, '') NOT IN ('R', 'P') ORDER BY TranscriptionID")
                                 .arg(textKey()),
                             {idNum, roomId});
    for (; !rs.eof(); rs.MoveNext())
        rows[noteKey(rs.value(1).toString(), rs.value(2).toString())] << rs.value(0).toLongLong();
    return rows;
}

// Drugs leave the main pharmacy, other items the run's location.
QList<QVariantList> stockOf(const QVector<const EntryLine*>& drugs, const QVector<const EntryLine*>& others) {
    QList<QVariantList> itemsAt;
    for (const EntryLine* l : drugs) itemsAt.append({l->itemCode.trimmed(), QStringLiteral("20")});
    for (const EntryLine* l : others) itemsAt.append({l->itemCode.trimmed(), gLocationID});
    return itemsAt;
}

}  // namespace

bool canSaveSaleLine(const EntryLine& line) {
    return !line.isBlank() && line.issuedQuantity() > 0 && !line.generic && !line.itemCode.trimmed().isEmpty();
}

bool isDrugLine(const EntryLine& line) {
    const QString c = line.classification.trimmed();
    return c == QLatin1String("A") || c == QLatin1String("B") || c == QLatin1String("C");
}

QString unsaveableSaleRows(const EntryLines& lines) {
    QStringList rows;
    for (int r = 1; r < lines.Rows(); ++r)
        if (!lines.line(r).isBlank() && !canSaveSaleLine(lines.line(r))) rows << QString::number(r);
    return rows.join(QStringLiteral(", "));
}

bool canSaveSale(const EntryLines& lines) {
    if (lines.Rows() < 2) return false;
    for (int r = 1; r < lines.Rows(); ++r)
        if (!canSaveSaleLine(lines.line(r))) return false;
    return true;
}

QVector<EntryLine> ListTranscription(const QString& idNum, const QString& roomId) {
    QVector<EntryLine> lines;
    Recordset rs = db().call(QStringLiteral("Drug_ListTranscription"), {idNum, roomId, QStringLiteral("PH")});
    QHash<QString, QList<qint64>> keys = openNoteRows(idNum, roomId);
    for (; !rs.eof(); rs.MoveNext()) {
        EntryLine l;
        l.number = QString::number(lines.size() + 1);
        l.itemCode = l.requestedCode = rs.text(QStringLiteral("Generic Code"));
        l.description = rs.text(QStringLiteral("Generic Name"));
        l.issued = rs.value(QStringLiteral("Quantity")).toDouble();
        l.dosage = rs.text(QStringLiteral("Dosage"));
        l.remarks = rs.text(QStringLiteral("Remarks"));
        l.requestNumber = rs.text(QStringLiteral("RequestNum"));
        // The row the line stands for: the oldest open one of its request and item not taken yet.
        QList<qint64>& open = keys[noteKey(l.requestNumber, l.itemCode)];
        if (!open.isEmpty()) l.sourceRow = open.takeFirst();
        l.generic = true;
        lines << l;
    }
    return lines;
}

QString TranscriptionOrders(const QString& idNum) {
    Recordset rs = db().open(
        QStringLiteral("SELECT ISNULL(Orders, '') AS Orders FROM tbInvPrescriptionOrders WHERE IdNum = %1")
            .arg(textKey()),
        {idNum});
    return rs.eof() ? QString() : rs.text(QStringLiteral("Orders"));
}

QString changeText(const QString& tendered, const QString& total) {
    const auto amount = [](const QString& text) {
        return leadingNumber(QString(text).remove(QLatin1Char(',')).trimmed());
    };
    const double change = amount(tendered) - amount(total);
    return roundHalfAway(change, 2) < 0 ? QString() : formatNumber(change, QStringLiteral("##,###,###0.00"));
}

void PrintCashReceipt(const QStringList& slips, const QString& remark) {
    printAfterSave({QStringLiteral("The sale was saved under ") + slips.join(QStringLiteral(", ")), QString(),
                    QStringLiteral("receipt")},
                   [&] { PrintOut(*openReceipt(remark)); });
}

QStringList PostCashSale(const CashSaleHeader& header, const EntryLines& lines) {
    QVector<const EntryLine*> drugs, others;
    for (int r = 1; r < lines.Rows(); ++r) {
        const EntryLine& line = lines.line(r);
        if (!canSaveSaleLine(line)) continue;
        (isDrugLine(line) ? drugs : others) << &line;
    }
    QStringList slips;
    QVector<GroupNumbers> drugSlips, otherSlips;
    PostingSteps steps;
    steps.lock = [&] { holdStock(stockOf(drugs, others)); };
    steps.number = [&] {
        drugSlips = takeGroupSlips(drugs.size(), true);
        otherSlips = takeGroupSlips(others.size(), false);
    };
    steps.rechecks = {[&] { return markNoteSold(drugs + others); }};
    steps.post = [&] {
        DeleteCashPrint(gHostID);
        postGroup(header, drugs, true, drugSlips, slips);
        postGroup(header, others, false, otherSlips, slips);
        return Refusal();
    };
    return runPosting(steps) == PostingResult::Posted ? slips : QStringList();
}

}  // namespace tablora
