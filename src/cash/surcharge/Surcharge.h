#pragma once
#include <QString>

namespace tablora {

// The surcharge of an items price at a percentage, rounded to cents.
double surchargeAmount(double itemsPrice, double percent);
// Takes the next "SU" number from the assessment counter and stores the
// surcharge under it, in one unit of work; answers the number, empty when
// none could be taken (the user was told, once nothing was held).
QString SaveSurcharge(double itemsPrice, double percent);
// Revokes the unpaid lines of the surcharge inside the caller's unit of work;
// answers whether any was.
bool RevokeSurcharge(const QString& number);
// Prints the surcharge slip once; reprint is the text the slip carries ("Reprint" or empty).
// A slip that cannot be printed throws, for its caller to tell.
void PrintSurChargeslip(const QString& number, const QString& reprint);

}  // namespace tablora
