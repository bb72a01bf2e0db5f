#include "cash/CreditAdvice.h"
#include "app/GridUtils.h"
#include "app/clsPharmaSwitches.h"
#include "app/frmShift.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "suite/DrugService.h"

namespace tablora {

namespace {

void ensureCounterRow() {
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbAssessmentNum")).toInt() == 0)
        db().execute(QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (assessmentnum, PreNumberAssessment, "
                                    "CMAdviseNum, CMNumber) VALUES (0, 0, 0, 0)"));
}

// A counter of 0 (or never set) gives 1 and moves on to 2, so no number is issued twice.
qint64 takeAdviseNumber() {
    const qint64 n = qMax<qint64>(
        1, db().scalar(QStringLiteral("SELECT IFNULL(MAX(CMAdviseNum), 0) FROM BILLING..tbAssessmentNum")).toLongLong());
    db().execute(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET CMAdviseNum = ?"), {n + 1});
    return n;
}

qint64 takeCreditMemoNumber() {
    const qint64 n = db().scalar(QStringLiteral("SELECT IFNULL(MAX(CMNumber), 0) FROM BILLING..tbAssessmentNum")).toLongLong();
    db().execute(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET CMNumber = ?"), {n + 1});
    return n;
}

void postReturn(const CreditAdviceLine& l, const QString& userCode, const QString& creditMemo) {
    const QString now = GetServerDate().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    gDrug->Drug.AppendStockCard(QVariantList{QString(), QStringLiteral("CASH"), l.itemId, now, l.orNumber, l.quantity, 0,
                                             l.amount, userCode, QString(), QString(), gLocationID, QString(),
                                             QStringLiteral("OPD"), frmShift::Shift, QStringLiteral("PC"),
                                             QStringLiteral("PC"), QString(), QStringLiteral("D"), QString(), QString(),
                                             QStringLiteral("O"), 0, 2, creditMemo});
}

void saveAdviceLine(const QString& adviseNo, const QString& payee, const QString& userCode, const CreditAdviceLine& l) {
    db().call(QStringLiteral("spCash_SaveCMAdvise"),
              {QStringLiteral("PH"), adviseNo, l.orNumber, payee, l.itemId, l.unitPrice, l.quantity, l.amount, userCode,
               l.discountType, l.discountAmount, l.vatAmount, l.vatExempt ? 1 : 0, l.discountRate, l.row});
}

// A replacement takes the receipt's items back under its number, as pharmacy returns.
double replacedQuantity(const QString& orNumber, const QString& itemId) {
    return db()
        .scalar(QStringLiteral("SELECT ISNULL(SUM(Quantity), 0) FROM tbInvStockCard WHERE RefNum = ? AND ItemID = ? "
                               "AND SummaryCode = 'PC' AND RevenueID = 'PH'"),
                {orNumber, itemId})
        .toDouble();
}

}  // namespace

double CheckReturnedQty(const QString& orNumber, const QString& itemId) {
    return db().scalar(QStringLiteral("SELECT IFNULL(SUM(IFNULL(Quantity, 0)), 0) FROM BILLING..tbCashCreditAdvise "
                                      "WHERE ORNumber = ? AND ItemID = ?"),
                       {orNumber, itemId})
               .toDouble() +
           replacedQuantity(orNumber, itemId);
}

bool CheckPendingCreditAdvise(const QString& orNumber, const QString& itemId) {
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashCreditAdvise "
                                      "WHERE IFNULL(RecordStatus, '') = '' AND ORNumber = ? AND ItemID = ?"),
                       {orNumber, itemId})
               .toInt() > 0;
}

QString SaveCreditAdvice(const QString& payee, const QString& userCode, const QVector<CreditAdviceLine>& lines) {
    UnitOfWork work(db());
    ensureCounterRow();
    const QString adviseNo = QStringLiteral("PH") + QString::number(takeAdviseNumber());
    const bool stockCard = GetPharmaSwitch(QStringLiteral("23"));
    for (const CreditAdviceLine& l : lines) {
        if (l.itemId.isEmpty()) continue;
        if (stockCard) postReturn(l, userCode, QStringLiteral("CM") + QString::number(takeCreditMemoNumber()));
        saveAdviceLine(adviseNo, payee, userCode, l);
    }
    work.commit();
    return adviseNo;
}

}  // namespace tablora
