#pragma once
#include "platform/Currency.h"

#include <QString>

namespace tablora {

class EntryLines;
struct EntryLine;

// What of an item the patient can still give back under a charge slip: what
// the slip issued less what returns and corrections already took back.
double returnableQuantity(const QString& patientId, const QString& chargeSlip, const QString& itemCode);
// What a take-back of the quantity of the item under the slip gives back: the amount priced for it, but a
// take-back of the last units gives what is left of the item's charge after the take-backs before it, so the
// parts of a line returned in parts add up to what the line charged.
Currency takeBackAmount(const QString& patientId, const QString& chargeSlip, const QString& itemCode, double quantity,
                        Currency priced);

// Holds, inside the open unit of work, the stock-card lines that issued each
// line's item under its slip to the patient, then the discount each slip sent
// to billing, each in key order. On the server a return, a correction and a
// station return of one issued line (or of one employee slip) then wait for
// each other, and the second reads what the first took back.
void lockIssuedLines(const QString& patientId, const EntryLines& lines);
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

// The reading of a quantity typed for a return line.
enum class ReturnQuantity { Accepted, Fraction, AboveIssued, Invalid };
ReturnQuantity checkReturnQuantity(const QString& typed, double returnable, double* value);
// The user's message for a refused quantity.
QString returnQuantityMessage(ReturnQuantity check);

// Quantity times the unit price charged, to the centavo.
Currency returnAmount(double quantity, double unitPrice);
// The take-back of the quantity at the unit price charged, as a return window shows it (takeBackAmount).
Currency pricedTakeBack(const QString& patientId, const QString& chargeSlip, const QString& itemCode, double quantity,
                        double unitPrice);

}  // namespace tablora
