// Procedures of the ward-request windows.
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

void registerRequestProcedures(ProcedureRegistry& registry) {
    // The item's medicare type; 'N' marks a non-medicare item. An unknown item gives no row.
    registry.add({QStringLiteral("Pharma_IsMedicareItem"), {{QStringLiteral("@ItemID"), ParamType::Text, 20}},
                  [](Database& db, const ProcArgs& a) {
                      return db.open(QStringLiteral("SELECT ISNULL(MedicareType, 'N') AS MedicareType FROM tbInvMaster "
                                                    "WHERE ItemID = ?"),
                                     {a.text(QStringLiteral("ItemID"))});
                  }});

    // The meaning of each antibiotic colour, one row.
    registry.add({QStringLiteral("Pharma_GetColorCoding"), {}, [](Database& db, const ProcArgs&) {
                      return db.open(QStringLiteral("SELECT TOP 1 RED, BLUE, GREEN, ORANGE FROM tbPharmaColorCoding "
                                                    "ORDER BY ColorCodingID"));
                  }});
}

}  // namespace tablora
