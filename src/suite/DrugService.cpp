#include "suite/DrugService.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/AppError.h"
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
        QStringLiteral("SELECT LastNumber FROM tbPharmaChargeSlipCounter WHERE Kind = %1 AND PatientKey = %1")
            .arg(textKey()),
        {kind, keyOf(key)});
    return documentNumber(kind, key, n.isNull() ? 1 : n.toLongLong());
}

void DrugService::ChargeslipCounters::update(const QString& kind, const QString& key) const {
    raiseCounterRow(
        m_owner.db(),
        {QStringLiteral("UPDATE tbPharmaChargeSlipCounter SET LastNumber = LastNumber + 1 "
                        "WHERE Kind = CAST(? AS VARCHAR(100)) AND PatientKey = CAST(? AS VARCHAR(100))"),
         {kind, keyOf(key)},
         QStringLiteral("INSERT INTO tbPharmaChargeSlipCounter (Kind, PatientKey, LastNumber) SELECT ?, ?, 2 "
                        "WHERE NOT EXISTS (SELECT 1 FROM tbPharmaChargeSlipCounter WHERE Kind = %1 AND "
                        "PatientKey = %1)")
             .arg(textKey()),
         {kind, keyOf(key), kind, keyOf(key)},
         /*madeRaised*/ true});
}

QString DrugService::ChargeslipCounters::take(const QString& kind, const QString& key) const {
    Database& db = m_owner.db();
    if (db.transactionDepth() == 0)
        throw AppError(kPassedOnErrorCode, QStringLiteral("DrugService.Chargeslip"),
                       QStringLiteral("A number can only be taken inside a posting."));
    // The update locks the counter row first, so the number read back is ours alone.
    update(kind, key);
    const qlonglong n = db.scalar(QStringLiteral(
                                      "SELECT LastNumber - 1 FROM tbPharmaChargeSlipCounter "
                                      "WHERE Kind = CAST(? AS VARCHAR(100)) AND PatientKey = CAST(? AS VARCHAR(100))"),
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

bool DrugService::DrugObject::AppendStockCard(const StockCardLine& line) const {
    WriteStockCard(line);
    return MarkRequestServed(line);
}

void DrugService::DrugObject::WriteStockCard(const StockCardLine& line) const { line.write(m_owner.db()); }

bool DrugService::DrugObject::MarkRequestServed(const StockCardLine& line) const {
    const QString requestNumber = line.requestNumber.trimmed();
    if (requestNumber.isEmpty() || line.communication != 1) return true;
    return m_owner.db().executeGuarded(
               QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'P', RefNum = ?, "
                              "ProcessBy = ?, ProcessDate = getdate() WHERE RequestNumber = CAST(? AS VARCHAR(100)) "
                              "AND IDNum = CAST(? AS VARCHAR(100)) "
                              "AND ISNULL(LTRIM(RTRIM(RecordStatus)), '') = ''"),
               {line.refNum.trimmed(), line.userId, requestNumber, line.idNum.trimmed()}) > 0;
}

int DrugService::DrugObject::MarkRequestsServed(const QString& refNum, const QString& userId,
                                                const QList<qint64>& rowKeys) const {
    int marked = 0;
    inKeyParts(rowKeys, [&](const QList<qint64>& part) {
        QVariantList values{refNum.trimmed(), userId};
        for (qint64 key : part) values << key;
        marked += m_owner.db().executeGuarded(
            QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'P', RefNum = ?, "
                           "ProcessBy = ?, ProcessDate = getdate() WHERE CommunicationID IN (") +
                sqlPlaceholders(part.size()) + QStringLiteral(") AND ISNULL(LTRIM(RTRIM(RecordStatus)), '') = ''"),
            values);
    });
    return marked;
}

QSet<qint64> DrugService::DrugObject::ProcessedAmong(const QList<qint64>& rowKeys) const {
    QSet<qint64> processed;
    inKeyParts(rowKeys, [&](const QList<qint64>& part) {
        Recordset rs = m_owner.db().open(
            QStringLiteral("SELECT CommunicationID FROM STATION..tbNurseCommunicationFile WHERE CommunicationID IN (") +
                sqlPlaceholders(part.size()) + QStringLiteral(") AND ISNULL(LTRIM(RTRIM(RecordStatus)), '') <> ''"),
            QVariantList(part.begin(), part.end()));
        for (; !rs.eof(); rs.MoveNext()) processed.insert(rs.value(QStringLiteral("CommunicationID")).toLongLong());
    });
    return processed;
}

}  // namespace tablora
