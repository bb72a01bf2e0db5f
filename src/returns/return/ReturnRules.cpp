#include "returns/return/ReturnRules.h"
#include "app/BillingDiscount.h"
#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/PostedLines.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"
#include "shared/entry/EntryLines.h"
#include "suite/DrugService.h"
#include "suite/StockCardLine.h"

#include <QHash>

namespace tablora {

bool isKeptAt(const QString& itemCode, const QString& locationId) {
    return gDrug->Drug.SearchDrug(itemCode, locationId);
}

namespace {
// What one slip charged the patient (patient and slip bound in that order,
// then the item unless the whole slip is asked): its issue lines, never a cash sale's.
QString slipIssues(const char* what, bool wholeSlip = false) {
    return QStringLiteral(
               "SELECT %1 FROM tbInvStockCard s WHERE s.IdNum = ? AND s.RefNum = ? %2"
               "AND s.SummaryCode = 'PH' AND ISNULL(s.PostOrReturn, 0) <> 3 AND NOT ")
               .arg(QLatin1String(what), wholeSlip ? QString() : QStringLiteral("AND s.ItemID = ? ")) +
           cashLineCondition(QStringLiteral("s"));
}

// The quantity returns and corrections took back of one slip, by item (patient and slip bound in that order).
QString slipTakeBacks() {
    return QStringLiteral(
        "SELECT ItemID, ISNULL(SUM(Quantity), 0) AS Quantity FROM tbInvStockCard "
        "WHERE IdNum = ? AND RefNum = ? AND PostOrReturn IN (2, 3) GROUP BY ItemID");
}

// The column summed over what returns and corrections took back of one slip's item (patient, slip, item bound).
QString itemTakeBacks(const char* column) {
    return QStringLiteral(
               "SELECT ISNULL(SUM(%1), 0) FROM tbInvStockCard WHERE IdNum = ? AND RefNum = ? "
               "AND ItemID = ? AND PostOrReturn IN (2, 3)")
        .arg(QLatin1String(column));
}

// A slip's discount on billing's side: credit lines of no item under the slip's number.
const QString kBilledDiscount = QStringLiteral("DrCr = 'C' AND ISNULL(ItemID, '') = ''");

QVariantList slipKey(const QString& patientId, const QString& chargeSlip, const QString& itemCode) {
    return {patientId.trimmed(), chargeSlip.trimmed(), itemCode.trimmed()};
}
}  // namespace

double returnableQuantity(const QString& patientId, const QString& chargeSlip, const QString& itemCode) {
    const QVariantList key = slipKey(patientId, chargeSlip, itemCode);
    const double issued = db().scalar(slipIssues("ISNULL(SUM(s.Quantity), 0)"), key).toDouble();
    const double takenBack = db().scalar(itemTakeBacks("Quantity"), key).toDouble();
    return qMax(0.0, issued - takenBack);
}

Currency takeBackAmount(const QString& patientId, const QString& chargeSlip, const QString& itemCode, double quantity,
                        Currency priced) {
    if (quantity < returnableQuantity(patientId, chargeSlip, itemCode)) return priced;
    const QVariantList key = slipKey(patientId, chargeSlip, itemCode);
    const Currency charged = Currency::fromVariant(db().scalar(slipIssues("ISNULL(SUM(s.Amount), 0)"), key));
    const Currency givenBack = Currency::fromVariant(db().scalar(itemTakeBacks("Amount"), key));
    // Earlier take-backs priced over the charge leave nothing, never a charge.
    return qMax(Currency(), Currency::fromDouble(roundHalfAway((charged - givenBack).toDouble(), 2)));
}

void lockIssuedLines(const QString& patientId, const EntryLines& lines) {
    QList<QVariantList> issued;
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (!l.itemCode.trimmed().isEmpty() && !l.chargeSlip.trimmed().isEmpty())
            issued.append(slipKey(patientId, l.chargeSlip.trimmed(), l.itemCode.trimmed()));
    }
    db().holdRows({QStringLiteral("StockCardID"),
                   QStringLiteral("tbInvStockCard"),
                   {QStringLiteral("IdNum"), QStringLiteral("RefNum"), QStringLiteral("ItemID")},
                   issued,
                   QStringLiteral("SummaryCode = 'PH'")});
    // Then the discount each slip sent to billing, which a take-back gives some of back: held here in
    // the slips' order, never as each line is posted.
    QList<QVariantList> slips;
    for (const QVariantList& key : issued) slips.append({key.at(1)});
    db().holdRows({QStringLiteral("BillChargeID"),
                   QStringLiteral("BILLING..tbBillCharges"),
                   {QStringLiteral("RefNum")},
                   slips,
                   kBilledDiscount});
}

void holdAdmission(const QString& patientId, bool inPatient) {
    db().holdRows({QStringLiteral("IDNum"),
                   inPatient ? QStringLiteral("PATIENT_DATA..tbPatient") : QStringLiteral("PATIENT_DATA..tbOutPatient"),
                   {QStringLiteral("IDNum")},
                   {{patientId.trimmed()}},
                   {}});
}

QString chargedAccount(const QString& patientId, const QString& chargeSlip, const QString& itemCode) {
    return db().scalar(slipIssues("MAX(s.AcctNum)"), slipKey(patientId, chargeSlip, itemCode)).toString();
}

namespace {
// A slip's charges and what its take-backs come to before and after the card, valued at what the
// slip charged for the units: a take-back's own amount is priced from a rounded unit price, so the
// parts of a line would not add up to the line's charge.
struct SlipTakenBack {
    double charged = 0, before = 0, after = 0;
};

SlipTakenBack slipTakenBack(const StockCardLine& card) {
    const QVariantList slip{card.idNum.trimmed(), card.refNum.trimmed()};
    QHash<QString, double> taken;
    for (Recordset rs = db().open(slipTakeBacks(), slip); !rs.eof(); rs.MoveNext())
        taken.insert(rs.text(QStringLiteral("ItemID")).trimmed(), rs.value(QStringLiteral("Quantity")).toDouble());
    SlipTakenBack s;
    for (Recordset rs = db().open(slipIssues("s.ItemID, SUM(s.Quantity) AS Quantity, SUM(s.Amount) AS Amount", true) +
                                      QStringLiteral(" GROUP BY s.ItemID"),
                                  slip);
         !rs.eof(); rs.MoveNext()) {
        const QString item = rs.text(QStringLiteral("ItemID")).trimmed();
        const double issued = rs.value(QStringLiteral("Quantity")).toDouble();
        const double amount = rs.value(QStringLiteral("Amount")).toDouble();
        s.charged += amount;
        if (issued <= 0) continue;
        const auto valued = [&](double quantity) { return amount * qMin(quantity, issued) / issued; };
        const double before = taken.value(item);
        s.before += valued(before);
        s.after += valued(item == card.itemId.trimmed() ? before + card.quantity : before);
    }
    return s;
}

// Runs inside the posting, before the take-back's line is written.
void takeBackBilledDiscount(const StockCardLine& card) {
    // The discount the slip's posting sent, held (lockIssuedLines holds it first): the save takes some of it back.
    Recordset billed = db().openHeld(
        QStringLiteral("SELECT ISNULL(SUM(Amount), 0) AS Discount, MAX(RevenueID) AS RevenueID FROM ") +
            heldTable(QStringLiteral("BILLING..tbBillCharges")) + QStringLiteral(" WHERE RefNum = ? AND ") +
            kBilledDiscount,
        {card.refNum.trimmed()});
    const double discount = billed.value(QStringLiteral("Discount")).toDouble();
    if (discount == 0) return;
    const SlipTakenBack taken = slipTakenBack(card);
    if (taken.charged == 0) return;
    // Each take-back gives what the slip's returns so far come to less what those before it gave,
    // so the returns of a whole slip give back its whole discount, to the centavo.
    const auto upTo = [&](double takenBack) { return roundHalfAway(discount * takenBack / taken.charged, 2); };
    const double share = roundHalfAway(upTo(taken.after) - upTo(taken.before), 2);
    if (share == 0) return;
    PostDiscountToBilling(card.idNum, card.hospNum, card.creditMemoNum, billed.text(QStringLiteral("RevenueID")),
                          -share, card.userId, card.roomId);
}
}  // namespace

void appendReturnLine(const ReturnedLine& r) {
    StockCardLine card;
    card.hospNum = r.hospitalNumber;
    card.idNum = r.patientId;
    card.itemId = r.itemId;
    card.transDate = formatDate(GetServerDate(), QStringLiteral("mm/dd/yyyy hh:mm:ss"));
    card.refNum = r.chargeSlip;
    card.quantity = r.quantity;
    card.quantityRec = r.requested;
    card.amount = r.amount;
    card.userId = gUserCode;
    card.requestById = r.doctorCode;
    card.locationId = r.locationId;
    card.roomId = r.roomNumber;
    card.shift = r.shift;
    // A correction adjusts what was charged and names no revenue or summary code:
    // it moves no stock, where a return brings the quantity back.
    if (!r.correction) {
        card.revenueId = QStringLiteral("PC");
        card.summaryCode = QStringLiteral("PC");
        card.itemType = QStringLiteral("C");
    }
    card.inOut = r.inOut;
    card.postOrReturn = r.correction ? 3 : 2;
    card.creditMemoNum = r.number;
    card.sequence = r.sequence;
    card.acctNum = chargedAccount(r.patientId, r.chargeSlip, r.itemId);
    card.reportDate = zeroDate();
    takeBackBilledDiscount(card);
    gDrug->Drug.AppendStockCard(card);
}

bool canSaveReturnLine(const EntryLine& line) {
    return !line.isBlank() && line.issuedQuantity() > 0 && !line.itemCode.trimmed().isEmpty() &&
           !line.chargeSlip.trimmed().isEmpty();
}

bool canSaveReturn(const EntryLines& lines) {
    for (int row = 1; row < lines.Rows(); ++row)
        if (canSaveReturnLine(lines.line(row))) return true;
    return false;
}

int invalidReturnRow(const EntryLines& lines) {
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (l.issuedQuantity() == 0 && l.amountValue().isZero() && !l.itemCode.trimmed().isEmpty() &&
            !l.chargeSlip.trimmed().isEmpty())
            return row;
    }
    return 0;
}

int returnLinePosition(const EntryLines& lines, const QString& itemCode, const QString& chargeSlip) {
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (l.chargeSlip.trimmed() == chargeSlip.trimmed() && l.itemCode.trimmed() == itemCode.trimmed()) return row;
    }
    return 0;
}

ReturnQuantity checkReturnQuantity(const QString& typed, double returnable, double* value) {
    *value = 0;
    if (HasFraction(typed.trimmed())) return ReturnQuantity::Fraction;
    double q = 0;
    if (!readQuantity(typed, &q)) return ReturnQuantity::Invalid;
    if (q > returnable) return ReturnQuantity::AboveIssued;
    if (q <= 0) return ReturnQuantity::Invalid;
    *value = q;
    return ReturnQuantity::Accepted;
}

QString returnQuantityMessage(ReturnQuantity check) {
    switch (check) {
    case ReturnQuantity::Fraction: return QStringLiteral("Invalid quantity because of the decimal.");
    case ReturnQuantity::AboveIssued: return QStringLiteral("Quantity returned is greater than quantity issued.");
    case ReturnQuantity::Invalid: return QStringLiteral("Quantity is invalid.");
    case ReturnQuantity::Accepted: break;
    }
    return {};
}

Currency returnAmount(double quantity, double unitPrice) {
    return Currency::fromDouble(roundProductHalfAway(quantity, unitPrice, 2));
}

Currency pricedTakeBack(const QString& patientId, const QString& chargeSlip, const QString& itemCode, double quantity,
                        double unitPrice) {
    return takeBackAmount(patientId, chargeSlip, itemCode, quantity, returnAmount(quantity, unitPrice));
}

}  // namespace tablora
