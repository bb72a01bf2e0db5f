#include "suite/StockCardLine.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/Refusal.h"
#include "platform/VbDate.h"

namespace tablora {

NamedValues StockCardLine::arguments() const {
    return {{QStringLiteral("@STRSUMMARYCODE"), summaryCode},
            {QStringLiteral("@STRHOSPNUM"), hospNum},
            {QStringLiteral("@STRIDNUM"), idNum},
            {QStringLiteral("@STRITEMID"), itemId},
            // As written: the server's call binds it as a date (serverNamedValues), and
            // the embedded files keep its text without a reading through the clock.
            {QStringLiteral("@TRANSDATE"), transDate},
            {QStringLiteral("@STRREVENUEID"), revenueId},
            {QStringLiteral("@STRREFNUM"), refNum},
            {QStringLiteral("@FLTQUANTITY"), quantity},
            {QStringLiteral("@FLTQUANTITYREC"), quantityRec},
            {QStringLiteral("@FLTAMOUNT"), amount},
            {QStringLiteral("@STRUSERID"), userId},
            {QStringLiteral("@STRDOSAGEID"), dosageId},
            {QStringLiteral("@STRCLINICID"), clinicId},
            {QStringLiteral("@STRITEMTYPE"), itemType},
            {QStringLiteral("@STRREQUESTBYID"), requestById},
            {QStringLiteral("@STRLOCATIONID"), locationId},
            {QStringLiteral("@STRTARGETLOCATIONID"), targetLocationId},
            {QStringLiteral("@STRROOMID"), roomId},
            {QStringLiteral("@STRREMARK"), remark},
            {QStringLiteral("@STRREQUESTNUMBER"), requestNumber},
            {QStringLiteral("@STRINOUT"), inOut},
            {QStringLiteral("@INTCOMMUNICATION"), communication},
            {QStringLiteral("@INTPOSTORRETURN"), postOrReturn},
            {QStringLiteral("@STRCREDITMEMONUM"), creditMemoNum},
            {QStringLiteral("@INTDISPENSERCODE"), dispenserCode},
            {QStringLiteral("@STRCASHNAME"), cashName},
            {QStringLiteral("@STRSEQUENCE"), sequence},
            {QStringLiteral("@DATREPORTDATE"), reportDate.isValid() ? reportDate : zeroDate()},
            {QStringLiteral("@INTSHIFT"), shift},
            {QStringLiteral("@BITSENIOR"), senior},
            {QStringLiteral("@STRACCTNUM"), acctNum},
            {QStringLiteral("@STRCASHADDRESS"), cashAddress},
            {QStringLiteral("@STRCASHDOCTOR"), cashDoctor},
            {QStringLiteral("@DISCOMPUTE"), disCompute},
            {QStringLiteral("@PACKAGEID"), packageId},
            {QStringLiteral("@STRDISCOUNTREVENUEID"), discountRevenueId},
            {QStringLiteral("@FLTDISCOUNT"), discount},
            {QStringLiteral("@FLTVATAMOUNT"), vatAmount},
            {QStringLiteral("@FLTNETAMOUNT"), netAmount}};
}

void StockCardLine::requireInRange() const {
    for (double q : {quantity, quantityRec}) requireQuantityInRange(q);
    for (double a : {amount, discount, vatAmount, netAmount, ownDiscount.value_or(0)}) requireAmountInRange(a);
    for (const TakenFrom& part : takenFrom) {
        requireQuantityInRange(part.quantity);
        for (double a : {part.amount, part.discount.value_or(0)}) requireAmountInRange(a);
    }
}

void StockCardLine::requireStockCardTakes(Database& db, const QString& itemId) {
    const ProcedureDef& writer = db.procedure(QString::fromLatin1(kWriter));
    const int at = writer.indexOf(QStringLiteral("@strItemID"));
    const int width = at >= 0 && writer.params[at].type == ParamType::Text ? writer.params[at].size : 0;
    if (width <= 0 || itemId.size() <= width) return;
    throw Refusal(QStringLiteral("The item code %1 has %2 characters; the stock card takes at most %3. Nothing was "
                                 "saved: give the item a code of at most %3 characters in the item master.")
                      .arg(itemId)
                      .arg(itemId.size())
                      .arg(width),
                  QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
}

void StockCardLine::write(Database& db) const {
    requireInRange();
    requireItemFits(db);
    db.callNamed(QString::fromLatin1(kWriter), arguments());
    if (!ownDiscount && takenFrom.isEmpty()) return;
    // The procedure gives back no key: the row is the newest of its document's lines of the item, which no
    // other workstation writes while this save holds the document's number.
    // The column itself is compared, so the card's index on the memo number can answer too.
    const bool noMemo = creditMemoNum.isEmpty();
    const QString newRow = QStringLiteral(
                               "SELECT MAX(s.StockCardID) AS StockCardID FROM tbInvStockCard s WHERE s.RefNum = %1 AND "
                               "s.ItemID = %1 AND %2 AND s.PostOrReturn = ?")
                               .arg(textKey(), noMemo
                                                   ? QStringLiteral("(s.CreditMemoNum IS NULL OR s.CreditMemoNum = '')")
                                                   : QStringLiteral("s.CreditMemoNum = %1").arg(textKey()));
    QVariantList rowKey{refNum, itemId};
    if (!noMemo) rowKey << creditMemoNum;
    rowKey << postOrReturn;
    // Never kept without its row: the whole save fails in words of its own.
    const auto requireKept = [&](int kept, int wanted) {
        if (kept != wanted)
            throw AppError(kPassedOnErrorCode, QStringLiteral("StockCardLine.write"),
                           QStringLiteral("The stock card holds no line of item %1 on %2 as it was written: what the "
                                          "line was discounted or took back could not be kept.")
                               .arg(itemId, refNum));
    };
    if (ownDiscount)
        requireKept(db.execute(QStringLiteral("INSERT INTO tbPharmaLineDiscount (StockCardID, Discount, Billed) SELECT "
                                              "k.StockCardID, ?, ? FROM (%1) k WHERE k.StockCardID IS NOT NULL")
                                   .arg(newRow),
                               QVariantList{roundHalfAway(*ownDiscount, 2), discountBilled ? 1 : 0} + rowKey),
                    1);
    // Each part's five values bound, in statements under the server's limit of values.
    constexpr qsizetype kPartsPerStatement = 400;
    for (qsizetype from = 0; from < takenFrom.size(); from += kPartsPerStatement) {
        QStringList rows;
        QVariantList values;
        const QList<TakenFrom> parts = takenFrom.mid(from, kPartsPerStatement);
        for (const TakenFrom& part : parts) {
            rows << (rows.isEmpty() ? QStringLiteral("SELECT ? AS IssueStockCardID, ? AS Quantity, ? AS Amount, ? AS "
                                                     "Discount, ? AS Billed")
                                    : QStringLiteral("SELECT ?, ?, ?, ?, ?"));
            values << part.issueRow << part.quantity << roundHalfAway(part.amount, 2)
                   << (part.discount ? QVariant(roundHalfAway(*part.discount, 2))
                                     : QVariant(QMetaType::fromType<double>()))
                   << (part.billed ? 1 : 0);
        }
        requireKept(db.execute(QStringLiteral("INSERT INTO tbPharmaTakeBackPart (StockCardID, IssueStockCardID, "
                                              "Quantity, Amount, Discount, Billed) SELECT k.StockCardID, "
                                              "p.IssueStockCardID, p.Quantity, p.Amount, p.Discount, p.Billed FROM "
                                              "(%1) p CROSS JOIN (%2) k WHERE k.StockCardID IS NOT NULL")
                                   .arg(rows.join(QStringLiteral(" UNION ALL ")), newRow),
                               values + rowKey),
                    int(parts.size()));
    }
}

}  // namespace tablora
