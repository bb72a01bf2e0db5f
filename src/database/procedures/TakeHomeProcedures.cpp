// Take-home prescriptions: the pending lines of a patient.
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

void registerTakeHomeProcedures(ProcedureRegistry& registry) {
    // The open take-home (1) or refill (0) lines of a patient, oldest first.
    registry.add(
        {QStringLiteral("Drug_ListPendingPrescription"),
         {kIdNum, {QStringLiteral("@IsHomeMed"), ParamType::Int, 0}},
         [](Database& db, const ProcArgs& a) {
             return db.open(
                 QStringLiteral(
                     "SELECT h.ItemID AS [Drug Code], ISNULL(h.DosageID, '') AS Dosage, ISNULL(h.Quantity, 0) AS "
                     "Quantity, "
                     "ISNULL(h.Remarks, '') AS Remarks, ISNULL(h.RequestNumber, '') AS RequestNumber, "
                     "ISNULL(h.UserID, '') AS clsCurrentUser, ISNULL(h.RequestDate, '') AS [Request Date], "
                     "ISNULL(h.Amount, 0) AS Amount, ISNULL(m.Barcode, '') AS Barcode, "
                     "ISNULL(h.TargetLocationID, '') AS TargetLocationID, ISNULL(h.DoctorID, '') AS DoctorID "
                     "FROM STATION..tbNurseHomeMeds h LEFT JOIN tbInvMaster m ON m.ItemID = h.ItemID "
                     "WHERE h.IdNum = ? AND ISNULL(h.IsHomeMed, 1) = ? AND ISNULL(trim(h.RecordStatus), '') = '' "
                     "ORDER BY h.HomeMedsID"),
                 {a.text(QStringLiteral("IDNum")), a.number(QStringLiteral("IsHomeMed"))});
         }});
}

}  // namespace tablora
