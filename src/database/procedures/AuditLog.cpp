/*
 * Appends user actions to the inventory log through one registered procedure that writes a row and
 * returns nothing to read.
 */
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

void registerAuditProcedures(ProcedureRegistry& registry) {
    // One audit-log line; the server stamps it.
    registry.add({QStringLiteral("sp_Inv_SaveUserLog"),
                  {{QStringLiteral("@UserID"), ParamType::Text, 20},
                   {QStringLiteral("@Module"), ParamType::Text, 50},
                   {QStringLiteral("@Remarks"), ParamType::Text, 500}},
                  [](Database& db, const ProcArgs& a) {
                      // Remarks is stored in the LogText column. The texts are bound as values, so
                      // quotes in a remark need no escaping.
                      db.execute(QStringLiteral("INSERT INTO tbInvUserLog (UserID, Module, LogText, LogDate) "
                                                "VALUES (?, ?, ?, getdate())"),
                                 {a.text(QStringLiteral("UserID")), a.text(QStringLiteral("Module")),
                                  a.text(QStringLiteral("Remarks"))});
                      // Empty, since an insert yields no rows.
                      return Recordset();
                  }});
}

}  // namespace tablora
