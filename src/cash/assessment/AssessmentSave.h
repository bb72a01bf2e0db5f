#pragma once
#include "app/NumberSeries.h"
#include "cash/assessment/CashDiscounts.h"
#include "platform/Currency.h"

#include <QString>
#include <QVector>

namespace tablora {

struct EntryLine;

// Who and what an assessment is for, as the window shows it at the save.
struct AssessmentHeader {
    QString name;  // trailing blanks removed
    QString idNum, hospNum, doctorId, checkerId, scNumber, gsisNumber;
    QString userId;  // the approving supervisor, or the signed-in user
    QString shift;
    bool varnelo = false;
    QString scPwdId, s2Id;
    QString cardNum, cardTypeId;  // carried by the lines with a manufacturer's discount
};

// The site rules the saved values of a line follow.
struct AssessmentRules {
    QString site;
    bool amountIsGross = false;  // inventory switch 106 or pharmacy switch 17
    bool switch13 = false;       // the discount type code from the chosen discount
    double seniorRate = 0;
    bool scPwd = false;  // senior-citizen pricing was in force
    // The hospital's employee discount: each line's discount is its employee
    // discount, named by the employee discount type.
    bool employeeDiscount = false;
    QString employeeClass;
};

// The discount facts of one line.
struct RowDiscount {
    double amount = 0;
    QString name, type;
    double rate = 0;
};

// One saved line.
struct AssessmentLine {
    QString item, quantityText, description, generic;
    // Two decimals, five with the regular VAT deduction.
    double amount = 0, discount = 0, vat = 0, taxable = 0, netAmount = 0;
    double gross = 0;  // what the slip shows before the discount
    Currency unitPrice;
    QString discountName, discountType;
    double discountRate = 0;
    qint16 storedRate = 0;  // the rate as the assessment row keeps it
    bool vatExempt = false;
    qint16 mdrp = 0;
    Currency shownUnitPrice, fixedPrice;
    double cardDiscount = 0;
};

RowDiscount GetRowDiscountInfo(const EntryLine& line, const DiscountChoice& choice, const AssessmentRules& rules);
// The line as a numbered save stores it.
AssessmentLine assessmentLine(const EntryLine& line, const DiscountChoice& choice, const AssessmentRules& rules);
// The line as a pre-numbered save stores it: its own discount name and type, no rate.
AssessmentLine preNumberedLine(const EntryLine& line, const DiscountChoice& choice, double seniorRate);
// The manufacturer's discount of a line: the percentage when there is one, else the amount.
double GetCardInfo(const EntryLine& line);

// "PH" and the number in eight digits (the last eight of a longer one).
QString preNumberText(qint64 number);
// The pre-number counter, as the window shows it next.
qint64 currentPreNumber();
// The cash counters' row (BILLING..tbAssessmentNum), made when missing.
Counter assessmentCounter(const QString& column);
// A number of the assessment counter, prefix and digits ("PH000041", "SU41"),
// taken inside the open unit of work; a counter never set goes on after the
// numbers stored; stored numbers are skipped.
QString TakeAssessmentCounterNumber(const QString& prefix, int digits);
// Takes the next assessment number inside the open unit of work: the
// pre-numbered series (a used number is refused: the forms carry it), or the
// regular one. A refused number throws its Refusal.
QString TakeAssessmentNumber(bool preNumbered);
// The number of a pre-numbered assessment: the one its box shows, checked
// unused inside the open unit of work, the series' counter moved on by one.
// A refused number throws its Refusal.
QString TakeBoxNumber(const QString& boxNumber);
// A pharmacy assessment line carries exactly this number.
bool CheckSlipExists(const QString& refNum);

// Stores the lines under the number and, when asked, puts them in the print
// buffer of the signed-in user under "CASH" and the number (cleared first).
// Runs inside the caller's unit of work.
void StoreAssessment(const QString& refNum, const AssessmentHeader& header, const QVector<AssessmentLine>& lines,
                     bool store, bool followUps, bool buffer);

}  // namespace tablora
