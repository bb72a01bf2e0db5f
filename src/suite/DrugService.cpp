#include "suite/DrugService.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"
#include "suite/CounterRow.h"
#include "suite/StockCardLine.h"

namespace tablora {

namespace {

const QString kChargeSlip = QStringLiteral("CHARGESLIP");
const QString kCreditMemo = QStringLiteral("CREDITMEMO");
const QString kAdjustment = QStringLiteral("ADJUSTMENT");

// "00001001"; a patient's own series "2026000101-001"; "CM0000001"; "AS0000001".
QString documentNumber(const QString& kind, const QString& key, qlonglong n) {
    if (kind == kCreditMemo) return QStringLiteral("CM%1").arg(n, 7, 10, QLatin1Char('0'));
    if (kind == kAdjustment) return QStringLiteral("AS%1").arg(n, 7, 10, QLatin1Char('0'));
    if (!key.isEmpty()) return key + QStringLiteral("-%1").arg(n, 3, 10, QLatin1Char('0'));
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

// The common counter's key is an empty text, never null.
QString keyOf(const QString& key) { return key.isNull() ? QString::fromLatin1("") : key; }

}  // namespace

QString DrugService::ChargeslipCounters::current(const QString& kind, const QString& key) const {
    const QVariant n = m_owner.db().scalar(
        QStringLiteral("SELECT LastNumber FROM tbPharmaChargeSlipCounter WHERE Kind = ? AND PatientKey = ?"),
        {kind, keyOf(key)});
    return documentNumber(kind, key, n.isNull() ? 1 : n.toLongLong());
}

void DrugService::ChargeslipCounters::update(const QString& kind, const QString& key) const {
    raiseCounterRow(
        m_owner.db(),
        {QStringLiteral("UPDATE tbPharmaChargeSlipCounter SET LastNumber = LastNumber + 1 "
                        "WHERE Kind = ? AND PatientKey = ?"),
         {kind, keyOf(key)},
         QStringLiteral("INSERT INTO tbPharmaChargeSlipCounter (Kind, PatientKey, LastNumber) SELECT ?, ?, 1 "
                        "WHERE NOT EXISTS (SELECT 1 FROM tbPharmaChargeSlipCounter WHERE Kind = ? AND "
                        "PatientKey = ?)"),
         {kind, keyOf(key), kind, keyOf(key)}});
}

QString DrugService::ChargeslipCounters::take(const QString& kind, const QString& key) const {
    Database& db = m_owner.db();
    if (db.transactionDepth() == 0)
        throw AppError(kPassedOnErrorCode, QStringLiteral("DrugService.Chargeslip"),
                       QStringLiteral("A number can only be taken inside a posting."));
    // The update locks the counter row first, so the number read back is ours alone.
    update(kind, key);
    const qlonglong n = db.scalar(QStringLiteral("SELECT LastNumber - 1 FROM tbPharmaChargeSlipCounter "
                                                 "WHERE Kind = ? AND PatientKey = ?"),
                                  {kind, keyOf(key)})
                            .toLongLong();
    return documentNumber(kind, key, n);
}

QString DrugService::ChargeslipCounters::CurrentDispensingChargeSlip(const QString& patientKey) const {
    return current(kChargeSlip, patientKey.trimmed());
}
void DrugService::ChargeslipCounters::UpdateDispensingChargeSlip(const QString& patientKey) const {
    update(kChargeSlip, patientKey.trimmed());
}
QString DrugService::ChargeslipCounters::TakeDispensingChargeSlip(const QString& patientKey) const {
    return take(kChargeSlip, patientKey.trimmed());
}
QString DrugService::ChargeslipCounters::CurrentCreditMemo() const { return current(kCreditMemo, {}); }
void DrugService::ChargeslipCounters::UpdateCreditMemo() const { update(kCreditMemo, {}); }
QString DrugService::ChargeslipCounters::TakeCreditMemo() const { return take(kCreditMemo, {}); }
QString DrugService::ChargeslipCounters::CurrentAdjustmentSlip() const { return current(kAdjustment, {}); }
void DrugService::ChargeslipCounters::UpdateAdjustmentSlip() const { update(kAdjustment, {}); }
QString DrugService::ChargeslipCounters::TakeAdjustmentSlip() const { return take(kAdjustment, {}); }

void DrugService::DrugObject::AppendStockCard(const QVariantList& values) const {
    constexpr int kPositions = 31;
    if (values.size() > kPositions)
        throw AppError(kPassedOnErrorCode, QStringLiteral("DrugService.AppendStockCard"),
                       QStringLiteral("Too many arguments for a stock-card line."));
    auto at = [&values](int position) {
        const QVariant v = position <= values.size() ? values[position - 1] : QVariant();
        return v.isValid() && !v.isNull() ? v : QVariant();
    };
    StockCardLine line;
    line.hospNum = at(1).toString();
    line.idNum = at(2).toString();
    line.itemId = at(3).toString();
    line.transDate = at(4).toString();
    line.refNum = at(5).toString();
    line.quantity = at(6).toDouble();
    line.quantityRec = at(7).toDouble();
    line.amount = at(8).toDouble();
    line.userId = at(9).toString();
    line.dosageId = at(10).toString();
    line.requestById = at(11).toString();
    line.locationId = at(12).toString();
    line.targetLocationId = at(13).toString();
    line.roomId = at(14).toString();
    line.shift = qint16(at(15).toInt());
    line.revenueId = at(16).toString();
    // A line without a summary code is an issue: it lowers the stock.
    line.summaryCode = at(17).toString().trimmed().isEmpty() ? QStringLiteral("PH") : at(17).toString();
    line.clinicId = at(18).toString();
    line.itemType = at(19).toString();
    line.remark = at(20).toString();
    line.requestNumber = at(21).toString();
    line.inOut = at(22).toString();
    line.communication = qint16(at(23).toInt());
    line.postOrReturn = qint16(at(24).toInt());
    line.creditMemoNum = at(25).toString();
    line.dispenserCode = qint16(at(26).toInt());
    line.cashName = at(27).toString();
    line.sequence = at(28).toString();
    const QDateTime reportDate = toDateTime(at(29));
    line.reportDate = reportDate.isValid() ? reportDate : zeroDate();
    line.senior = at(30).toDouble() == 1.0;
    line.acctNum = at(31).toString();
    AppendStockCard(line);
}

bool DrugService::DrugObject::AppendStockCard(const StockCardLine& line) const {
    WriteStockCard(line);
    return MarkRequestServed(line);
}

void DrugService::DrugObject::WriteStockCard(const StockCardLine& line) const {
    line.requireInRange();
    m_owner.db().callNamed(QStringLiteral("Drug_AddStockCard"), line.arguments());
}

bool DrugService::DrugObject::MarkRequestServed(const StockCardLine& line) const {
    const QString requestNumber = line.requestNumber.trimmed();
    if (requestNumber.isEmpty() || line.communication != 1) return true;
    return MarkRequestsServed(line.refNum, line.userId, {requestNumber}) > 0;
}

int DrugService::DrugObject::MarkRequestsServed(const QString& refNum, const QString& userId,
                                                const QStringList& requestNumbers) const {
    // The server takes at most 2,100 values in one statement.
    constexpr qsizetype kRequestsPerStatement = 500;
    int marked = 0;
    for (qsizetype from = 0; from < requestNumbers.size(); from += kRequestsPerStatement) {
        const QStringList part = requestNumbers.mid(from, kRequestsPerStatement);
        QVariantList values{refNum.trimmed(), userId};
        for (const QString& request : part) values << request;
        marked += m_owner.db().execute(
            QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'P', RefNum = ?, "
                           "ProcessBy = ?, ProcessDate = getdate() WHERE RequestNumber IN (") +
                sqlPlaceholders(part.size()) + QStringLiteral(") AND ISNULL(LTRIM(RTRIM(RecordStatus)), '') = ''"),
            values);
    }
    return marked;
}

}  // namespace tablora
