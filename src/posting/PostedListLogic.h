#pragma once
#include <QString>
#include <optional>

namespace tablora {

class FlexGrid;

// Running totals of a posted list.
struct PostedTotals {
    double posted = 0;
    double returned = 0;
    double adjusted = 0;  // in-patient only; the out-patient list takes adjustments off posted
    double total() const { return posted - adjusted - returned; }
};

// The totals of the grid's rows from row 1 on (column 5 the kind, column 7 the amount).
PostedTotals SumPostedRows(const FlexGrid& grid, bool outPatient);

struct SeniorTotals {
    double total = 0;
    double discount = 0;
};
// Rewrites column 7 of every row from column 13, less the senior-citizen
// discount on the items that take it when apply is set; issues add, every
// other kind subtracts.
SeniorTotals ApplySeniorDiscount(FlexGrid& grid, bool apply, double percent);

// "###,###,##0.00", the mask of every figure of the lists.
QString formatPostedAmount(double value);
// A label's or cell's figure: commas dropped, the leading number read.
double readPostedAmount(const QString& text);

// The pharmacy's senior-citizen mark of an admission or visit; none when the row is missing.
std::optional<bool> ReadSeniorMark(bool outPatient, const QString& patientId);
void StoreSeniorMark(bool outPatient, const QString& patientId, bool on);
struct SeniorCard {
    QString id;
    QString booklet;
};
// The patient master's senior-citizen card ("0" for a missing value); none without a row.
std::optional<SeniorCard> ReadSeniorCard(const QString& hospNum);
void StoreSeniorCard(const QString& hospNum, const QString& scId, const QString& booklet);
// The admission's patients'-medicine tag.
void StorePatientsMed(const QString& admissionNumber, bool on);

}  // namespace tablora
