#pragma once

#include <QString>

namespace tablora {

// The pharmacy's postings as the reports read them: one row per stock-card
// issue, return or correction, decided once by what its posting wrote.
//
//   PatientClass  'C' cash (a cash sale's "CASH" hospital number, a cash
//                 return's "CASH" patient id, a sales invoice or a paid
//                 receipt), else 'I' or 'O' by the admission or visit the
//                 line names, else by its in/out mark.
//   LineKind      'ISSUE' ("PH"), 'RETURN' ("PC"), 'CORRECTION' (an
//                 adjustment slip, which carries no summary code).
//   Qty           charged quantity: issues add, returns and corrections take off.
//   StockQty      quantity that left the shelf: corrections move no stock.
//   Gross, Discount, Net
//                 signed like Qty; a cash sale writes its amount after the
//                 discount and the discount as its account number, a sales
//                 invoice its net amount and discount; other lines carry
//                 their amount and, rarely, a discount.
//   CancelledSale 1 on the lines of a sales invoice that was cancelled, its
//                 reversal's included: a count of sales leaves them out.
//   PatientName   the patient; for a cash line the customer or payee first;
//   DoctorName    the cash buyer's doctor, else the requesting or attending one;
//   EncoderName   who posted the line.
//   Drug, TransDay ("mm/dd/yyyy"), DispenserCode and AcctNum (none on a
//   cash line: there they hold the discount mark and amount), SeniorSale
//   (a cash line sold with the senior-citizen discount "CF") and the
//   stock-card columns the reports filter on.
//
// Written in the server's form; a report names it "{PostedLines}".
QString postedLinesQuery();

// The condition that the stock-card line named `line` (its alias, "s") was
// sold for cash, as PatientClass 'C' decides it: such a line is never part
// of a patient's charges, lists or returns.
QString cashLineCondition(const QString& line);

// The name a report template gives the posted lines.
inline constexpr const char* kPostedLinesSource = "PostedLines";

}  // namespace tablora
