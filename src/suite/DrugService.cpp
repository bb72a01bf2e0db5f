#include "suite/DrugService.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"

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
        QStringLiteral("SELECT LastNumber FROM tbPharmaChargeSlipCounter WHERE Kind = ? AND PatientKey = ?"), {kind, keyOf(key)});
    return documentNumber(kind, key, n.isNull() ? 1 : n.toLongLong());
}

void DrugService::ChargeslipCounters::update(const QString& kind, const QString& key) const {
    Database& db = m_owner.db();
    db.execute(QStringLiteral("INSERT INTO tbPharmaChargeSlipCounter (Kind, PatientKey, LastNumber) SELECT ?, ?, 1 "
                              "WHERE NOT EXISTS (SELECT 1 FROM tbPharmaChargeSlipCounter WHERE Kind = ? AND PatientKey = ?)"),
               {kind, keyOf(key), kind, keyOf(key)});
    db.execute(QStringLiteral("UPDATE tbPharmaChargeSlipCounter SET LastNumber = LastNumber + 1 "
                              "WHERE Kind = ? AND PatientKey = ?"),
               {kind, keyOf(key)});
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
    static const char* const names[] = {
        "@STRHOSPNUM",       "@STRIDNUM",        "@STRITEMID",         "@TRANSDATE",      "@STRREFNUM",
        "@FLTQUANTITY",      "@FLTQUANTITYREC",  "@FLTAMOUNT",         "@STRUSERID",      "@STRDOSAGEID",
        "@STRREQUESTBYID",   "@STRLOCATIONID",   "@STRTARGETLOCATIONID", "@STRROOMID",    "@INTSHIFT",
        "@STRREVENUEID",     "@STRSUMMARYCODE",  "@STRCLINICID",       "@STRITEMTYPE",    "@STRREMARK",
        "@STRREQUESTNUMBER", "@STRINOUT",        "@INTCOMMUNICATION",  "@INTPOSTORRETURN", "@STRCREDITMEMONUM",
        "@INTDISPENSERCODE", "@STRCASHNAME",     "@STRSEQUENCE",       "@DATREPORTDATE",  "@BITSENIOR",
        "@STRACCTNUM"};
    constexpr int count = int(sizeof(names) / sizeof(names[0]));
    if (values.size() > count)
        throw AppError(kPassedOnErrorCode, QStringLiteral("DrugService.AppendStockCard"),
                       QStringLiteral("Too many arguments for a stock-card line."));
    QVariantMap args;
    for (int i = 0; i < count; ++i) {
        const QVariant v = i < values.size() ? values[i] : QVariant();
        const QString name = QLatin1String(names[i]);
        if (name == QLatin1String("@STRSUMMARYCODE")) {
            // A line without a summary code is an issue: it lowers the stock.
            const QString code = v.isValid() && !v.isNull() ? v.toString() : QString();
            args.insert(name, code.trimmed().isEmpty() ? QStringLiteral("PH") : code);
        } else if (name == QLatin1String("@DATREPORTDATE")) {
            const QDateTime d = toDateTime(v);
            args.insert(name, d.isValid() ? d : zeroDate());
        } else if (name == QLatin1String("@BITSENIOR")) {
            args.insert(name, v.isValid() && !v.isNull() && v.toDouble() == 1.0);
        } else if (name.startsWith(QLatin1String("@STR"))) {
            args.insert(name, v.isValid() && !v.isNull() ? v.toString() : QString());
        } else if (name == QLatin1String("@TRANSDATE")) {
            if (v.isValid() && !v.isNull()) args.insert(name, v);
        } else {
            args.insert(name, v.isValid() && !v.isNull() ? v : QVariant(0));
        }
    }
    // Values no caller of the component passes.
    args.insert(QStringLiteral("@STRCASHADDRESS"), QString());
    args.insert(QStringLiteral("@STRCASHDOCTOR"), QString());
    args.insert(QStringLiteral("@DISCOMPUTE"), false);
    args.insert(QStringLiteral("@PACKAGEID"), QString());
    args.insert(QStringLiteral("@STRDISCOUNTREVENUEID"), QString());
    args.insert(QStringLiteral("@FLTDISCOUNT"), 0.0);
    args.insert(QStringLiteral("@FLTVATAMOUNT"), 0.0);
    args.insert(QStringLiteral("@FLTNETAMOUNT"), 0.0);
    // A line beyond what the columns hold is refused before anything is written.
    requireQuantityInRange(args.value(QStringLiteral("@FLTQUANTITY")).toDouble());
    requireQuantityInRange(args.value(QStringLiteral("@FLTQUANTITYREC")).toDouble());
    requireAmountInRange(args.value(QStringLiteral("@FLTAMOUNT")).toDouble());
    Database& db = m_owner.db();
    db.callNamed(QStringLiteral("Drug_AddStockCard"), args);
    // The ward request the line serves leaves the work queue with it.
    const QString requestNumber = args.value(QStringLiteral("@STRREQUESTNUMBER")).toString().trimmed();
    if (requestNumber.isEmpty() || args.value(QStringLiteral("@INTCOMMUNICATION")).toInt() != 1) return;
    db.execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'P', RefNum = ?, "
                              "ProcessBy = ?, ProcessDate = getdate() WHERE RequestNumber = ? "
                              "AND ISNULL(trim(RecordStatus), '') = ''"),
               {args.value(QStringLiteral("@STRREFNUM")).toString().trimmed(),
                args.value(QStringLiteral("@STRUSERID")), requestNumber});
}

}  // namespace tablora
