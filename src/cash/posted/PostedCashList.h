#pragma once
#include "database/Recordset.h"

#include <QString>

namespace tablora {

// The paid pharmacy lines of the cash assessments made under one patient id
// and name, oldest first, in the column order of the posted cash grid.
Recordset LoadPostedCashItems(const QString& patientId, const QString& patientName);

// Totals of the posted cash grid: issued amounts, other kinds by their word.
struct PostedCashTotals {
    double posted = 0;  // amounts plus their discounts
    double returned = 0;
    double adjusted = 0;
    double discount = 0;
    double total = 0;  // issued less adjusted and returned
};
PostedCashTotals SumPostedCash(const Recordset& list);

}  // namespace tablora
