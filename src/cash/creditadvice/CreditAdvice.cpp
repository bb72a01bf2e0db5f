#include "cash/creditadvice/CreditAdvice.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "cash/ReceiptLeft.h"
#include "cash/SaleTakeBack.h"
#include "cash/assessment/AssessmentSave.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/entry/PostingSequence.h"
#include "suite/DrugService.h"
#include "suite/StockCardLine.h"

#include <map>

namespace tablora {

namespace {

// "PH" + n and "CM" + n off their counters, each from its own first number (an advice counter of 0 gives
// PH1, a credit-memo counter of 0 CM0); numbers already on an advice or a return line are skipped.
QString takeCashNumber(const QString& column, const QString& prefix, qint64 first,
                       const std::function<bool(const QString&)>& used) {
    NumberSeries series;
    series.reserve = [&]() -> std::optional<QString> {
        const qint64 n = *raiseCounter(assessmentCounter(column));
        return n < first ? QString() : prefix + QString::number(n);
    };
    series.used = used;
    return takeNumber(series);
}

// Held: the number is checked before the advice's lines are written under it.
bool adviceStored(const QString& adviseNo) {
    const Recordset rs = db().openHeld(QStringLiteral("SELECT COUNT(*) FROM ") +
                                           heldTable(QStringLiteral("BILLING..tbCashCreditAdvise")) +
                                           QStringLiteral(" WHERE AdviseNo = CAST(? AS VARCHAR(100))"),
                                       {adviseNo});
    return !rs.eof() && rs.value(0).toInt() > 0;
}

void postReturn(const CreditAdviceLine& l, const SaleMarks& marks, const QString& userCode, const QString& creditMemo) {
    const QString now = GetServerDate().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    StockCardLine line;
    line.idNum = QStringLiteral("CASH");
    line.itemId = l.itemId;
    line.transDate = now;
    line.refNum = l.orNumber;
    line.quantity = l.quantity;
    // What the customer paid for the units is what comes back, as the sale's own line took it.
    line.amount = l.amount;
    line.discount = l.discountAmount;
    line.netAmount = roundHalfAway(l.amount - l.discountAmount, 2);
    line.vatAmount = l.vatAmount;
    line.userId = userCode;
    line.locationId = gLocationID;
    line.roomId = QStringLiteral("OPD");
    line.shift = gShift;
    line.revenueId = QStringLiteral("PC");
    line.summaryCode = QStringLiteral("PC");
    line.itemType = QStringLiteral("D");
    line.inOut = QStringLiteral("O");
    line.postOrReturn = 2;
    line.creditMemoNum = creditMemo;
    carrySaleMarks(line, marks);
    gDrug->Drug.AppendStockCard(line);
}

void saveAdviceLine(const QString& adviseNo, const QString& payee, const QString& userCode, const CreditAdviceLine& l) {
    db().call(QStringLiteral("spCash_SaveCMAdvise"),
              {QStringLiteral("PH"), adviseNo, l.orNumber, payee, l.itemId, l.unitPrice, l.quantity, l.amount, userCode,
               l.discountType, l.discountAmount, l.vatAmount, l.vatExempt ? 1 : 0, l.discountRate, l.receiptRow});
}

Refusal notLeft(const QString& why) {
    return Refusal(why + QStringLiteral(" Nothing was saved."), QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
}

// Refused when another workstation's advice or replacement took some of a receipt row since it was listed:
// more than the row still has is asked back, or the line's refund was counted from what it had. Either
// way the user is told what is left of the row.
Refusal stillReturnable(const QVector<CreditAdviceLine>& lines) {
    // Read (and held) receipt by receipt in their order, whatever order the grid lists them in.
    QStringList numbers;
    for (const CreditAdviceLine& l : lines)
        if (!l.itemId.isEmpty()) numbers << l.orNumber.trimmed();
    numbers.sort();
    numbers.removeDuplicates();
    std::map<QString, ReceiptLeft> receipts;
    for (const QString& orNumber : numbers) receipts.try_emplace(orNumber, orNumber);
    for (const CreditAdviceLine& l : lines) {
        if (l.itemId.isEmpty()) continue;
        const ReceiptRow* row = receipts.at(l.orNumber.trimmed()).row(l.receiptRow);
        const double left = row ? qMax(0.0, row->left()) : 0;
        const QString ofLine = QStringLiteral(" of item ") + l.itemId + QStringLiteral(" on O.R. # ") + l.orNumber;
        if (!row || l.quantity > left + 1e-6)
            return notLeft(QStringLiteral("Only ") + plainNumber(left) + ofLine +
                           QStringLiteral(" can still be returned: another workstation returned or replaced "
                                          "some since it was listed."));
        // The line's refund is its part of the running total from what was taken back when it was
        // listed; counted from a later point, the parts of the line would not add up to what was paid.
        if (qAbs(row->taken - l.returnedBefore) > 1e-6)
            return notLeft(takenSinceListedText(l.itemId, l.orNumber, left) +
                           QStringLiteral(" Pick it again to refund what is left."));
    }
    return {};
}

// The stock the advice may take back into, its number, then its receipts: every cash save takes the
// counter row (as the cash assessment and the surcharge raise it) before the receipts. Answers the number.
QString holdAdvice(const QVector<CreditAdviceLine>& lines) {
    QStringList receipts;
    QList<QVariantList> itemsAt;
    for (const CreditAdviceLine& l : lines) {
        if (l.itemId.isEmpty()) continue;
        receipts << l.orNumber.trimmed();
        itemsAt.append({l.itemId.trimmed(), gLocationID});
    }
    holdStock(itemsAt);
    QString adviseNo = takeCashNumber(QStringLiteral("CMAdviseNum"), QStringLiteral("PH"), 1, adviceStored);
    lockReceipts(receipts);
    return adviseNo;
}

// The advice's lines under its number.
void postAdvice(const QString& adviseNo, const QString& payee, const QString& userCode,
                const QVector<CreditAdviceLine>& lines) {
    const bool stockCard = GetPharmaSwitch(QStringLiteral("23"));
    QHash<QString, QHash<QString, SaleMarks>> marksOf;  // by receipt
    for (const CreditAdviceLine& l : lines) {
        if (l.itemId.isEmpty()) continue;
        if (stockCard) {
            const QString creditMemo = takeCashNumber(QStringLiteral("CMNumber"), QStringLiteral("CM"), 0,
                                                      IsCreditMemoUsed);
            const QString receipt = l.orNumber.trimmed();
            if (!marksOf.contains(receipt)) marksOf.insert(receipt, saleMarks(receipt));
            postReturn(l, marksOf.value(receipt).value(l.itemId.trimmed()), userCode, creditMemo);
        }
        saveAdviceLine(adviseNo, payee, userCode, l);
    }
}

}  // namespace

bool CheckPendingCreditAdvise(const QString& orNumber, const QString& itemId) {
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashCreditAdvise "
                                      "WHERE ISNULL(RecordStatus, '') = '' AND ORNumber = %1 AND ItemID = %1")
                           .arg(textKey()),
                       {orNumber, itemId})
               .toInt() > 0;
}

void lockReceipts(QStringList orNumbers) {
    orNumbers.removeAll(QString());
    QList<QVariantList> keys;
    for (const QString& orNumber : orNumbers) keys.append({orNumber});
    db().holdRows({QStringLiteral("ORNumber"),
                   QStringLiteral("BILLING..tbCashCreditAdvise"),
                   {QStringLiteral("ORNumber")},
                   keys,
                   {}});
    db().holdRows({QStringLiteral("ORNumber"),
                   QStringLiteral("BILLING..tbCashAssessment"),
                   {QStringLiteral("ORNumber")},
                   keys,
                   {}});
    db().holdRows(
        {QStringLiteral("CISlip"), QStringLiteral("tbPharmaCashStockCard"), {QStringLiteral("CISlip")}, keys, {}});
}

QString SaveCreditAdvice(const QString& payee, const QString& userCode, const QVector<CreditAdviceLine>& lines) {
    QString adviseNo;
    PostingSteps steps;
    steps.lock = [&] { adviseNo = holdAdvice(lines); };
    steps.rechecks = {[&] { return stillReturnable(lines); }};
    steps.post = [&] {
        postAdvice(adviseNo, payee, userCode, lines);
        return Refusal();
    };
    return runPosting(steps) == PostingResult::Posted ? adviseNo : QString();
}

}  // namespace tablora
