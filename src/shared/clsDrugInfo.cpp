#include "shared/clsDrugInfo.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/RunState.h"

namespace tablora {

namespace {
RunInstance<clsDrugInfo>& sharedDrugInfo() {
    static RunInstance<clsDrugInfo> instance;
    return instance;
}

double number(const Recordset& rs, const char* field) { return rs.valueOr(QString::fromLatin1(field), 0).toDouble(); }
}  // namespace

clsDrugInfo& clsDrugInfo::shared() { return sharedDrugInfo().get(); }

void clsDrugInfo::releaseShared() { sharedDrugInfo().reset(); }

bool clsDrugInfo::Search(const QString& itemId, const QString& locationId) {
    try {
        *this = clsDrugInfo();
        Recordset rs = db().call(QStringLiteral("Drug_MiniInfo"), {itemId, locationId});
        if (rs.eof()) return false;
        MarkUpAmount = number(rs, "MarkUpAmount");
        UnitCost = number(rs, "UnitCost");
        Discounted = toBool(rs.value(QStringLiteral("Discounted")));
        Classification = rs.text(QStringLiteral("ClassID"));
        DrugName = rs.text(QStringLiteral("Drug Name"));
        Description = rs.text(QStringLiteral("Description"));
        StockOnHand = number(rs, "Stock");
        SellingPriceIn = number(rs, "IP Price");
        SellingPriceOut = number(rs, "OP Price");
        Active = !toBool(rs.value(QStringLiteral("Status")));
        return true;
    } catch (const AppError& e) {
        throw AppError(e.code(), QStringLiteral("clsDrugInfo.Search"), e.description());
    }
}

}  // namespace tablora
