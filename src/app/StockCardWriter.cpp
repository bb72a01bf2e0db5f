#include "app/StockCardWriter.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"

namespace tablora {

void Drug_AddStockCard(const StockCardLine& l) {
    ErrorScope scope(QStringLiteral("prjTablora.mdlMain.Drug_AddStockCard"));
    try {
        l.write(db());
    } catch (...) {
        scope.raise();
    }
}

QString GetStockCardIdNum(const QString& refNum) {
    Recordset rs = db().open(QStringLiteral("SELECT TOP 1 IdNum FROM tbInvStockCard WHERE RefNum = %1").arg(textKey()),
                             {refNum});
    return rs.eof() ? QString() : rs.text(QStringLiteral("IDNum"));
}

QVariant GetStockCardIdNumOn(Database& connection, const QString& refNum) {
    Recordset rs = connection.open(QStringLiteral("select IDNum from tbInvStockCard where RefNum = %1").arg(textKey()),
                                   {refNum});
    return rs.eof() ? QVariant() : QVariant(rs.text(QStringLiteral("IDNum")));
}

bool isSaveInStockcard(const QString& orNumber, const QString& adviseNo) {
    ErrorScope scope(QStringLiteral("prjTablora.mdlMain.isSaveInStockcard"));
    try {
        scope.line(100);
        Recordset rs = db().open(QStringLiteral("Select Amount From Billing..tbCashCreditAdvise Where ORNumber = %1 "
                                                "and AdviseNo = %1")
                                     .arg(textKey()),
                                 {orNumber, adviseNo});
        scope.line(116);
        return !rs.eof();
    } catch (...) {
        scope.raise();
    }
}

}  // namespace tablora
