#pragma once
#include "platform/Currency.h"
#include "suite/DrugService.h"
#include "suite/ItemFacts.h"

#include <QString>

namespace tablora {

// The stock-and-price values of one item at the dispensing location.
struct ItemPrices {
    double SellingPriceIn = 0, SellingPriceOut = 0, AverageCost = 0, RateA = 0, RateB = 0, MarkupIn = 0, MarkupOut = 0;
    static ItemPrices of(const DrugService::DrugObject& drug);
};

// Whose prices a line takes: an admission's (room mark-up, in-patient
// selling price) or an out-patient visit's (out-patient selling price unless
// the site or the visit's account says otherwise).
enum class PriceRules { Inpatient, Outpatient };

// The windows that price lines by these rules; where their rules part is
// PriceDifferences.
enum class PricedEntry { WardRequest, ManualPosting };

// What one kind of entry window does its own way.
struct PriceDifferences {
    // Unit prices kept as the grid shows them (ten decimals); a room mark-up
    // and rate B are charged unrounded.
    bool tenDecimalPrices = false;
    // The room mark-up price is rounded to the centavo before it is charged.
    bool roomMarkUpInCents = false;
    // The site's out-patient price switch or an out-price account gives the
    // out-patient price before any other rule (otherwise the mark-up group and
    // rate B come first, the group on the out-patient mark-up).
    bool outPriceFirst = false;
    // A Varnelo-plan patient pays the plan's price.
    bool varneloPlan = false;
    // At RAQU an out-patient whose account has a class pays the in-patient price.
    bool classedAccountAtRaqu = false;
    // At FEMU the in-patient price of an HMO or emergency-room visit replaces
    // the fixed charge (otherwise the fixed charge wins).
    bool femuOverFixedCharge = false;
    // A committed quantity keeps the line's unit price: the HMO and VA prices
    // change the amount only, and an MDRP line is charged at its own unit price.
    bool quantityKeepsUnitPrice = false;

    static const PriceDifferences& of(PricedEntry entry);
};

// The site's settings every price rule reads.
struct SitePriceSettings {
    QString clientCode;
    bool socializePricing = false;
    bool markUpGroup = false;
    bool opdPrice = false;      // every out-patient at the out-patient price
    bool varnelo = false;       // the Varnelo plan is on
    bool invSwitch103 = false;  // VA prices
    bool invSwitch104 = false;  // HMO prices
    bool invSwitch106 = false;  // per-item VAT exemption
    bool empOutPrice = false;   // employees pay the out-patient selling price
    double employeeRate = 0;    // percent

    // As the run holds them.
    static SitePriceSettings current();
};

// A price with a mark-up in percent put on it, unrounded.
double withMarkUp(double base, double percent);

// Everything the price rules read: the site's settings and the patient.
struct PricingContext : SitePriceSettings {
    PricedEntry entry = PricedEntry::WardRequest;
    PriceRules rules = PriceRules::Inpatient;
    double roomMarkUp = 0;         // percent; 0 when the room has none
    QString patientKey;            // the admission or visit number, trimmed
    bool outPriceAccount = false;  // the visit's account is charged out-patient prices
    QString locationId;            // where the line is stocked: its fixed charge is that row's
    // An out-patient's visit charged at in-patient prices (the take-home's out-patient).
    bool visitAtInpatientPrices = false;

    // The line charges an out-patient's visit: a VAT-exempt item is charged without the VAT
    // at a site whose prices carry it (switch 106), whichever window charges the visit.
    bool chargesVisit() const { return rules == PriceRules::Outpatient || visitAtInpatientPrices; }

    // The run's site settings for an admission in a room with that mark-up.
    static PricingContext forAdmission(PricedEntry entry, const QString& admissionNumber, double roomMarkUp,
                                       const QString& locationId);
    // The same for an out-patient visit.
    static PricingContext forVisit(PricedEntry entry, const QString& visitNumber, bool outPriceAccount,
                                   const QString& locationId);
    // The take-home's: in-patient prices for an admission or an out-patient's visit alike.
    static PricingContext forTakeHome(const QString& patientId, double roomMarkUp, const QString& locationId);
};

// What quantities of one item charge at a unit price, or at the item's fixed
// charge where it has one, before the HMO, VA and MDRP prices.
struct UnitCharge {
    double unitPrice = 0;
    double fixedCharge = 0;
    // A visit's VAT-exempt item at a VAT site: the unit price less the VAT,
    // whatever the fixed charge.
    bool withoutVat = false;

    // To the centavo.
    Currency of(double quantity) const;
};

// The prices of one line.
struct LinePrice {
    double unitPrice = 0;
    double actualPrice = 0;  // the selling price a manual price change starts from
    double sellOut = 0;
    double sellIn = 0;
    double basePrice = 0;  // the unit price before the HMO, VA and MDRP overrides
    double fixedCharge = 0;
    Currency amount;
    bool fixedPrice = false;
    bool mdrp = false;
    // The unit price is shown with two decimals: a mark-up group price, and in
    // a manual posting a room mark-up, HMO or VA price; the others show plain.
    bool inCents = false;
};

// The price rule of an entry line: a base unit price chosen by the site (and,
// for an out-patient, the visit's account), an amount from it or from the fixed
// charge, then the HMO, VA and MDRP overrides, the later one winning. Item codes
// stay text (leading zeros kept).
class LinePricing {
public:
    explicit LinePricing(PricingContext context)
        : m_ctx(std::move(context)), m_diff(PriceDifferences::of(m_ctx.entry)) {}

    // Unit price before any override.
    double baseUnitPrice(const QString& itemCode, const ItemPrices& prices) const;
    // That price is shown with two decimals.
    bool baseInCents() const;
    // The whole rule for an item entered with quantity q.
    LinePrice price(const QString& itemCode, const ItemPrices& prices, double q) const;
    // A line's amount for a committed quantity, from its unit price and fixed
    // charge, then the overrides. inCents: how the unit price is shown now,
    // kept unless a price replaces it.
    LinePrice quantityAmount(const QString& itemCode, double unitPrice, double fixedCharge, double q,
                             bool inCents = false) const;
    // What the item's quantities charge at a unit price and fixed charge.
    UnitCharge unitCharge(const QString& itemCode, double unitPrice, double fixedCharge) const;

    const PricingContext& context() const { return m_ctx; }

private:
    // A base price: what the grid shows and what the amount is figured from.
    struct Base {
        double unit = 0;
        double perUnit = 0;
    };
    Base base(const QString& itemCode, const ItemPrices& p) const;
    Base inpatientBase(const QString& itemCode, const ItemPrices& p) const;
    Base visitBase(const QString& itemCode, const ItemPrices& p) const;
    double kept(double price) const;
    bool outPrices() const;
    bool roomMarkUpApplies() const;
    bool rateBApplies() const;
    double markedUp(const ItemPrices& p) const;
    double groupPrice(const ItemPrices& p) const;
    // The plan price of a Varnelo-plan patient; -1 for anyone else.
    double varneloPrice(const QString& itemCode) const;
    bool classedAccountPaysInPrice() const;
    // At site FEMU an HMO or emergency-room visit pays the in-patient price.
    bool inpatientPriceForVisit() const;
    bool withoutVat(const ItemFacts& facts) const;
    void overrides(const QString& itemCode, const ItemFacts& facts, double q, LinePrice& line,
                   bool replaceUnitPrice) const;
    void specialPrice(double found, double q, LinePrice& line, bool replaceUnitPrice) const;

    PricingContext m_ctx;
    PriceDifferences m_diff;
};

}  // namespace tablora
