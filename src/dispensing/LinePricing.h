#pragma once
#include "platform/Currency.h"
#include "suite/DrugService.h"

#include <QString>

namespace tablora {

// The stock-and-price values of one drug at the dispensing location.
struct DrugPrices {
    double SellingPriceIn = 0, SellingPriceOut = 0, AverageCost = 0, RateA = 0, RateB = 0, MarkupIn = 0, MarkupOut = 0;
    // The values of the drug the component found last.
    static DrugPrices of(const DrugService::DrugObject& drug);
};

// Whose prices a line takes: an admission's (room mark-up, in-patient
// selling price) or an out-patient visit's (out-patient selling price unless
// the site or the visit's account says otherwise).
enum class PriceRules { Inpatient, Outpatient };

// The site and patient a line is priced for.
struct PricingContext {
    PriceRules rules = PriceRules::Inpatient;
    bool socializePricing = false;
    bool markUpGroup = false;
    bool invSwitch103 = false;  // VA prices
    bool invSwitch104 = false;  // HMO prices
    QString clientCode;
    double roomMarkUp = 0;      // percent; 0 when the room has none
    QString admissionNumber;    // trimmed; the visit number of an out-patient
    QString locationId;         // where the line is stocked: its fixed charge is that row's
    bool outPriceAccount = false;  // the visit's account is charged out-patient prices
    // The run's site settings for that patient, room mark-up and location.
    static PricingContext fromSite(const QString& admissionNumber, double roomMarkUp, const QString& locationId);
    // The same for an out-patient visit (no room mark-up).
    static PricingContext forVisit(const QString& visitNumber, bool outPriceAccount, const QString& locationId);
};

// The prices of one drug line.
struct LinePrice {
    double unitPrice = 0;
    double sellOut = 0;
    double sellIn = 0;
    double basePrice = 0;    // the unit price before the HMO, VA and MDRP overrides
    double fixedCharge = 0;
    Currency amount;
    bool fixedPrice = false;
    bool mdrp = false;
    bool inCents = false;  // the unit price is shown with two decimals (the mark-up group's)
};

// The price rule of a request line: a base unit price chosen by the site (and,
// for an out-patient, the visit's account), an amount from it or from the fixed
// charge, then the HMO, VA and MDRP overrides, the later one winning. Item codes
// stay text (leading zeros kept).
class LinePricing {
public:
    explicit LinePricing(PricingContext context) : m_ctx(std::move(context)) {}

    // Unit price before any override.
    double baseUnitPrice(const DrugPrices& prices) const;
    // That price is the mark-up group's, shown with two decimals.
    bool baseInCents() const;
    // The whole rule for quantity q.
    LinePrice price(const QString& itemCode, const DrugPrices& prices, double q) const;
    // The amount after a committed quantity: from the line's current unit price,
    // then the fixed charge, HMO, VA and MDRP steps.
    Currency quantityAmount(const QString& itemCode, double unitPrice, double q) const;

    const PricingContext& context() const { return m_ctx; }

private:
    bool roomMarkUpApplies() const;
    bool rateBApplies() const;
    double markedUp(const DrugPrices& prices) const;
    double groupPrice(const DrugPrices& prices) const;
    double visitUnitPrice(const DrugPrices& prices) const;
    // At site FEMU an HMO or emergency-room visit pays the in-patient price.
    bool inpatientPriceForVisit() const;
    PricingContext m_ctx;
};

}  // namespace tablora
