#include "returns/return/ReturnRules.h"
#include "app/BillingDiscount.h"
#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/PostedLines.h"
#include "platform/Numbers.h"
#include "platform/RunState.h"
#include "platform/VbDate.h"
#include "shared/entry/EntryLines.h"
#include "suite/DrugService.h"
#include "suite/StockCardLine.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace tablora {

bool isKeptAt(const QString& itemCode, const QString& locationId) {
    return gDrug->Drug.SearchDrug(itemCode, locationId);
}

namespace {
// One stock-card row of a slip: an issue row of its item (never a cash sale's), or a take-back of it
// by a return or correction.
struct SlipRow {
    qint64 id = 0;
    QString itemId;
    QVariant account, amount;
    double quantity = 0;
    bool issue = false, takenBack = false;
    // What the row kept of its own discount (tbPharmaLineDiscount): billed, or already off its amount.
    std::optional<double> ownDiscount;
    bool discountBilled = false;
};

// The patient's rows of one slip, in the order they were written: every fact a return reads of a
// slip (its lines' issue rows, what was taken back of them, the account charged) in one statement.
QList<SlipRow> readSlip(const QString& patientId, const QString& chargeSlip) {
    const QString issue = QStringLiteral("s.SummaryCode = 'PH' AND ISNULL(s.PostOrReturn, 0) <> 3 AND NOT ") +
                          cashLineCondition("s");
    const QString takenBack = QStringLiteral("s.PostOrReturn IN (2, 3)");
    QList<SlipRow> rows;
    // Held as the save held the slip's issued lines (lockIssuedLines); the discounts its lines kept are read
    // beside them, and never change.
    for (Recordset rs =
             db().openHeld(QStringLiteral("SELECT s.ItemID, s.Quantity, s.Amount, s.AcctNum, s.StockCardID, "
                                          "CASE WHEN %1 THEN 1 ELSE 0 END AS Issue, "
                                          "CASE WHEN %2 THEN 1 ELSE 0 END AS TakenBack, "
                                          "ld.Discount AS OwnDiscount, ld.Billed AS DiscountBilled "
                                          "FROM %4 LEFT JOIN tbPharmaLineDiscount ld ON "
                                          "ld.StockCardID = s.StockCardID WHERE s.IdNum = %3 AND "
                                          "s.RefNum = %3 AND ((%1) OR %2) ORDER BY s.StockCardID")
                               .arg(issue, takenBack, textKey(), heldTable(QStringLiteral("tbInvStockCard s"))),
                           {patientId.trimmed(), chargeSlip.trimmed()});
         !rs.eof(); rs.MoveNext()) {
        SlipRow row;
        row.id = rs.value(QStringLiteral("StockCardID")).toLongLong();
        row.itemId = rs.text(QStringLiteral("ItemID")).trimmed();
        row.account = rs.value(QStringLiteral("AcctNum"));
        row.quantity = rs.value(QStringLiteral("Quantity")).toDouble();
        row.amount = rs.value(QStringLiteral("Amount"));
        row.issue = toBool(rs.value(QStringLiteral("Issue")));
        row.takenBack = toBool(rs.value(QStringLiteral("TakenBack")));
        if (const QVariant own = rs.value(QStringLiteral("OwnDiscount")); !own.isNull()) {
            row.ownDiscount = own.toDouble();
            row.discountBilled = toBool(rs.value(QStringLiteral("DiscountBilled")));
        }
        rows.append(row);
    }
    return rows;
}

// The discount a slip sent to billing, and under which revenue.
struct SlipDiscountRead {
    double amount = 0;
    QString revenueId;
};

// The slips read in the open ReadOnce scope (a typing step, a save), with the take-backs the save
// itself wrote since: a save of many lines of one slip reads the slip once, not once per line.
struct SlipsRead {
    const Database* connection = nullptr;
    quint64 scope = 0;
    QHash<QString, QList<SlipRow>> rows;
    // The discount each slip sent to billing, held: a take-back gives some of it back.
    QHash<QString, SlipDiscountRead> billedDiscounts;
};
SlipsRead g_slipsRead;
const ClearedWithRun g_slipsReadCleared([] { g_slipsRead = {}; });

// The memory of the open scope; none outside one.
SlipsRead* slipsRead() {
    const quint64 scope = db().readOnceScope();
    if (scope == 0) return nullptr;
    if (g_slipsRead.connection != &db() || g_slipsRead.scope != scope) g_slipsRead = {&db(), scope, {}, {}};
    return &g_slipsRead;
}

QString slipKeyText(const QString& patientId, const QString& chargeSlip) {
    return patientId.trimmed() + u'\n' + chargeSlip.trimmed();
}

QList<SlipRow> slipRows(const QString& patientId, const QString& chargeSlip) {
    SlipsRead* read = slipsRead();
    if (!read) return readSlip(patientId, chargeSlip);
    const QString key = slipKeyText(patientId, chargeSlip);
    auto found = read->rows.find(key);
    if (found == read->rows.end()) found = read->rows.insert(key, readSlip(patientId, chargeSlip));
    return *found;
}

// A take-back the save wrote is what the slip's next lines read as taken back.
void rememberTakeBack(const StockCardLine& card) {
    SlipsRead* read = slipsRead();
    if (!read) return;
    const auto found = read->rows.find(slipKeyText(card.idNum, card.refNum));
    if (found == read->rows.end()) return;
    SlipRow row;
    row.itemId = card.itemId.trimmed();
    row.account = card.acctNum;
    row.quantity = card.quantity;
    row.amount = card.amount;
    row.takenBack = true;
    found->append(row);
}

// Quantities to the four places a posting keeps, so parts added up meet the whole.
double exact(double quantity) { return roundHalfAway(quantity, 4); }

Currency toCentavo(Currency amount) {
    return qMax(Currency(), Currency::fromDouble(roundHalfAway(amount.toDouble(), 2)));
}

QVariantList slipKey(const QString& patientId, const QString& chargeSlip, const QString& itemCode) {
    return {patientId.trimmed(), chargeSlip.trimmed(), itemCode.trimmed()};
}
}  // namespace

SlipLine SlipLine::read(const QString& patientId, const QString& chargeSlip, const QString& itemCode) {
    const QString item = itemCode.trimmed();
    SlipLine line;
    double quantity = 0;
    for (const SlipRow& slipRow : slipRows(patientId, chargeSlip)) {
        if (slipRow.itemId != item) continue;
        if (slipRow.issue) {
            Row row;
            row.id = slipRow.id;
            row.quantity = exact(slipRow.quantity);
            row.amount = Currency::fromVariant(slipRow.amount);
            row.ownDiscount = slipRow.ownDiscount;
            row.billed = slipRow.discountBilled;
            line.m_charged += row.amount;
            line.m_rows.append(row);
        }
        if (slipRow.takenBack) {
            quantity += slipRow.quantity;
            line.m_givenBack += Currency::fromVariant(slipRow.amount);
        }
    }
    quantity = exact(quantity);
    // Earlier take-backs fill the first rows first; a row taken whole gave back its charge.
    Currency given = line.m_givenBack;
    for (Row& row : line.m_rows) {
        row.taken = exact(qBound(0.0, quantity, row.quantity));
        quantity = exact(quantity - row.taken);
        if (row.taken == row.quantity)
            row.given = row.amount;
        else if (row.taken > 0)
            row.given = qBound(Currency(), given, row.amount);
        given -= row.given;
    }
    return line;
}

double SlipLine::issued() const {
    double sum = 0;
    for (const Row& row : m_rows) sum += row.quantity;
    return exact(sum);
}

double SlipLine::chargedUnitPrice() const {
    const double whole = issued();
    return whole > 0 ? roundHalfAway(m_charged.toDouble() / whole, 4) : 0;
}

double SlipLine::left() const {
    double sum = 0;
    for (const Row& row : m_rows) sum += row.quantity - row.taken;
    return exact(qMax(0.0, sum));
}

bool SlipLine::takesFractions() const {
    const double whole = issued();
    return whole != std::floor(whole);
}

Currency SlipLine::takeBack(double quantity) const {
    // Earlier take-backs priced over the charge leave nothing, never a charge.
    if (exact(quantity) >= left()) return toCentavo(m_charged - m_givenBack);
    Currency value;
    for (const TakenPart& part : takeBackParts(quantity)) value += part.amount;
    return value;
}

bool SlipLine::keptOwnDiscounts() const {
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row& row) { return row.ownDiscount.has_value(); });
}

double SlipLine::rowPart(const Row& row, double whole, double quantity) {
    const auto upTo = [&](double units) { return roundHalfAway(whole * qMin(units, row.quantity) / row.quantity, 2); };
    return roundHalfAway(upTo(exact(row.taken + quantity)) - upTo(row.taken), 2);
}

QList<TakenPart> SlipLine::takeBackParts(double quantity) const {
    QList<TakenPart> parts;
    QList<const Row*> rows;
    double rest = exact(quantity);
    for (const Row& row : m_rows) {
        const double rowLeft = exact(row.quantity - row.taken);
        const double onRow = qMin(rest, rowLeft);
        if (onRow <= 0) continue;
        TakenPart part;
        part.issueRow = row.id;
        part.quantity = onRow;
        // A row's part at the unit price the row charged, its last units at what is left of its charge.
        part.amount = onRow == rowLeft ? toCentavo(row.amount - row.given)
                                       : returnAmount(onRow, roundHalfAway(row.amount.toDouble() / row.quantity, 4));
        parts.append(part);
        rows.append(&row);
        rest = exact(rest - onRow);
        if (rest <= 0) break;
    }
    if (parts.isEmpty()) return parts;
    // The line's last units give back what is left of the line's charge: the last part takes what the rows'
    // parts round apart from it.
    if (exact(quantity) >= left()) {
        Currency sum;
        for (const TakenPart& part : parts) sum += part.amount;
        parts.last().amount += toCentavo(m_charged - m_givenBack) - sum;
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const Row& row = *rows.at(i);
        TakenPart& part = parts[i];
        if (!row.ownDiscount) continue;
        part.billed = row.billed;
        const double own = *row.ownDiscount;
        part.discount = row.billed ? rowPart(row, own, part.quantity)
                                   : qMax(0.0, roundHalfAway(rowPart(row, row.amount.toDouble() + own, part.quantity) -
                                                                 part.amount.toDouble(),
                                                             2));
    }
    return parts;
}

double returnableQuantity(const QString& patientId, const QString& chargeSlip, const QString& itemCode) {
    return SlipLine::read(patientId, chargeSlip, itemCode).left();
}

Refusal beyondWhatIsLeft(const QString& patientId, const QList<AskedBack>& asked, const QString& nothingDone) {
    // Each slip is read once, however many of its lines are asked back.
    const ReadOnce reads(db());
    QList<AskedBack> lines;
    for (const AskedBack& a : asked) {
        const auto same = std::find_if(lines.begin(), lines.end(), [&](const AskedBack& l) {
            return l.chargeSlip.trimmed() == a.chargeSlip.trimmed() && l.itemCode.trimmed() == a.itemCode.trimmed();
        });
        if (same == lines.end())
            lines.append(a);
        else
            same->quantity = exact(same->quantity + a.quantity);
    }
    for (const AskedBack& l : lines) {
        const double left = returnableQuantity(patientId, l.chargeSlip, l.itemCode);
        if (exact(l.quantity) <= left) continue;
        return Refusal(QStringLiteral("Some items are already returned.\r\nLeft to take back of ") +
                       l.description.trimmed() + QStringLiteral(" (") + l.chargeSlip.trimmed() + QStringLiteral("): ") +
                       plainNumber(left) + QStringLiteral(". ") + nothingDone);
    }
    return {};
}

void lockIssuedLines(const QString& patientId, const EntryLines& lines) {
    QList<AskedBack> issued;
    for (int row = 1; row < lines.Rows(); ++row)
        issued.append({lines.line(row).chargeSlip, lines.line(row).itemCode, {}, 0});
    lockIssuedLines(patientId, issued);
}

void lockIssuedLines(const QString& patientId, const QList<AskedBack>& lines) {
    QList<QVariantList> issued;
    for (const AskedBack& l : lines)
        if (!l.itemCode.trimmed().isEmpty() && !l.chargeSlip.trimmed().isEmpty())
            issued.append(slipKey(patientId, l.chargeSlip, l.itemCode));
    db().holdRows({QStringLiteral("StockCardID"),
                   QStringLiteral("tbInvStockCard"),
                   {QStringLiteral("IdNum"), QStringLiteral("RefNum"), QStringLiteral("ItemID")},
                   issued,
                   QStringLiteral("SummaryCode = 'PH'")});
    // Then the discount each slip sent to billing, which a take-back gives some of back: held here in
    // the slips' order, never as each line is posted.
    QList<QVariantList> slips;
    for (const QVariantList& key : issued) slips.append({key.at(1), key.at(0)});
    db().holdRows({QStringLiteral("BillChargeID"),
                   QStringLiteral("BILLING..tbBillCharges"),
                   {QStringLiteral("RefNum"), QStringLiteral("IDNum")},
                   slips,
                   billedDiscountCondition()});
}

void holdAdmission(const QString& patientId, bool inPatient) {
    db().holdRows({QStringLiteral("IDNum"),
                   inPatient ? QStringLiteral("PATIENT_DATA..tbPatient") : QStringLiteral("PATIENT_DATA..tbOutPatient"),
                   {QStringLiteral("IDNum")},
                   {{patientId.trimmed()}},
                   {}});
}

QString chargedAccount(const QString& patientId, const QString& chargeSlip, const QString& itemCode) {
    const QString item = itemCode.trimmed();
    QString account;
    for (const SlipRow& row : slipRows(patientId, chargeSlip))
        if (row.issue && row.itemId == item && !row.account.isNull() && row.account.toString() > account)
            account = row.account.toString();
    return account;
}

namespace {
// A slip's charges and what its take-backs come to before and after the card, valued at what the
// slip charged for the units: a take-back's own amount is priced from a rounded unit price, so the
// parts of a line would not add up to the line's charge.
struct SlipTakenBack {
    double charged = 0, before = 0, after = 0;
};

SlipTakenBack slipTakenBack(const StockCardLine& card) {
    struct ItemSums {
        double issued = 0, amount = 0, taken = 0;
        bool wasIssued = false;
    };
    // By item, in the items' order.
    QMap<QString, ItemSums> items;
    for (const SlipRow& row : slipRows(card.idNum, card.refNum)) {
        ItemSums& sums = items[row.itemId];
        if (row.issue) {
            sums.wasIssued = true;
            sums.issued += row.quantity;
            sums.amount += row.amount.toDouble();
        }
        if (row.takenBack) sums.taken += row.quantity;
    }
    SlipTakenBack s;
    for (auto i = items.cbegin(); i != items.cend(); ++i) {
        const ItemSums& sums = i.value();
        if (!sums.wasIssued) continue;
        s.charged += sums.amount;
        if (sums.issued <= 0) continue;
        const auto valued = [&](double quantity) { return sums.amount * qMin(quantity, sums.issued) / sums.issued; };
        s.before += valued(sums.taken);
        s.after += valued(i.key() == card.itemId.trimmed() ? sums.taken + card.quantity : sums.taken);
    }
    return s;
}

// The discount the slip's posting sent to the patient's bill, held (lockIssuedLines holds it first):
// the save takes some of it back. A save reads it once per slip; its own take-backs are written
// under their own numbers.
SlipDiscountRead billedDiscount(const QString& patientId, const QString& chargeSlip) {
    const QString slip = slipKeyText(patientId, chargeSlip);
    SlipsRead* read = slipsRead();
    if (read && read->billedDiscounts.contains(slip)) return read->billedDiscounts.value(slip);
    Recordset billed = db().openHeld(
        QStringLiteral("SELECT ISNULL(SUM(Amount), 0) AS Discount, MAX(RevenueID) AS RevenueID FROM ") +
            heldTable(QStringLiteral("BILLING..tbBillCharges")) + QStringLiteral(" WHERE RefNum = ") + textKey() +
            QStringLiteral(" AND IDNum = ") + textKey() + QStringLiteral(" AND ") + billedDiscountCondition(),
        {chargeSlip.trimmed(), patientId.trimmed()});
    SlipDiscountRead discount;
    discount.amount = billed.value(QStringLiteral("Discount")).toDouble();
    discount.revenueId = billed.text(QStringLiteral("RevenueID"));
    if (read) read->billedDiscounts.insert(slip, discount);
    return discount;
}

// A slip saved before its lines kept their own discounts: each take-back gives what the slip's returns so far
// come to of its billed discount less what those before it gave, so the returns of a whole slip give back its
// whole discount, to the centavo.
void takeBackSlipDiscount(const StockCardLine& card) {
    const SlipDiscountRead billed = billedDiscount(card.idNum, card.refNum);
    const double discount = billed.amount;
    if (discount == 0) return;
    const SlipTakenBack taken = slipTakenBack(card);
    if (taken.charged == 0) return;
    const auto upTo = [&](double takenBack) { return roundHalfAway(discount * takenBack / taken.charged, 2); };
    const double share = roundHalfAway(upTo(taken.after) - upTo(taken.before), 2);
    if (share == 0) return;
    PostDiscountToBilling(card.idNum, card.hospNum, card.creditMemoNum, billed.revenueId, -share, card.userId,
                          card.roomId);
}

// Runs inside the posting, before the take-back's line is written. A slip whose lines kept their own discounts
// gives back, for the units of each row, what that row kept: the take-back keeps where its units came from and
// what they gave back beside its row, and the sum as its own discount. A slip's rows keep theirs one way,
// billed (billing gives it back under the take-back's number, while it holds the slip's) or taken off the amount.
void takeBackOwnDiscount(StockCardLine& card) {
    const SlipLine line = SlipLine::read(card.idNum, card.refNum, card.itemId);
    if (!line.keptOwnDiscounts()) {
        takeBackSlipDiscount(card);
        return;
    }
    const QList<TakenPart> parts = line.takeBackParts(card.quantity);
    const bool billed = std::any_of(parts.cbegin(), parts.cend(),
                                    [](const TakenPart& p) { return p.discount && p.billed; });
    const SlipDiscountRead slip = billed ? billedDiscount(card.idNum, card.refNum) : SlipDiscountRead{};
    double given = 0;
    for (const TakenPart& p : parts) {
        StockCardLine::TakenFrom from{p.issueRow, p.quantity, p.amount.toDouble(), p.discount, p.billed};
        if (from.discount && p.billed && slip.amount == 0) from.discount = 0.0;
        if (from.discount && p.billed == billed) given += *from.discount;
        card.takenFrom.append(from);
    }
    given = roundHalfAway(given, 2);
    if (!billed) {
        if (given > 0) card.ownDiscount = given;
        return;
    }
    if (slip.amount == 0) return;
    card.ownDiscount = given;
    card.discountBilled = true;
    if (given != 0)
        PostDiscountToBilling(card.idNum, card.hospNum, card.creditMemoNum, slip.revenueId, -given, card.userId,
                              card.roomId);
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
    takeBackOwnDiscount(card);
    gDrug->Drug.AppendStockCard(card);
    rememberTakeBack(card);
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

ReturnQuantity checkReturnQuantity(const QString& typed, const SlipLine& line, double* value) {
    return checkReturnQuantity(typed, line.left(), line.takesFractions(), value);
}

ReturnQuantity checkReturnQuantity(const QString& typed, double returnable, bool fractions, double* value) {
    *value = 0;
    if (!fractions && HasFraction(typed.trimmed())) return ReturnQuantity::Fraction;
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

}  // namespace tablora
