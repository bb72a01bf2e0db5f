#pragma once
#include "platform/Currency.h"

#include <QString>

namespace tablora {

// Everything the price of an assessment line is chosen from: the item's own
// prices, the customer and the site's settings.
struct PriceRuleInputs {
    Currency fixedPrice;
    bool mdrp = false;
    double mdrpPrice = 0;
    double sellIn = 0, sellOut = 0, averageCost = 0;
    // Socialized pricing: the customer's mark-up in percent.
    bool socialize = false;
    double markUp = 0;
    bool costBased = false;  // the mark-up is put on the average cost (site ZOB)
    bool varneloEnabled = false, varneloCustomer = false;
    double varneloPrice = 0;
    bool hmoEnabled = false, hmoCustomer = false;
    double hmoPrice = 0;
    bool dialysis = false;
    bool markUpGroup = false;
    double rateA = 0, markupIn = 0, markupOut = 0;
    bool inPatient = false;
    // Switches 106 and 25 on and the item exempt from VAT.
    bool vatExemptAtInPatientPrice = false;
};

struct LinePrices {
    double price = 0, inPrice = 0, outPrice = 0;
};

// The first rule that applies decides: fixed price, MDRP price, socialized
// mark-up, Varnelo plan, HMO, dialysis, mark-up group, in-patient, VAT-exempt
// in-patient price, else the out-patient price.
LinePrices chooseLinePrices(const PriceRuleInputs& in);

// The five mark-ups of an item's mark-up group (all 0 without one).
struct MarkUpGroup {
    double cash = 0, employee = 0, seniorIn = 0, seniorOut = 0, vat = 0;
};
MarkUpGroup GetMarkUp(const QString& itemCode);
// "VARNELO" for a patient of that plan, else "".
QString GetHospitalPlan(const QString& patientId);

}  // namespace tablora
