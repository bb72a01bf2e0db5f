#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "platform/Numbers.h"

namespace tablora {
namespace {

// The windows pass their grid cells as they stand; a cell that holds no
// number is logged as null rather than failing the posting it belongs to.
QVariant numberOrNull(const QString& cell) { return isNumericText(cell) ? QVariant(numericValue(cell)) : QVariant(); }

}  // namespace

void registerChoiceLogProcedures(ProcedureRegistry& registry) {
    // What the pharmacist chose when a posted line asked for more than the stock.
    registry.add({QStringLiteral("sp_Pharma_LogChoice"),
                  {{QStringLiteral("@Choice"), ParamType::Text, 50},
                   {QStringLiteral("@ItemID"), ParamType::Text, 20},
                   {QStringLiteral("@Quantity"), ParamType::Text, 20},
                   {QStringLiteral("@Stock"), ParamType::Text, 20},
                   {QStringLiteral("@UserID"), ParamType::Text, 20}},
                  [](Database& db, const ProcArgs& a) {
                      db.execute(QStringLiteral("INSERT INTO tbPharmaChoiceLog "
                                                "(Choice, ItemID, Quantity, Stock, UserID, LogDate) "
                                                "VALUES (?, ?, ?, ?, ?, getdate())"),
                                 {a.text(QStringLiteral("Choice")), a.text(QStringLiteral("ItemID")),
                                  numberOrNull(a.text(QStringLiteral("Quantity"))),
                                  numberOrNull(a.text(QStringLiteral("Stock"))), a.text(QStringLiteral("UserID"))});
                      return Recordset();
                  }});
}

}  // namespace tablora
