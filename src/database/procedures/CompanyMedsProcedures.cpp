// Medicines charged to a company account at a mark-up of its own.
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

void registerCompanyMedsProcedures(ProcedureRegistry& registry) {
    // One posted line of a company-medicine charge slip, beside its stock-card line: the suite's record.
    registry.add({QStringLiteral("sp_Pharma_Insert_CompanyMeds"),
                  {{QStringLiteral("@ChargeSlip"), ParamType::Text, 30},
                   {QStringLiteral("@HospNum"), ParamType::Text, 15},
                   {QStringLiteral("@IDNum"), ParamType::Text, 15},
                   {QStringLiteral("@ItemID"), ParamType::Text, 20},
                   {QStringLiteral("@UnitPrice"), ParamType::Text, 30},
                   {QStringLiteral("@Quantity"), ParamType::Text, 30},
                   {QStringLiteral("@Amount"), ParamType::Text, 30},
                   {QStringLiteral("@MarkUp"), ParamType::Text, 30},
                   {QStringLiteral("@ListCost"), ParamType::Text, 30}},
                  suiteOwnRecord});
}

}  // namespace tablora
