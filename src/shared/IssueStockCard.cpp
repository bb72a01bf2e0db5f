#include "shared/IssueStockCard.h"
#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/VbDate.h"
#include "shared/entry/EntryLines.h"

#include <set>

namespace tablora {

StockCardLine issueStockCardLine(const IssuedTo& to, const EntryLine& line, const QString& refNum, double amount) {
    StockCardLine card;
    card.hospNum = to.hospitalNumber;
    card.idNum = to.admissionNumber;
    card.itemId = line.itemCode.trimmed();
    card.transDate = formatDate(GetServerDate(), QStringLiteral("mm/dd/yyyy hh:mm:ss"));
    card.refNum = refNum;
    card.quantity = line.issuedQuantity();
    card.amount = amount;
    card.userId = gUserCode;
    card.dosageId = line.dosage.trimmed();
    card.requestById = to.doctorCode;
    card.locationId = to.locationId;
    card.targetLocationId = to.targetLocation;
    card.roomId = to.roomNumber;
    card.shift = to.shift;
    card.revenueId = QStringLiteral("PH");
    card.summaryCode = QStringLiteral("PH");
    card.itemType = QStringLiteral("D");
    card.inOut = QStringLiteral("I");
    card.postOrReturn = 1;
    card.remark = line.remarks.trimmed();
    card.requestNumber = line.requestNumber.trimmed();
    card.sequence = gHostID;
    card.reportDate = zeroDate();
    // A line charged less the senior-citizen discount keeps what it took off, for the lists that show the
    // amount before it.
    const Currency charged = Currency::fromDouble(amount);
    if (line.discounted && line.oldAmount && charged == line.amountValue() && *line.oldAmount > charged)
        card.ownDiscount = (*line.oldAmount - charged).toDouble();
    return card;
}

void setOnPostedLines(const QString& refNum, const EntryLines& lines, const QList<int>& postedRows,
                      const QString& assignment, const QVariantList& values) {
    if (postedRows.isEmpty()) return;
    std::set<QString> codes;
    for (int row : postedRows) codes.insert(lines.line(row).itemCode.trimmed());
    QVariantList items;
    for (const QString& code : codes) items << code;
    inKeyParts(items, [&](const QVariantList& part) {
        db().execute(QStringLiteral("UPDATE tbInvStockcard SET ") + assignment + QStringLiteral(" WHERE Refnum = ") +
                         textKey() + QStringLiteral(" AND ItemID IN (") + textKeys(part.size()) + QStringLiteral(")"),
                     values + QVariantList{refNum} + part);
    });
}

}  // namespace tablora
