#include "app/StockCardWriter.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"

namespace tablora {

namespace {

QString textAt(const QVariantList& v, int position) {
    const int i = position - 1;
    return i < v.size() && !v[i].isNull() ? v[i].toString() : QString();
}

double numberAt(const QVariantList& v, int position) {
    const int i = position - 1;
    return i < v.size() ? v[i].toDouble() : 0.0;
}

qint16 wholeAt(const QVariantList& v, int position) {
    const int i = position - 1;
    return i < v.size() ? qint16(v[i].toInt()) : qint16(0);
}

// The shared part of both wrappers: positions 1 to 13 and 30 to 33.
StockCardLine commonPositions(const QVariantList& v, ErrorScope& scope) {
    StockCardLine line;
    scope.line(100);
    line.senior = wholeAt(v, 30) == 1;
    scope.line(102);
    line.hospNum = textAt(v, 1);
    line.idNum = textAt(v, 2);
    line.itemId = textAt(v, 3);
    line.transDate = textAt(v, 4);
    line.refNum = textAt(v, 5);
    line.quantity = numberAt(v, 6);
    line.quantityRec = numberAt(v, 7);
    line.amount = numberAt(v, 8);
    line.userId = textAt(v, 9);
    line.dosageId = textAt(v, 10);
    line.requestById = textAt(v, 11);
    line.locationId = textAt(v, 12);
    line.targetLocationId = textAt(v, 13);
    line.roomId = QStringLiteral("OP");
    line.acctNum = textAt(v, 31);
    line.cashAddress = textAt(v, 32);
    line.cashDoctor = textAt(v, 33);
    scope.line(104);
    return line;
}

QDateTime reportDateOf(const QString& text) {
    const QDateTime d = toDateTime(text);
    return d.isValid() ? d : zeroDate();
}

}  // namespace

void Drug_AddStockCard(const StockCardLine& l) {
    ErrorScope scope(QStringLiteral("prjTablora.mdlMain.Drug_AddStockCard"));
    try {
        l.requireInRange();
        db().callNamed(QStringLiteral("Drug_AddStockCard"), l.arguments());
    } catch (...) {
        scope.raise();
    }
}

// The thirteen values that both position orders keep in the same sequence,
// from the revenue code to the sequence number; only where they start differs.
static void middlePositions(StockCardLine& line, const QVariantList& v, int first) {
    line.revenueId = textAt(v, first);
    line.summaryCode = textAt(v, first + 1);
    line.clinicId = textAt(v, first + 2);
    line.itemType = textAt(v, first + 3);
    line.remark = textAt(v, first + 4);
    line.requestNumber = textAt(v, first + 5);
    line.inOut = textAt(v, first + 6);
    line.communication = wholeAt(v, first + 7);
    line.postOrReturn = wholeAt(v, first + 8);
    line.creditMemoNum = textAt(v, first + 9);
    line.dispenserCode = wholeAt(v, first + 10);
    line.cashName = textAt(v, first + 11);
    line.sequence = textAt(v, first + 12);
}

void Drug_AppendStockCard(const QVariantList& v) {
    ErrorScope scope(QStringLiteral("prjTablora.mdlMain.Drug_AppendStockCard"));
    try {
        StockCardLine line = commonPositions(v, scope);
        scope.line(106);
        line.shift = wholeAt(v, 15);
        middlePositions(line, v, 16);
        line.reportDate = reportDateOf(textAt(v, 29));
        scope.line(108);
        Drug_AddStockCard(line);
    } catch (...) {
        scope.raise();
    }
}

void AppendStockCard(const QVariantList& v) {
    ErrorScope scope(QStringLiteral("prjTablora.mdlMain.AppendStockCard"));
    try {
        StockCardLine line = commonPositions(v, scope);
        scope.line(106);
        middlePositions(line, v, 15);
        line.reportDate = reportDateOf(textAt(v, 28));
        line.shift = wholeAt(v, 29);
        scope.line(108);
        Drug_AddStockCard(line);
    } catch (...) {
        scope.raise();
    }
}

QString GetStockCardIdNum(const QString& refNum) {
    Recordset rs = db().open(QStringLiteral("SELECT TOP 1 IdNum FROM tbInvStockCard WHERE RefNum = ?"), {refNum});
    return rs.eof() ? QString() : rs.text(QStringLiteral("IDNum"));
}

QVariant GetStockCardIdNumOn(Database& connection, const QString& refNum) {
    Recordset rs = connection.open(QStringLiteral("select IDNum from tbInvStockCard where RefNum = ?"), {refNum});
    return rs.eof() ? QVariant() : QVariant(rs.text(QStringLiteral("IDNum")));
}

bool isSaveInStockcard(const QString& orNumber, const QString& adviseNo) {
    ErrorScope scope(QStringLiteral("prjTablora.mdlMain.isSaveInStockcard"));
    try {
        scope.line(100);
        Recordset rs = db().open(QStringLiteral("Select Amount From Billing..tbCashCreditAdvise Where ORNumber = ? "
                                                "and AdviseNo = ?"),
                                 {orNumber, adviseNo});
        scope.line(116);
        return !rs.eof();
    } catch (...) {
        scope.raise();
    }
}

}  // namespace tablora
