#pragma once
#include <QString>

namespace tablora {

// The cash-sale counters of the pharmacy (one row of tbPharmaCashNumber).
struct CashNumbers {
    qint64 cash = 0;
    qint64 drug = 0;
    qint64 nonDrug = 0;
};

CashNumbers GetCashNumbers();
// Moves the counters on: 1 the cash number, 2 the cash and non-drug numbers,
// 4 the cash and drug numbers.
void UpdateCashNumbers(int code);
// Remembers which drug and non-drug sequences went out under a cash slip.
void UpdateNumberGroup(const QString& cashSlip, const QString& drugSequence, const QString& nonDrugSequence,
                       const QString& reportDate);
// The report day of the cash counters as "MM/dd/yyyy"; today when none is open.
QString CashReportDate();
// "PH" and the cash number in at least eight digits.
QString cashSlipNumber(qint64 cashNumber);
// A cash sale line already carries the cash slip number.
bool FoundCISlip(const QString& cashSlip);

}  // namespace tablora
