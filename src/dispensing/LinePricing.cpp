/*
 * Prices one drug line from its stock values, the site's settings and the patient's accounts. A
 * PricingContext copies the run's global settings once and the LinePricing methods read them from
 * that copy, so a later change of a global does not reach them. price() chooses a base unit price,
 * multiplies it out, then lets the in-patient price for a visit, HMO, VA and MDRP steps overwrite
 * unit price and amount in that order. quantityAmount() serves a line already priced: it starts
 * from the unit price handed in and returns just a new amount.
 */
#include "dispensing/LinePricing.h"
#include "app/AccountChecks.h"
#include "app/ItemLookups.h"
#include "app/PatientChecks.h"
#include "app/PriceLookups.h"
#include "app/mdlMain.h"
#include "platform/Numbers.h"

#include <cmath>

namespace tablora {

namespace {
// Money of a line: rounded half away from zero to the centavo.
Currency centavos(double value) { return Currency::fromDouble(roundHalfAway(value, 2)); }
// Prices keep ten decimals, as the grid always showed them.
double priceValue(double value) { return plainNumber(value).toDouble(); }
}  // namespace

DrugPrices DrugPrices::of(const DrugService::DrugObject& drug) {
    DrugPrices p;
    p.SellingPriceIn = drug.Invent.SellingPriceIn;
    p.SellingPriceOut = drug.Invent.SellingPriceOut;
    p.AverageCost = drug.Invent.AverageCost;
    p.RateA = drug.Invent.RateA;
    p.RateB = drug.Invent.RateB;
    p.MarkupIn = drug.Invent.MarkupIn;
    p.MarkupOut = drug.Invent.MarkupOut;
    return p;
}

PricingContext PricingContext::fromSite(const QString& admissionNumber, double roomMarkUp, const QString& locationId) {
    PricingContext c;
    c.socializePricing = gSocializePricing;
    c.markUpGroup = gMarkUpGroup;
    c.invSwitch103 = gInvSwitch103;
    c.invSwitch104 = gInvSwitch104;
    c.clientCode = gClientCode;
    c.roomMarkUp = roomMarkUp;
    c.admissionNumber = admissionNumber.trimmed();
    c.locationId = locationId;
    return c;
}

// Has to switch socializePricing off after fromSite() has copied the global; with it off,
// roomMarkUpApplies() is false and price() cannot take the marked-up branch for a visit.
PricingContext PricingContext::forVisit(const QString& visitNumber, bool outPriceAccount, const QString& locationId) {
    PricingContext c = fromSite(visitNumber, 0, locationId);
    c.rules = PriceRules::Outpatient;
    c.socializePricing = false;
    c.outPriceAccount = outPriceAccount;
    return c;
}

bool LinePricing::roomMarkUpApplies() const { return m_ctx.socializePricing && m_ctx.roomMarkUp != 0; }

bool LinePricing::rateBApplies() const {
    return m_ctx.clientCode == QLatin1String("TRUV") && !IsCompanyBlank(m_ctx.admissionNumber);
}

// The percentage is added to the base: 15 percent on 200 gives 200 * 15 / 100 + 200 = 230. The
// result is left unrounded for the caller.
double LinePricing::markedUp(const DrugPrices& p) const {
    const double base = m_ctx.clientCode == QLatin1String("ZOB") ? p.AverageCost : p.SellingPriceIn;
    return base * m_ctx.roomMarkUp / 100 + base;
}

// Rounds before a quantity is applied: RateA 1.11 with a mark-up of 10 gives 1.221, rounded to
// 1.22, so ten units cost 12.20, not 12.21.
double LinePricing::groupPrice(const DrugPrices& p) const {
    const bool outPrices = m_ctx.rules == PriceRules::Outpatient && m_ctx.outPriceAccount;
    const double markup = priceValue(outPrices ? p.MarkupOut : p.MarkupIn);
    return roundHalfAway(p.RateA * markup / 100 + p.RateA, 2);
}

// Follows the order of tests in baseUnitPrice(): an in-patient's room mark-up goes ahead of the
// group price, while a visit takes the group price first.
bool LinePricing::baseInCents() const {
    return m_ctx.markUpGroup && (m_ctx.rules == PriceRules::Outpatient || !roomMarkUpApplies());
}

double LinePricing::visitUnitPrice(const DrugPrices& p) const {
    if (m_ctx.markUpGroup) return groupPrice(p);
    if (rateBApplies()) return priceValue(p.RateB);
    if (!m_ctx.outPriceAccount && m_ctx.clientCode == QLatin1String("LOBIX") &&
        GetOPDCompanyClass(m_ctx.admissionNumber) == QLatin1String("I"))
        return priceValue(p.SellingPriceIn);
    return priceValue(p.SellingPriceOut);
}

bool LinePricing::inpatientPriceForVisit() const {
    return m_ctx.rules == PriceRules::Outpatient && m_ctx.clientCode == QLatin1String("FEMU") &&
           (GetHMOClass(m_ctx.admissionNumber) == QLatin1String("HMO") || IsERPatient(m_ctx.admissionNumber));
}

// The first case that holds wins. price() repeats this order when it picks the amount, so a change
// here has to be made there too.
double LinePricing::baseUnitPrice(const DrugPrices& p) const {
    if (m_ctx.rules == PriceRules::Outpatient) return visitUnitPrice(p);
    if (roomMarkUpApplies()) return priceValue(markedUp(p));
    if (m_ctx.markUpGroup) return groupPrice(p);
    if (rateBApplies()) return priceValue(p.RateB);
    return priceValue(p.SellingPriceIn);
}

LinePrice LinePricing::price(const QString& itemCode, const DrugPrices& p, double q) const {
    LinePrice line;
    line.unitPrice = baseUnitPrice(p);
    line.sellOut = priceValue(p.SellingPriceOut);
    line.sellIn = priceValue(p.SellingPriceIn);
    line.basePrice = line.unitPrice;
    line.inCents = baseInCents();

    const double fixedCharge = GetFixedCharge(itemCode, m_ctx.locationId).toDouble();
    line.fixedCharge = fixedCharge;
    line.fixedPrice = fixedCharge != 0;
    // A fixed charge replaces the amount but not the unit price: a charge of 50 for 3 units gives
    // 150.00 whatever unitPrice says. The mark-up and Rate B cases multiply the unrounded value,
    // not the ten-decimal unit price.
    if (fixedCharge != 0) line.amount = centavos(fixedCharge * q);
    else if (roomMarkUpApplies()) line.amount = centavos(markedUp(p) * q);
    else if (!m_ctx.markUpGroup && rateBApplies()) line.amount = centavos(p.RateB * q);
    else line.amount = centavos(line.unitPrice * q);
    if (inpatientPriceForVisit()) {
        line.amount = centavos(p.SellingPriceIn * q);
        line.unitPrice = line.sellIn;
        line.inCents = false;
    }

    const QString& admission = m_ctx.admissionNumber;
    // The HMO and VA lookups are given the unit price reached so far, so when both apply the VA
    // lookup receives the HMO price and its own result stands.
    if (m_ctx.invSwitch104 && GetHMOClass(admission) == QLatin1String("HMO")) {
        const double hmo = GetHMOPrice(itemCode, admission, QStringLiteral("20"), line.unitPrice);
        line.amount = centavos(hmo * q);
        line.unitPrice = priceValue(hmo);
        line.inCents = false;
    }
    if (m_ctx.invSwitch103 && IsVAAccount(admission)) {
        const double va = GetVAPrice(admission, itemCode, QStringLiteral("20"), line.unitPrice);
        line.amount = centavos(va * q);
        line.unitPrice = priceValue(va);
        line.inCents = false;
    }
    if (IsMDRPItem(itemCode) == 1) {
        line.mdrp = true;
        line.inCents = false;
        line.unitPrice = priceValue(GetMDRPDrugPrice(itemCode));
        line.amount = centavos(line.unitPrice * q);
    }
    return line;
}

Currency LinePricing::quantityAmount(const QString& itemCode, double unitPrice, double q) const {
    const QString item = itemCode.trimmed();
    Currency amount = centavos(unitPrice * q);
    const double fixedCharge = GetFixedCharge(item, m_ctx.locationId).toDouble();
    if (fixedCharge != 0) amount = centavos(fixedCharge * q);
    const QString& admission = m_ctx.admissionNumber;
    if (m_ctx.invSwitch104 && GetHMOClass(admission) == QLatin1String("HMO"))
        amount = centavos(GetHMOPrice(item, admission, QStringLiteral("20"), unitPrice) * q);
    if (m_ctx.invSwitch103 && IsVAAccount(admission))
        amount = centavos(GetVAPrice(admission, item, QStringLiteral("20"), unitPrice) * q);
    // Goes back to the unit price handed in, dropping a fixed-charge, HMO or VA amount set above:
    // 12.50 for 4 units gives 50.00.
    if (IsMDRPItem(item) == 1) amount = centavos(unitPrice * q);
    return amount;
}

}  // namespace tablora
