#include "dispensing/LinePricing.h"
#include "app/AccountChecks.h"
#include "app/ItemLookups.h"
#include "app/PriceLookups.h"
#include "app/mdlMain.h"
#include "platform/Numbers.h"

#include <cmath>

namespace tablora {

QString plainNumber(double value) {
    // Ten decimals hide the binary noise of a mark-up (11.615000000000002).
    QString text = QString::number(value, 'f', 10);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.'))) text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString twoDecimalText(double value) { return formatNumber(value, QStringLiteral("######0.00")); }

QString bareDecimalText(double value) { return formatNumber(value, QStringLiteral("######.00")); }

DrugPrices DrugPrices::of(const DrugService::DrugObject& drug) {
    DrugPrices p;
    p.SellingPriceIn = drug.Invent.SellingPriceIn;
    p.SellingPriceOut = drug.Invent.SellingPriceOut;
    p.AverageCost = drug.Invent.AverageCost;
    p.RateA = drug.Invent.RateA;
    p.RateB = drug.Invent.RateB;
    p.MarkupIn = drug.Invent.MarkupIn;
    return p;
}

PricingContext PricingContext::fromSite(const QString& admissionNumber, double roomMarkUp) {
    PricingContext c;
    c.socializePricing = gSocializePricing;
    c.markUpGroup = gMarkUpGroup;
    c.invSwitch103 = gInvSwitch103;
    c.invSwitch104 = gInvSwitch104;
    c.clientCode = gClientCode;
    c.roomMarkUp = roomMarkUp;
    c.admissionNumber = admissionNumber.trimmed();
    return c;
}

bool LinePricing::roomMarkUpApplies() const { return m_ctx.socializePricing && m_ctx.roomMarkUp != 0; }

bool LinePricing::rateBApplies() const {
    return m_ctx.clientCode == QLatin1String("TRUV") && !IsCompanyBlank(m_ctx.admissionNumber);
}

double LinePricing::markedUp(const DrugPrices& p) const {
    const double base = m_ctx.clientCode == QLatin1String("ZOB") ? p.AverageCost : p.SellingPriceIn;
    return base * m_ctx.roomMarkUp / 100 + base;
}

QString LinePricing::baseUnitPrice(const DrugPrices& p) const {
    if (roomMarkUpApplies()) return plainNumber(markedUp(p));
    if (m_ctx.markUpGroup) {
        const double markup = leadingNumber(plainNumber(p.MarkupIn));
        return twoDecimalText(p.RateA * markup / 100 + p.RateA);
    }
    if (rateBApplies()) return plainNumber(p.RateB);
    return plainNumber(p.SellingPriceIn);
}

LinePrice LinePricing::price(const QString& itemCode, const DrugPrices& p, double q) const {
    LinePrice line;
    line.unitPrice = baseUnitPrice(p);
    line.sellOut = plainNumber(p.SellingPriceOut);
    line.basePrice = line.unitPrice;

    const double fixedCharge = GetFixedCharge(itemCode).toDouble();
    line.fixedCharge = plainNumber(fixedCharge);
    line.fixedPrice = fixedCharge != 0;
    if (fixedCharge != 0) line.amount = twoDecimalText(fixedCharge * q);
    else if (roomMarkUpApplies()) line.amount = twoDecimalText(markedUp(p) * q);
    else if (m_ctx.markUpGroup) line.amount = twoDecimalText(leadingNumber(line.unitPrice) * q);
    else if (rateBApplies()) line.amount = twoDecimalText(p.RateB * q);
    else line.amount = twoDecimalText(leadingNumber(line.unitPrice) * q);

    const QString& admission = m_ctx.admissionNumber;
    if (m_ctx.invSwitch104 && GetHMOClass(admission) == QLatin1String("HMO")) {
        const double hmo = GetHMOPrice(itemCode, admission, QStringLiteral("20"), leadingNumber(line.unitPrice));
        line.amount = twoDecimalText(hmo * q);
        line.unitPrice = plainNumber(hmo);
    }
    if (m_ctx.invSwitch103 && IsVAAccount(admission)) {
        const double va = GetVAPrice(admission, itemCode, QStringLiteral("20"), leadingNumber(line.unitPrice));
        line.amount = twoDecimalText(va * q);
        line.unitPrice = plainNumber(va);
    }
    if (IsMDRPItem(itemCode) == 1) {
        line.mdrp = true;
        line.unitPrice = plainNumber(GetMDRPDrugPrice(itemCode));
        line.amount = twoDecimalText(leadingNumber(line.unitPrice) * q);
    }
    return line;
}

QString LinePricing::quantityAmount(const QString& itemCode, const QString& unitPriceText, double q) const {
    const QString item = itemCode.trimmed();
    const double unitPrice = leadingNumber(unitPriceText);
    QString amount = bareDecimalText(unitPrice * q);
    const double fixedCharge = GetFixedCharge(item).toDouble();
    if (fixedCharge != 0) amount = twoDecimalText(fixedCharge * q);
    const QString& admission = m_ctx.admissionNumber;
    if (m_ctx.invSwitch104 && GetHMOClass(admission) == QLatin1String("HMO"))
        amount = twoDecimalText(GetHMOPrice(item, admission, QStringLiteral("20"), unitPrice) * q);
    if (m_ctx.invSwitch103 && IsVAAccount(admission))
        amount = twoDecimalText(GetVAPrice(admission, item, QStringLiteral("20"), unitPrice) * q);
    if (IsMDRPItem(item) == 1) amount = bareDecimalText(unitPrice * q);
    return amount;
}

}  // namespace tablora
