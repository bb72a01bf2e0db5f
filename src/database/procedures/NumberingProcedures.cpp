#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

void registerNumberingProcedures(ProcedureRegistry& registry) {
    // Moves the user's own charge slip counter on by one.
    registry.add({QStringLiteral("UpdateChargeSlip_PerUser"),
                  {{QStringLiteral("@UserID"), ParamType::Text, 20}},
                  [](Database& db, const ProcArgs& a) {
                      db.execute(
                          QStringLiteral("UPDATE tbChargeSlipTerminal SET ChargeSlip = ISNULL(ChargeSlip, 1) + 1 "
                                         "WHERE UserID = ?"),
                          {a.text(QStringLiteral("UserID"))});
                      return Recordset();
                  }});
    // A row when the charge slip number already stands on the stock card.
    registry.add({QStringLiteral("sp_Pharma_Validate_Chargeslip"),
                  {{QStringLiteral("@ChargeSlip"), ParamType::Text, 30}},
                  [](Database& db, const ProcArgs& a) {
                      return db.open(QStringLiteral("SELECT TOP 1 IdNum FROM tbInvStockCard WHERE RefNum = ?"),
                                     {a.text(QStringLiteral("ChargeSlip")).trimmed()});
                  }});
}

}  // namespace tablora
