#include "cash/assessment/CashPricing.h"
#include "app/LinePricing.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Numbers.h"

namespace tablora {

namespace {
LinePrices same(double value) { return {value, value, value}; }
}  // namespace

LinePrices chooseLinePrices(const PriceRuleInputs& in) {
    if (in.fixedPrice > Currency()) return same(in.fixedPrice.toDouble());
    if (in.mdrp) return same(in.mdrpPrice);
    if (in.markUp != 0 && in.socialize) return same(withMarkUp(in.costBased ? in.averageCost : in.sellIn, in.markUp));
    LinePrices p{in.sellOut, in.sellIn, in.sellOut};
    if (in.varneloEnabled) {
        if (in.varneloCustomer) p.price = in.varneloPrice;
    } else if (in.hmoEnabled) {
        if (in.hmoCustomer) p.price = in.hmoPrice;
    } else if (in.markUpGroup && !in.dialysis) {
        p = {withMarkUp(in.rateA, in.markupOut), withMarkUp(in.rateA, in.markupIn), withMarkUp(in.rateA, in.markupOut)};
    } else if (in.dialysis || in.inPatient || in.vatExemptAtInPatientPrice) {
        p.price = in.sellIn;
    }
    return p;
}

MarkUpGroup GetMarkUp(const QString& itemCode) {
    MarkUpGroup m;
    Recordset rs = db().call(QStringLiteral("Pharma_GetMarkUp"), {itemCode});
    if (rs.eof()) return m;
    m.cash = rs.value(QStringLiteral("CASH")).toDouble();
    m.employee = rs.value(QStringLiteral("Employee")).toDouble();
    m.seniorIn = rs.value(QStringLiteral("SeniorCitizenIn")).toDouble();
    m.seniorOut = rs.value(QStringLiteral("SeniorCitizenOut")).toDouble();
    m.vat = rs.value(QStringLiteral("VAT")).toDouble();
    return m;
}

QString GetHospitalPlan(const QString& patientId) {
    Recordset rs = db().call(QStringLiteral("Build_File..sp_Bui_GetVarneloPatient"), {patientId});
    return !rs.eof() && toBool(rs.value(QStringLiteral("Varnelo"))) ? QStringLiteral("VARNELO") : QString();
}

}  // namespace tablora
