// Unit-dose orders: who discontinued one, and the discontinue on both sides.
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {
// The order's own key: one order of two of the same item is ended alone.
const ProcParam kUnitDoseID{QStringLiteral("@UnitDoseID"), ParamType::Int, 0};
Recordset endedRows(int count) { return Recordset({QStringLiteral("Ended")}, {{count}}); }
}  // namespace

void registerUnitDoseProcedures(ProcedureRegistry& registry) {
    registry.add(
        {QStringLiteral("Drug_DiscontinueInfo"), {kIdNum, kItemId}, [](Database& db, const ProcArgs& a) {
             return db.open(
                 QStringLiteral(
                     "SELECT ISNULL(PharmaStatusDate, DiscDate) AS DiscDate, "
                     "ISNULL(PharmaStatusBy, ISNULL(DiscBy, '')) AS clsCurrentUser FROM STATION..tbNurseUnitDose "
                     "WHERE IdNum = ? AND ItemID = ? AND (RecordStatus = 'R' OR PharmaStatus = 'R') "
                     "ORDER BY UnitDoseID DESC"),
                 {a.text(QStringLiteral("IDNum")), a.text(QStringLiteral("ItemID"))});
         }});

    // The station's side of a discontinue: the order is no longer listed. The order is named by its
    // key alone (the stations pad its item code); the count of rows ended is answered.
    registry.add({QStringLiteral("Nurse_UpdateUnitDose"),
                  {kIdNum, kItemId, {QStringLiteral("@Status"), ParamType::Text, 1}, kUnitDoseID},
                  [](Database& db, const ProcArgs& a) {
                      return endedRows(db.executeGuarded(
                          QStringLiteral("UPDATE STATION..tbNurseUnitDose SET RecordStatus = ?, DiscDate = "
                                         "getdate() WHERE UnitDoseID = ? AND ISNULL(RecordStatus, '') <> 'R'"),
                          {a.text(QStringLiteral("Status")), a.value(QStringLiteral("UnitDoseID"))}));
                  }});

    // The pharmacy's side: who discontinued the order and when, by its key as above.
    registry.add({QStringLiteral("Drug_UpdateUnitDose"),
                  {kIdNum,
                   kItemId,
                   {QStringLiteral("@Status"), ParamType::Text, 1},
                   {QStringLiteral("@UserID"), ParamType::Text, 20},
                   kUnitDoseID},
                  [](Database& db, const ProcArgs& a) {
                      return endedRows(db.executeGuarded(
                          QStringLiteral("UPDATE STATION..tbNurseUnitDose SET PharmaStatus = ?, PharmaStatusBy = ?, "
                                         "PharmaStatusDate = getdate() WHERE UnitDoseID = ? "
                                         "AND ISNULL(PharmaStatus, '') <> 'R'"),
                          {a.text(QStringLiteral("Status")), a.text(QStringLiteral("UserID")),
                           a.value(QStringLiteral("UnitDoseID"))}));
                  }});
}

}  // namespace tablora
