#pragma once

#include <QString>

namespace tablora {

// The pharmacy's postings as the reports read them: one row per stock-card
// issue, return or correction, and per credit advice line, decided once by
// what its posting wrote.
//
//   PatientClass  'C' cash (a cash sale's "CASH" hospital number, a cash
//                 return's "CASH" patient id, a sales invoice, a paid
//                 receipt or a credit advice), else 'I' or 'O' by the
//                 admission or visit the line names, else by its in/out mark.
//   LineKind      'ISSUE' ("PH"), 'RETURN' ("PC", a credit advice's line),
//                 'CORRECTION' (an adjustment slip, which carries no summary
//                 code).
//   Qty           charged quantity: issues add, returns and corrections take off.
//   StockQty      quantity that left the shelf: corrections and credit advices
//                 move no stock (pharmacy switch 23 writes the advice's
//                 stock-card line, which moves it and charges nothing).
//   Gross, Discount, Net
//                 signed like Qty. Gross is what the stock card holds (a cash
//                 sale writes its amount after the discount and the discount
//                 as its account number, a sales invoice its net amount and
//                 discount; other lines their amount). Discount adds the
//                 line's share of the credit billing holds for its document
//                 (an issue's slip, a take-back's credit memo or adjustment
//                 slip: `billedCreditCondition`), the shares of a document
//                 adding up to its credit to the centavo: a slip's lines
//                 share it by their gross, a memo's lines by what each gave
//                 back of its own slip's credit as the return works it out,
//                 so a memo over several slips nets each drug to what its
//                 own slip charged; Net is what the
//                 account was charged or the drawer kept. A credit advice
//                 gives back its amount less its discount, whatever switch
//                 23 says.
//   CancelledSale 1 on the lines of a sales invoice that was cancelled, its
//                 reversal's included: a count of sales leaves them out.
//   PatientName   the patient; for a cash line the customer or payee first;
//   DoctorName    the cash buyer's doctor, else the requesting or attending one;
//   EncoderName   who posted the line.
//   Drug, TransDay ("mm/dd/yyyy"), DispenserCode and AcctNum (none on a
//   cash line: there they hold the discount mark and amount), SeniorSale
//   (a cash line sold with the senior-citizen discount "CF", as its mark,
//   its remark or billing's receipt line keeps it; a line that takes a
//   sale back reads each mark it lacks from the sale; a line that counts
//   nothing is none) and the stock-card
//   columns the reports filter on (a credit advice's RefNum is its receipt,
//   its CreditMemoNum the advice, its location and shift the receipt's).
//   IncomeLocationID, IncomeShift
//                 where the line's money (gross, discount, net, cost) counts:
//                 its LocationID and Shift, but on the stock-card line beside
//                 a credit advice (Charged 0), whose goods came back where the
//                 advice was made, the receipt's, where the advice counts the
//                 refund. A report of stock reads LocationID.
//
// Written in the server's form; a report names it "{PostedLines}". Each line is worked out once, and only for
// what `reading` (the statement that reads the lines) names of their columns: a column whose name is none of its
// words is left out, and no look-up or share it alone needs is made. A reading that takes every column ("*",
// "p.*"), or none given, gets them all.
QString postedLinesQuery(const QString& reading = QString());

// The condition that the stock-card line named `line` (its alias, "s") was
// sold for cash, as PatientClass 'C' decides it: such a line is never part
// of a patient's charges, lists or returns.
QString cashLineCondition(const QString& line);

// The condition that the stock-card line named `line` is a posted line: an
// issue, a return, or a correction.
QString postedLineCondition(const QString& line);

// The condition that billing's charge row `charge` (its alias; none for the
// table's own columns) is a discount the pharmacy credited: a credit line of
// no item under one of the pharmacy's discount codes, or none (the employee
// rate of a site without Type A codes). It belongs to the document of its
// number and patient.
QString billedCreditCondition(const QString& charge);

// The name a report template gives the posted lines.
inline constexpr const char* kPostedLinesSource = "PostedLines";

}  // namespace tablora
