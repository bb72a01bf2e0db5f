#pragma once
#include <QDate>
#include <QString>

namespace tablora {

// The cash-sale counters of the pharmacy (one row of tbPharmaCashNumber).
struct CashNumbers {
    qint64 cash = 0;
    qint64 drug = 0;
    qint64 nonDrug = 0;
};

CashNumbers GetCashNumbers();
// Takes the next cash slip inside the open unit of work: the cash number is
// raised first and read back with the group numbers; slip numbers a sale
// already used are skipped, moving the cash number alone. Without the
// pharmacy's cash counter row it throws the Refusal that says so.
CashNumbers TakeCashSlip();
// Moves the drug or the non-drug group number on.
void AdvanceGroupNumber(bool drug);
// Remembers which drug and non-drug sequences went out under a cash slip.
void UpdateNumberGroup(const QString& cashSlip, const QString& drugSequence, const QString& nonDrugSequence,
                       const QDate& reportDate);
// The report day of the cash counters; the server's today when none is open.
QDate CashReportDate();
// "PH" and the cash number in at least eight digits.
QString cashSlipNumber(qint64 cashNumber);
// A cash sale line already carries the cash slip number.
bool FoundCISlip(const QString& cashSlip);

}  // namespace tablora
