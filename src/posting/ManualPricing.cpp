/*
 * Prices one item line from the item's stored prices, the site's switches and the patient's
 * standing. A base price is chosen first, by rules in which the first match wins. The amount is
 * then worked out in steps that replace one another, so the last rule that applies decides it. A
 * change of quantity starts from a unit price already chosen and passes through the same closing
 * overrides.
 */
#include "posting/ManualPricing.h"
#include "app/AccountChecks.h"
#include "app/ItemLookups.h"
#include "app/PatientChecks.h"
#include "app/PriceLookups.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Numbers.h"
#include "suite/DrugService.h"

namespace tablora {

namespace {
const QString kPriceLocation = QStringLiteral("20");
// Amounts are rounded once, after the multiplication: 1.25 x 0.5 = 0.625 becomes 0.63.
Currency centavos(double value) { return Currency::fromDouble(roundHalfAway(value, 2)); }
double cents(double value) { return roundHalfAway(value, 2); }
}  // namespace

// Reads the shared gDrug, so the drug must have been found before this; the prices are copied out
// for the pricing rules.
ItemPrices ItemPrices::ofFoundDrug() {
    const auto& invent = gDrug->Drug.Invent;
    ItemPrices p;
    p.SellingPriceIn = invent.SellingPriceIn;
    p.SellingPriceOut = invent.SellingPriceOut;
    p.AverageCost = invent.AverageCost;
    p.RateA = invent.RateA;
    p.RateB = invent.RateB;
    p.MarkupIn = invent.MarkupIn;
    return p;
}

// Gathers the global switches once, so that the rules read them from the context. The patient key
// and account number are trimmed here; the location is kept as given.
ManualPriceContext ManualPriceContext::fromSite(bool outPatient, const QString& patientKey, double roomMarkUp,
                                                const QString& accountNumber, const QString& locationId) {
    ManualPriceContext c;
    c.outPatient = outPatient;
    c.socializePricing = gSocializePricing;
    c.markUpGroup = gMarkUpGroup;
    c.opdPrice = gOPDPrice;
    c.varnelo = gVarneloEnabled;
    c.invSwitch103 = gInvSwitch103;
    c.invSwitch104 = gInvSwitch104;
    c.invSwitch106 = gInvSwitch106;
    c.clientCode = gClientCode;
    c.roomMarkUp = roomMarkUp;
    c.patientKey = patientKey.trimmed();
    c.accountNumber = accountNumber.trimmed();
    c.locationId = locationId;
    return c;
}

// -1 means that this rule does not apply. Callers test for >= 0, so a listed price of zero is
// still taken.
double ManualPricing::varneloPrice(const QString& itemCode) const {
    // A Varnelo-plan patient has a price list of its own; others go on to the next rule.
    return m_ctx.varnelo && IsVarneloPatient(m_ctx.patientKey) ? GetVarneloPrice(itemCode, kPriceLocation) : -1;
}

// The room's mark-up comes before the group's, and a mark-up of zero counts as none. With a base
// of 33.33 and a room mark-up of 15, 38.3295 becomes 38.33.
double ManualPricing::inpatientBase(const QString& itemCode, const ItemPrices& p) const {
    if (m_ctx.socializePricing && m_ctx.roomMarkUp != 0) {
        const double base = m_ctx.clientCode == QLatin1String("ZOB") ? p.AverageCost : p.SellingPriceIn;
        return cents(base + base * m_ctx.roomMarkUp / 100);
    }
    if (m_ctx.markUpGroup) return cents(p.RateA + p.RateA * p.MarkupIn / 100);
    if (m_ctx.clientCode == QLatin1String("TRUV") && !IsCompanyBlank(m_ctx.patientKey)) return p.RateB;
    const double varnelo = varneloPrice(itemCode);
    return varnelo >= 0 ? varnelo : p.SellingPriceIn;
}

// The selling-out price settles it before any mark-up or plan is looked at, and is also what
// remains when no rule applies. The room's mark-up plays no part here.
double ManualPricing::outpatientBase(const QString& itemCode, const ItemPrices& p) const {
    if (m_ctx.opdPrice || isForOutPrice(m_ctx.accountNumber)) return p.SellingPriceOut;
    if (m_ctx.markUpGroup) return cents(p.RateA + p.RateA * p.MarkupIn / 100);
    if (m_ctx.clientCode == QLatin1String("TRUV") && !IsCompanyBlank(m_ctx.patientKey)) return p.RateB;
    const double varnelo = varneloPrice(itemCode);
    if (varnelo >= 0) return varnelo;
    // The company class is looked up just for the two clients whose rules read it; for others it
    // stays empty.
    const QString companyClass =
        m_ctx.clientCode == QLatin1String("LOBIX") || m_ctx.clientCode == QLatin1String("RAQU")
            ? GetOPDCompanyClass(m_ctx.patientKey)
            : QString();
    if (m_ctx.clientCode == QLatin1String("LOBIX") && companyClass == QLatin1String("I")) return p.SellingPriceIn;
    if (m_ctx.clientCode == QLatin1String("RAQU") && !companyClass.isEmpty()) return p.SellingPriceIn;
    return p.SellingPriceOut;
}

// The actual price is the plain selling price, in or out, without mark-ups or plan prices; the
// unit price is what the rules make of it.
void ManualPricing::basePrice(const QString& itemCode, const ItemPrices& p, double& unitPrice,
                              double& actualPrice) const {
    const bool outPrice = m_ctx.outPatient && (m_ctx.opdPrice || isForOutPrice(m_ctx.accountNumber));
    actualPrice = outPrice ? p.SellingPriceOut : p.SellingPriceIn;
    unitPrice = m_ctx.outPatient ? outpatientBase(itemCode, p) : inpatientBase(itemCode, p);
}

// Repeats the conditions under which the two base methods round through cents(), so a change to
// their order or mark-up branches must be made here too.
bool ManualPricing::baseInCents() const {
    if (m_ctx.outPatient) return !m_ctx.opdPrice && !isForOutPrice(m_ctx.accountNumber) && m_ctx.markUpGroup;
    return (m_ctx.socializePricing && m_ctx.roomMarkUp != 0) || m_ctx.markUpGroup;
}

// With a unit price of 112, a quantity of 2 and a fixed charge of 50, the amount is first 224,
// then 100; for a VAT-exempt outpatient item under invSwitch106 it ends as 224 / 1.12 = 200, taken
// from the unit price again.
ManualPrice ManualPricing::price(const QString& itemCode, const ItemPrices& p, double q) const {
    ManualPrice line;
    basePrice(itemCode, p, line.unitPrice, line.actualPrice);
    line.inCents = baseInCents();
    line.fixedCharge = GetFixedCharge(itemCode, m_ctx.locationId).toDouble();
    line.amount = centavos(line.unitPrice * q);
    // This replaces the unit price but leaves actualPrice as basePrice set it. It must come before
    // the fixed charge, which still replaces the amount.
    if (m_ctx.outPatient && m_ctx.clientCode == QLatin1String("FEMU") &&
        (GetHMOClass(m_ctx.patientKey) == QLatin1String("HMO") || IsERPatient(m_ctx.patientKey))) {
        line.unitPrice = p.SellingPriceIn;
        line.inCents = false;
        line.amount = centavos(q * p.SellingPriceIn);
    }
    if (line.fixedCharge != 0) line.amount = centavos(line.fixedCharge * q);
    if (m_ctx.outPatient && m_ctx.invSwitch106 && IsVATExempt(itemCode))
        line.amount = centavos(line.unitPrice * q / 1.12);
    overrides(itemCode, q, line);
    return line;
}

// The caller's unit price and its inCents mark are taken as they stand: no base price is looked
// up, and actualPrice is not set here.
ManualPrice ManualPricing::quantityAmount(const QString& itemCode, double unitPrice, double fixedCharge, double q,
                                          bool inCents) const {
    ManualPrice line;
    line.unitPrice = unitPrice;
    line.inCents = inCents;
    line.fixedCharge = fixedCharge;
    line.amount = centavos(unitPrice * q);
    if (fixedCharge != 0) line.amount = centavos(fixedCharge * q);
    if (m_ctx.outPatient && m_ctx.invSwitch106 && IsVATExempt(itemCode))
        line.amount = centavos(unitPrice * q / 1.12);
    overrides(itemCode, q, line);
    return line;
}

// The order is the precedence: the VA price is asked with the unit price the HMO rule may have
// left, and an MDRP price replaces both. Each rule recomputes the amount from its own unit price,
// so a fixed charge or VAT division made earlier no longer counts in it.
void ManualPricing::overrides(const QString& itemCode, double q, ManualPrice& line) const {
    const QString& patient = m_ctx.patientKey;
    if (m_ctx.invSwitch104 && GetHMOClass(patient) == QLatin1String("HMO")) {
        line.unitPrice = cents(GetHMOPrice(itemCode, patient, kPriceLocation, line.unitPrice));
        line.inCents = true;
        line.amount = centavos(line.unitPrice * q);
    }
    if (m_ctx.invSwitch103 && IsVAAccount(patient)) {
        line.unitPrice = cents(GetVAPrice(patient, itemCode, kPriceLocation, line.unitPrice));
        line.inCents = true;
        line.amount = centavos(line.unitPrice * q);
    }
    if (IsMDRPItem(itemCode) == 1) {
        line.mdrp = true;
        // Unlike the two prices above, this one is not rounded to cents, so inCents is cleared
        // even if an earlier rule set it.
        line.unitPrice = GetMDRPDrugPrice(itemCode);
        line.inCents = false;
        line.amount = centavos(line.unitPrice * q);
    }
}

// A blank account number is answered without a query. An account with no row, or with a null
// OutPrice, counts as no.
bool isForOutPrice(const QString& accountNumber) {
    if (accountNumber.trimmed().isEmpty()) return false;
    Recordset rs = db().open(QStringLiteral("SELECT ISNULL(OutPrice, 0) AS OutPrice FROM BUILD_FILE..tbCoCompany "
                                            "WHERE AccountNum = ?"),
                             {accountNumber});
    return !rs.eof() && toBool(rs.value(QStringLiteral("OutPrice")));
}

}  // namespace tablora
