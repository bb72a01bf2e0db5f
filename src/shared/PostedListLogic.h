#pragma once
#include <QString>
#include <QVector>
#include <optional>

namespace tablora {

class Recordset;

// One row of a posted list, as the totals and the senior-citizen discount read it.
struct PostedLine {
    QString itemId;
    QString kind;       // "ISSUED", "RETURNED", "ADJUSTED", upper-cased
    double amount = 0;  // what the Amount column shows
    double gross = 0;   // the amount before any senior-citizen discount
    // What its posting took off the line already: the amount before the discount less what was charged.
    double taken = 0;
    // The part of the gross no discount was taken off at its posting, where the line says (a take-back of
    // units of several issue lines); otherwise the whole gross of a line that took none, else none.
    std::optional<double> undiscounted;
};
// The lines of a posted-drugs recordset (item at column 4, kind 5, amount 7, gross 13, undiscounted 14).
QVector<PostedLine> PostedLines(const Recordset& list);

// Running totals of a posted list, of the amounts before any senior-citizen discount.
struct PostedTotals {
    double posted = 0;
    double returned = 0;
    double adjusted = 0;  // in-patient only; the out-patient list takes adjustments off posted
    double taken = 0;     // what the lines' postings took off, issues less the rest
    double total() const { return posted - adjusted - returned - taken; }
};

PostedTotals SumPostedRows(const QVector<PostedLine>& lines, bool outPatient);

struct SeniorTotals {
    double total = 0;
    double discount = 0;
};
// Sets every line's amount from its gross, less the senior-citizen discount on
// the items that take it when apply is set; issues add, every other kind subtracts.
// A line discounted at its posting shows what it was charged, its discount the
// one it took, whatever the mark: it is not discounted again; the mark
// discounts only its part that took none.
SeniorTotals ApplySeniorDiscount(QVector<PostedLine>& lines, bool apply, double percent);

// "###,###,##0.00", the mask of every figure of the lists.
QString formatPostedAmount(double value);
// A label's or cell's figure: commas dropped, the leading number read.
double readPostedAmount(const QString& text);

// The pharmacy's senior-citizen mark of an admission or visit; none when the row is missing.
std::optional<bool> ReadSeniorMark(bool outPatient, const QString& patientId);
// Inside the caller's unit of work; an admission whose bill is closed, or a closed visit, is refused (a
// Refusal is thrown).
void StoreSeniorMark(bool outPatient, const QString& patientId, bool on);
struct SeniorCard {
    QString id;
    QString booklet;
};
// The patient master's senior-citizen card ("0" for a missing value); none without a row.
std::optional<SeniorCard> ReadSeniorCard(const QString& hospNum);
// What the pharmacist changed of a patient's senior-citizen card: a value left
// as it was shown is none, and stays as stored.
struct SeniorCardChange {
    std::optional<QString> id;
    std::optional<QString> booklet;
};
// Returns the number of patient records changed.
int StoreSeniorCard(const QString& hospNum, const SeniorCardChange& change);
// What the senior-citizen card update did: it needs a patient record to take
// the values; empty values erase them; a card nothing of which changed is not
// written.
enum class SeniorCardUpdate { Updated, NoPatient, Unchanged };
SeniorCardUpdate UpdateSeniorCard(const QString& hospNum, const SeniorCardChange& change);
// The admission's patients'-medicine tag; not tagged without a row.
bool ReadPatientsMed(const QString& admissionNumber);
void StorePatientsMed(const QString& admissionNumber, bool on);

}  // namespace tablora
