#pragma once
#include "platform/Currency.h"

#include <QString>

namespace tablora {

class Recordset;

// What an entry window's pricing, marks and checks need of an item: its
// master row's facts, its generic's and unit's names, and its stock row's
// fixed prices at a location.
struct ItemFacts {
    bool found = false;
    QString brandName, genericName;
    // The unit's name, "0" for an item without a unit.
    QString unitOfMeasure;
    bool mdrp = false;
    double mdrpPrice = 0;
    bool seniorDiscounted = false, vatExempt = false;
    Currency fixedPrice, fixedCharge;
    // The master row's fixed price for an employee, and its list cost.
    Currency fixedEmployeePrice;
    double listCost = 0;
    // On the national formulary; its supplier's name.
    bool pnf = false;
    QString supplierName;
};

// The columns that read them, of the item's master row as m, its generic as
// g, its unit as u, its supplier as sp and its stock row as i (itemFactsJoins
// joins g, u and sp to m).
QString itemFactsColumns();
QString itemFactsJoins();
ItemFacts itemFactsOf(const Recordset& row);

}  // namespace tablora
