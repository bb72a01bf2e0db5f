#include "suite/ItemFacts.h"
#include "database/Recordset.h"
#include "platform/Numbers.h"

namespace tablora {

namespace {
// The columns are never null (ISNULL): each reads as the old runtime converts a field.
double numberOf(const QVariant& value) { return numericValue(value.toString()); }
}  // namespace

QString itemFactsColumns() {
    return QStringLiteral(
        "m.BrandName, g.GenericName AS Generic, ISNULL(u.UnitOfMeasure, 0) AS UnitOfMeasure, "
        "ISNULL(m.isMDRP, 0) AS isMDRP, ISNULL(m.MDRPDrugPrice, 0) AS MDRPDrugPrice, "
        "ISNULL(m.isSeniorDiscounted, 0) AS isSeniorDiscounted, ISNULL(m.isVATExempt, 0) AS isVATExempt, "
        "ISNULL(i.FixedPrice, 0) AS FixedPrice, ISNULL(i.FixedCharge, 0) AS FixedCharge, "
        "ISNULL(m.FixedEmp, 0) AS FixedEmp, ISNULL(m.ListCost, 0) AS ListCost, ISNULL(m.PNF, 0) AS PNF, "
        "sp.SupplierName");
}

QString itemFactsJoins() {
    return QStringLiteral(
        " LEFT JOIN tbForGeneric g ON g.GenericID = m.GenericID "
        "LEFT JOIN tbInvUnitOfMeasure u ON u.UnitOfMeasureID = m.UnitOfMeasureID "
        "LEFT JOIN tbInvSupplier sp ON sp.SupplierID = m.SupplierID ");
}

ItemFacts itemFactsOf(const Recordset& row) {
    ItemFacts facts;
    if (row.eof()) return facts;
    facts.found = true;
    facts.brandName = row.text(QStringLiteral("BrandName"));
    facts.genericName = row.text(QStringLiteral("Generic"));
    facts.unitOfMeasure = row.text(QStringLiteral("UnitOfMeasure"));
    facts.mdrp = toBool(row.value(QStringLiteral("isMDRP")));
    facts.mdrpPrice = numberOf(row.value(QStringLiteral("MDRPDrugPrice")));
    facts.seniorDiscounted = toBool(row.value(QStringLiteral("isSeniorDiscounted")));
    facts.vatExempt = numberOf(row.value(QStringLiteral("isVATExempt"))) != 0;
    facts.fixedPrice = Currency::fromVariant(row.value(QStringLiteral("FixedPrice")));
    facts.fixedCharge = Currency::fromVariant(row.value(QStringLiteral("FixedCharge")));
    facts.fixedEmployeePrice = Currency::fromVariant(row.value(QStringLiteral("FixedEmp")));
    facts.listCost = row.value(QStringLiteral("ListCost")).toDouble();
    facts.pnf = toBool(row.value(QStringLiteral("PNF")));
    facts.supplierName = row.text(QStringLiteral("SupplierName"));
    return facts;
}

}  // namespace tablora
