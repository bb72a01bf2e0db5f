#pragma once
#include "app/PrintBuffers.h"

namespace tablora {

struct EntryLine;

// The charge-slip line of a posted entry line: its item, description,
// quantity and amount, the unit price the amount works out to, its dosage
// and nurse. The caller may word the description its own way.
ChargeLine postedChargeLine(const QString& owner, const QString& refNum, const QString& idNum, const EntryLine& posted);
// The unit price a charge slip prints for a line: its amount per unit, to the
// centavo (0 without a quantity). The stock card keeps both, so a reprint
// prints the figure the original printed.
double slipUnitPrice(double quantity, double amount);

// The line texts of the charge slips and credit memos: in-patient "AMOXIL
// (500MG CAP) AMOXICILLIN", out-patient "AMOXICILLIN 500MG CAP (AMOXIL)";
// without a generic name both are the brand and the description.
QString InpatientChargeText(const QString& drugName, const QString& description, const QString& genericName);
QString OutpatientLineText(const QString& drugName, const QString& description, const QString& genericName);
// An out-patient slip's line of a drug: at site QVX the brand and the
// description, elsewhere the out-patient text.
QString OutpatientSlipText(const QString& drugName, const QString& description, const QString& genericName);

}  // namespace tablora
