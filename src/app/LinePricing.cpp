#include "app/LinePricing.h"
#include "app/AccountChecks.h"
#include "app/ItemLookups.h"
#include "app/PatientChecks.h"
#include "app/PriceLookups.h"
#include "app/mdlMain.h"
#include "platform/Numbers.h"
#include "suite/PatientService.h"

namespace tablora {

namespace {
// The HMO, VA and Varnelo prices are those of the main pharmacy.
const QString kPriceLocation = QStringLiteral("20");

// Money of a line: rounded half away from zero to the centavo.
Currency centavos(double value) { return Currency::fromDouble(roundHalfAway(value, 2)); }
Currency centavos(double price, double quantity) {
    return Currency::fromDouble(roundProductHalfAway(price, quantity, 2));
}
double cents(double value) { return roundHalfAway(value, 2); }
// Prices keep ten decimals, as the grid always showed them.
double priceValue(double value) { return plainNumber(value).toDouble(); }

PricingContext siteContext(PricedEntry entry, PriceRules rules, const QString& patientKey, const QString& locationId) {
    PricingContext c;
    static_cast<SitePriceSettings&>(c) = SitePriceSettings::current();
    c.entry = entry;
    c.rules = rules;
    c.patientKey = patientKey.trimmed();
    c.locationId = locationId;
    return c;
}
}  // namespace

SitePriceSettings SitePriceSettings::current() {
    return {gClientCode,   gSocializePricing, gMarkUpGroup,  gOPDPrice,    gVarneloEnabled,
            gInvSwitch103, gInvSwitch104,     gInvSwitch106, gEmpOutPrice, gEmployeeRate};
}

double withMarkUp(double base, double percent) { return base + base * percent / 100; }

ItemPrices ItemPrices::of(const DrugService::DrugObject& drug) {
    ItemPrices p;
    p.SellingPriceIn = drug.Invent.SellingPriceIn;
    p.SellingPriceOut = drug.Invent.SellingPriceOut;
    p.AverageCost = drug.Invent.AverageCost;
    p.RateA = drug.Invent.RateA;
    p.RateB = drug.Invent.RateB;
    p.MarkupIn = drug.Invent.MarkupIn;
    p.MarkupOut = drug.Invent.MarkupOut;
    return p;
}

const PriceDifferences& PriceDifferences::of(PricedEntry entry) {
    static const PriceDifferences wardRequest = [] {
        PriceDifferences d;
        d.tenDecimalPrices = true;
        d.femuOverFixedCharge = true;
        d.quantityKeepsUnitPrice = true;
        return d;
    }();
    static const PriceDifferences manualPosting = [] {
        PriceDifferences d;
        d.roomMarkUpInCents = true;
        d.outPriceFirst = true;
        d.varneloPlan = true;
        d.classedAccountAtRaqu = true;
        return d;
    }();
    return entry == PricedEntry::WardRequest ? wardRequest : manualPosting;
}

PricingContext PricingContext::forAdmission(PricedEntry entry, const QString& admissionNumber, double roomMarkUp,
                                            const QString& locationId) {
    PricingContext c = siteContext(entry, PriceRules::Inpatient, admissionNumber, locationId);
    c.roomMarkUp = roomMarkUp;
    return c;
}

PricingContext PricingContext::forVisit(PricedEntry entry, const QString& visitNumber, bool outPriceAccount,
                                        const QString& locationId) {
    PricingContext c = siteContext(entry, PriceRules::Outpatient, visitNumber, locationId);
    c.outPriceAccount = outPriceAccount;
    return c;
}

PricingContext PricingContext::forTakeHome(const QString& patientId, double roomMarkUp, const QString& locationId) {
    PricingContext c = forAdmission(PricedEntry::WardRequest, patientId, roomMarkUp, locationId);
    c.visitAtInpatientPrices = !isInPatientId(patientId);
    return c;
}

Currency UnitCharge::of(double quantity) const {
    if (withoutVat) return centavos(unitPrice * quantity / kVatFactor);
    return fixedCharge != 0 ? centavos(fixedCharge, quantity) : centavos(unitPrice, quantity);
}

double LinePricing::kept(double price) const { return m_diff.tenDecimalPrices ? priceValue(price) : price; }

bool LinePricing::outPrices() const {
    return m_ctx.rules == PriceRules::Outpatient && (m_ctx.opdPrice || m_ctx.outPriceAccount);
}

bool LinePricing::roomMarkUpApplies() const {
    return m_ctx.rules == PriceRules::Inpatient && m_ctx.socializePricing && m_ctx.roomMarkUp != 0;
}

bool LinePricing::rateBApplies() const {
    return m_ctx.clientCode == QLatin1String("TRUV") && !IsCompanyBlank(m_ctx.patientKey, m_ctx.clientCode);
}

double LinePricing::markedUp(const ItemPrices& p) const {
    const double base = m_ctx.clientCode == QLatin1String("ZOB") ? p.AverageCost : p.SellingPriceIn;
    return withMarkUp(base, m_ctx.roomMarkUp);
}

double LinePricing::groupPrice(const ItemPrices& p) const {
    const bool outMarkup = m_ctx.rules == PriceRules::Outpatient && m_ctx.outPriceAccount;
    const double markup = kept(outMarkup ? p.MarkupOut : p.MarkupIn);
    return roundHalfAway(withMarkUp(p.RateA, markup), 2);
}

double LinePricing::varneloPrice(const QString& itemCode) const {
    return m_diff.varneloPlan && m_ctx.varnelo && IsVarneloPatient(m_ctx.patientKey)
               ? GetVarneloPrice(itemCode, kPriceLocation)
               : -1;
}

bool LinePricing::classedAccountPaysInPrice() const {
    const bool lobix = m_ctx.clientCode == QLatin1String("LOBIX") && !m_ctx.outPriceAccount;
    const bool raqu = m_diff.classedAccountAtRaqu && m_ctx.clientCode == QLatin1String("RAQU");
    if (!lobix && !raqu) return false;
    const QString companyClass = GetOPDCompanyClass(m_ctx.patientKey);
    return lobix ? companyClass == QLatin1String("I") : !companyClass.isEmpty();
}

LinePricing::Base LinePricing::inpatientBase(const QString& itemCode, const ItemPrices& p) const {
    if (roomMarkUpApplies()) {
        const double price = markedUp(p);
        if (m_diff.roomMarkUpInCents) return {cents(price), cents(price)};
        return {kept(price), price};
    }
    if (m_ctx.markUpGroup) return {groupPrice(p), groupPrice(p)};
    if (rateBApplies()) return {kept(p.RateB), p.RateB};
    const double varnelo = varneloPrice(itemCode);
    if (varnelo >= 0) return {varnelo, varnelo};
    return {kept(p.SellingPriceIn), kept(p.SellingPriceIn)};
}

LinePricing::Base LinePricing::visitBase(const QString& itemCode, const ItemPrices& p) const {
    if (m_diff.outPriceFirst && outPrices()) return {p.SellingPriceOut, p.SellingPriceOut};
    if (m_ctx.markUpGroup) return {groupPrice(p), groupPrice(p)};
    if (rateBApplies()) return {kept(p.RateB), p.RateB};
    const double varnelo = varneloPrice(itemCode);
    if (varnelo >= 0) return {varnelo, varnelo};
    const double selling = kept(classedAccountPaysInPrice() ? p.SellingPriceIn : p.SellingPriceOut);
    return {selling, selling};
}

LinePricing::Base LinePricing::base(const QString& itemCode, const ItemPrices& p) const {
    return m_ctx.rules == PriceRules::Outpatient ? visitBase(itemCode, p) : inpatientBase(itemCode, p);
}

bool LinePricing::inpatientPriceForVisit() const {
    return m_ctx.rules == PriceRules::Outpatient && m_ctx.clientCode == QLatin1String("FEMU") &&
           (GetHMOClass(m_ctx.patientKey) == QLatin1String("HMO") || IsERPatient(m_ctx.patientKey));
}

bool LinePricing::withoutVat(const ItemFacts& facts) const {
    return m_ctx.chargesVisit() && m_ctx.invSwitch106 && facts.vatExempt;
}

double LinePricing::baseUnitPrice(const QString& itemCode, const ItemPrices& p) const { return base(itemCode, p).unit; }

bool LinePricing::baseInCents() const {
    if (m_ctx.rules == PriceRules::Outpatient) return !(m_diff.outPriceFirst && outPrices()) && m_ctx.markUpGroup;
    if (roomMarkUpApplies()) return m_diff.roomMarkUpInCents;
    return m_ctx.markUpGroup;
}

LinePrice LinePricing::price(const QString& itemCode, const ItemPrices& p, double q) const {
    LinePrice line;
    const Base b = base(itemCode, p);
    const ItemFacts facts = ReadItemFacts(itemCode, m_ctx.locationId);
    line.unitPrice = b.unit;
    line.basePrice = b.unit;
    line.inCents = baseInCents();
    line.sellOut = kept(p.SellingPriceOut);
    line.sellIn = kept(p.SellingPriceIn);
    line.actualPrice = m_diff.outPriceFirst && outPrices() ? p.SellingPriceOut : p.SellingPriceIn;
    line.fixedCharge = facts.fixedCharge.toDouble();
    line.fixedPrice = line.fixedCharge != 0;
    line.amount = centavos(b.perUnit, q);

    const bool inpatientPrice = inpatientPriceForVisit();
    const auto chargeInpatientPrice = [&] {
        line.unitPrice = kept(p.SellingPriceIn);
        line.inCents = false;
        line.amount = centavos(p.SellingPriceIn, q);
    };
    if (inpatientPrice && !m_diff.femuOverFixedCharge) chargeInpatientPrice();
    if (line.fixedPrice) line.amount = centavos(line.fixedCharge, q);
    if (inpatientPrice && m_diff.femuOverFixedCharge) chargeInpatientPrice();
    if (withoutVat(facts)) line.amount = UnitCharge{line.unitPrice, 0, true}.of(q);
    overrides(itemCode, facts, q, line, true);
    return line;
}

LinePrice LinePricing::quantityAmount(const QString& itemCode, double unitPrice, double fixedCharge, double q,
                                      bool inCents) const {
    LinePrice line;
    line.unitPrice = unitPrice;
    line.inCents = inCents;
    line.fixedCharge = fixedCharge;
    line.fixedPrice = fixedCharge != 0;
    const ItemFacts facts = ReadItemFacts(itemCode, m_ctx.locationId);
    line.amount = UnitCharge{unitPrice, fixedCharge, withoutVat(facts)}.of(q);
    overrides(itemCode, facts, q, line, !m_diff.quantityKeepsUnitPrice);
    return line;
}

UnitCharge LinePricing::unitCharge(const QString& itemCode, double unitPrice, double fixedCharge) const {
    return {unitPrice, fixedCharge, withoutVat(ReadItemFacts(itemCode, m_ctx.locationId))};
}

void LinePricing::overrides(const QString& itemCode, const ItemFacts& facts, double q, LinePrice& line,
                            bool replaceUnitPrice) const {
    const QString& patient = m_ctx.patientKey;
    if (m_ctx.invSwitch104 && GetHMOClass(patient) == QLatin1String("HMO"))
        specialPrice(GetHMOPrice(itemCode, patient, kPriceLocation, line.unitPrice, m_ctx.invSwitch104), q, line,
                     replaceUnitPrice);
    if (m_ctx.invSwitch103 && IsVAAccount(patient))
        specialPrice(GetVAPrice(patient, itemCode, kPriceLocation, line.unitPrice), q, line, replaceUnitPrice);
    if (facts.mdrp) {
        line.mdrp = true;
        if (replaceUnitPrice) {
            line.unitPrice = kept(facts.mdrpPrice);
            line.inCents = false;
        }
        line.amount = centavos(line.unitPrice, q);
    }
}

void LinePricing::specialPrice(double found, double q, LinePrice& line, bool replaceUnitPrice) const {
    const double unit = m_diff.tenDecimalPrices ? priceValue(found) : cents(found);
    line.amount = centavos(unit, q);
    if (!replaceUnitPrice) return;
    line.unitPrice = unit;
    line.inCents = !m_diff.tenDecimalPrices;
}

}  // namespace tablora
