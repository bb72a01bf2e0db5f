/*
 * Supplies the shift start times and records whether the calling computer is a satellite. The
 * first procedure only reads; the second writes one row per host and returns an empty Recordset.
 * Both are registered as lambdas without captures and share no state.
 */
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "platform/VbDate.h"

namespace tablora {

void registerShiftProcedures(ProcedureRegistry& registry) {
    // The site's shift start times and the server's clock; no row when none are set up.
    registry.add(
        {QStringLiteral("Pharma_GetShift"), {}, [](Database& db, const ProcArgs&) {
             return db.open(QStringLiteral(
                 "SELECT TOP 1 FirstHr, FirstMin, SecondHr, SecondMin, ThirdHr, ThirdMin, getdate() AS ServerDate "
                 "FROM tbShiftDesc WHERE FirstHr IS NOT NULL ORDER BY ShiftDescID"));
         }});
    registry.add(
        {QStringLiteral("Pharma_SaveComputerLocation"),
         {{QStringLiteral("@isSatelite"), ParamType::Int, 0}},
         [](Database& db, const ProcArgs& a) {
             const bool satellite = a.flag(QStringLiteral("isSatelite"));
             // One list serves both statements, since each binds the flag and then the date. The
             // host comes from Host_ID() inside the SQL, and the insert runs only when the update
             // finds no row for it.
             const QVariantList values{satellite ? 1 : 0, dbDateText(db.serverNow())};
             if (db.execute(QStringLiteral("UPDATE tbPharmaComputerLocation SET isSatelite = ?, UpdateDate = ? "
                                           "WHERE HostID = Host_ID()"),
                            values) == 0)
                 db.execute(QStringLiteral("INSERT INTO tbPharmaComputerLocation (HostID, isSatelite, UpdateDate) "
                                           "VALUES (Host_ID(), ?, ?)"),
                            values);
             return Recordset();
         }});
}

}  // namespace tablora
