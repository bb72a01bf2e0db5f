#pragma once
#include "platform/Currency.h"

#include <QString>

namespace tablora {

// The stock-and-price values of one item at the dispensing location.
struct ItemPrices {
    double SellingPriceIn = 0, SellingPriceOut = 0, AverageCost = 0, RateA = 0, RateB = 0, MarkupIn = 0;
    // The values of the drug the component found last.
    static ItemPrices ofFoundDrug();
};

// The site and patient a manual posting line is priced for.
struct ManualPriceContext {
    bool outPatient = false;
    bool socializePricing = false;
    bool markUpGroup = false;
    bool opdPrice = false;
    bool varnelo = false;
    bool invSwitch103 = false;  // VA prices
    bool invSwitch104 = false;  // HMO prices
    bool invSwitch106 = false;  // per-item VAT exemption
    QString clientCode;
    double roomMarkUp = 0;      // percent; 0 when the room has none (in-patients)
    QString patientKey;         // the admission or visit number, trimmed
    QString accountNumber;      // the visit's charge account (out-patients)
    QString locationId;         // where the line is stocked: its fixed charge is that row's
    // The run's site settings for one patient.
    static ManualPriceContext fromSite(bool outPatient, const QString& patientKey, double roomMarkUp,
                                       const QString& accountNumber, const QString& locationId);
};

// The prices of one line.
struct ManualPrice {
    double unitPrice = 0;
    double actualPrice = 0;  // the price before any manual change
    double fixedCharge = 0;
    Currency amount;
    bool mdrp = false;
    // The unit price is shown with two decimals: a room mark-up, mark-up group,
    // HMO or VA price; the others show plain.
    bool inCents = false;
};

// The price rules of the manual posting windows: a base unit price chosen by
// the site rules of the window, then the fixed charge, HMO, VA and MDRP
// overrides, the later winning. Item codes stay text (leading zeros kept).
class ManualPricing {
public:
    explicit ManualPricing(ManualPriceContext context) : m_ctx(std::move(context)) {}

    // Unit and actual price before any override.
    void basePrice(const QString& itemCode, const ItemPrices& prices, double& unitPrice, double& actualPrice) const;
    // The whole rule for an item entered with quantity q.
    ManualPrice price(const QString& itemCode, const ItemPrices& prices, double q) const;
    // A line's amount for a committed quantity, from its unit price and fixed
    // charge; the HMO, VA and MDRP prices replace its unit price. inCents: how
    // the unit price is shown now, kept unless a price replaces it.
    ManualPrice quantityAmount(const QString& itemCode, double unitPrice, double fixedCharge, double q,
                               bool inCents = false) const;

    const ManualPriceContext& context() const { return m_ctx; }

private:
    void overrides(const QString& itemCode, double q, ManualPrice& line) const;
    // The plan price of a Varnelo-plan patient; -1 for anyone else.
    double varneloPrice(const QString& itemCode) const;
    // The base price came from a rule that writes it with two decimals.
    bool baseInCents() const;
    double inpatientBase(const QString& itemCode, const ItemPrices& p) const;
    double outpatientBase(const QString& itemCode, const ItemPrices& p) const;
    ManualPriceContext m_ctx;
};

// The charge account is charged out-patient prices.
bool isForOutPrice(const QString& accountNumber);

}  // namespace tablora
