#pragma once
#include <QString>

namespace tablora {

// Short record of one item at one dispensing location.
class clsDrugInfo {
public:
    double MarkUpAmount = 0;
    double UnitCost = 0;
    bool Discounted = false;
    QString Classification;
    QString DrugName;
    QString Description;
    double StockOnHand = 0;
    double SellingPriceIn = 0;
    double SellingPriceOut = 0;
    bool Active = false;

    // Clears the record, then loads the item at the location; false when the
    // item is not stocked there. Errors arrive with the source "clsDrugInfo.Search".
    bool Search(const QString& itemId, const QString& locationId);

    static clsDrugInfo& shared();
    static void releaseShared();
};

}  // namespace tablora
