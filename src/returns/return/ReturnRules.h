#pragma once
#include "platform/Currency.h"
#include "platform/Refusal.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace tablora {

class EntryLines;
struct EntryLine;

// The units a take-back takes from one issue row of a slip line, what they give back of the row's charge, and
// what they were discounted of the row's own discount (none from a row that kept none).
struct TakenPart {
    qint64 issueRow = 0;  // the issue row's StockCardID
    double quantity = 0;
    Currency amount;
    std::optional<double> discount;
    bool billed = false;  // the row's discount is billing's credit and its amount is before it
};

// One charge slip's line of an item: the issue rows the slip holds of it, and what returns and
// corrections took back of them, counted on each row in turn (the first rows first). Quantities are
// kept to four places, so a line issued with a fraction comes back to the last fraction.
class SlipLine {
public:
    // A save reads it after lockIssuedLines holds the issue rows.
    static SlipLine read(const QString& patientId, const QString& chargeSlip, const QString& itemCode);

    double issued() const;
    // The unit price the slip charged for the item, to four places; 0 when nothing was issued.
    double chargedUnitPrice() const;
    // Issued less taken back: what is left to take back.
    double left() const;
    // A line issued whole comes back in whole units; one issued with a fraction, in fractions.
    bool takesFractions() const;
    // What taking back the quantity (at most what is left) gives back: each row's part at the unit price
    // the row charged, to four places, to the centavo; a row's last units at what is left of its charge,
    // and the line's last units at what is left of the line's, so the parts add up to what it charged.
    Currency takeBack(double quantity) const;
    // Whether the slip's rows of the item kept their own discounts: a slip saved since they keep them.
    bool keptOwnDiscounts() const;
    // Taking back the quantity (at most what is left) row by row, the first rows' units first: each row's
    // part, its amount as takeBack prices it (the parts add up to takeBack), and what its units were
    // discounted: of a discount billed, the units' share of it; of one taken off the amount, the units'
    // part of the amount before it less what they charged.
    QList<TakenPart> takeBackParts(double quantity) const;

private:
    struct Row {
        qint64 id = 0;
        double quantity = 0, taken = 0;
        Currency amount, given;
        std::optional<double> ownDiscount;
        bool billed = false;
    };
    // What the row's units from `taken` on to `taken + quantity` come to of `whole`, to the centavo: all its
    // units come to the whole.
    static double rowPart(const Row& row, double whole, double quantity);
    QList<Row> m_rows;
    Currency m_charged, m_givenBack;
};

// What of an item the patient can still give back under a charge slip.
double returnableQuantity(const QString& patientId, const QString& chargeSlip, const QString& itemCode);

// A quantity a document asks back of one slip's item.
struct AskedBack {
    QString chargeSlip, itemCode, description;
    double quantity = 0;
};
// The first of the slip lines asked back beyond what is left of them (the quantities of one slip's
// item added up), told with what is left; empty when none is.
Refusal beyondWhatIsLeft(const QString& patientId, const QList<AskedBack>& asked, const QString& nothingDone);

// Holds, inside the open unit of work, the stock-card lines that issued each
// line's item under its slip to the patient, then the discount each slip sent
// to billing, each in key order. On the server a return, a correction and a
// station return of one issued line (or of one employee slip) then wait for
// each other, and the second reads what the first took back.
void lockIssuedLines(const QString& patientId, const EntryLines& lines);
void lockIssuedLines(const QString& patientId, const QList<AskedBack>& lines);
// Holds the admission (or the visit) a return may close for late charges, so
// its checks read it as the save leaves it.
void holdAdmission(const QString& patientId, bool inPatient);

// The account the slip charged the item to (an employee's or a company's);
// empty when the patient pays. A return or correction carries it, so the
// account's figures take it off.
QString chargedAccount(const QString& patientId, const QString& chargeSlip, const QString& itemCode);

// One issued line taken back, as a return window posts it.
struct ReturnedLine {
    QString patientId, hospitalNumber, doctorCode, roomNumber;
    qint16 shift = 0;
    QString itemId, chargeSlip, locationId;
    double quantity = 0;
    double requested = 0;
    double amount = 0;
    bool correction = false;  // corrects the charge and moves no stock
    QString inOut;            // the patient's side, where the window names it
    QString number;           // the credit memo's or adjustment slip's
    QString sequence;         // the workstation or user it is posted under
};

// Writes the stock-card line that takes the issued line back, to the account the
// slip charged and on the basis its issue had: where the slip's posting sent a
// discount to billing (employee medicines) the stock card holds undiscounted
// amounts, and the line's share of that discount is given back on billing's
// side under the line's own number (credit memo or adjustment slip). The
// shares of a slip's take-backs add up to the whole slip's discount.
void appendReturnLine(const ReturnedLine& returned);

// A return brings an item back only to a location that keeps it; the drug
// found is then loaded.
bool isKeptAt(const QString& itemCode, const QString& locationId);

// A line the save posts: not blank, a quantity above 0, a code and a charge slip.
bool canSaveReturnLine(const EntryLine& line);
// Some line can be posted.
bool canSaveReturn(const EntryLines& lines);
// The first line with a code and a slip but neither quantity nor amount; 0 when none.
int invalidReturnRow(const EntryLines& lines);
// The first line of that item under that slip (both trimmed); 0 when none.
int returnLinePosition(const EntryLines& lines, const QString& itemCode, const QString& chargeSlip);

// The reading of a quantity typed for a return line: a fraction only where the line was issued with one.
enum class ReturnQuantity { Accepted, Fraction, AboveIssued, Invalid };
ReturnQuantity checkReturnQuantity(const QString& typed, const SlipLine& line, double* value);
ReturnQuantity checkReturnQuantity(const QString& typed, double returnable, bool fractions, double* value);
// The user's message for a refused quantity.
QString returnQuantityMessage(ReturnQuantity check);

// Quantity times the unit price charged, to the centavo.
Currency returnAmount(double quantity, double unitPrice);

}  // namespace tablora
