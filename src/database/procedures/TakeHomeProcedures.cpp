// Take-home prescriptions: the pending lines of a patient and the doctor's prescriptions.
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {
const ProcParam kIdNum{QStringLiteral("@IDNum"), ParamType::Text, 15};
}

void registerTakeHomeProcedures(ProcedureRegistry& registry) {
    // The open take-home (1) or refill (0) lines of a patient, oldest first.
    registry.add({QStringLiteral("Drug_ListPendingPrescription"),
                  {kIdNum, {QStringLiteral("@IsHomeMed"), ParamType::Int, 0}},
                  [](Database& db, const ProcArgs& a) {
                      return db.open(QStringLiteral(
                          "SELECT h.ItemID AS [Drug Code], ISNULL(h.DosageID, '') AS Dosage, ISNULL(h.Quantity, 0) AS Quantity, "
                          "ISNULL(h.Remarks, '') AS Remarks, ISNULL(h.RequestNumber, '') AS RequestNumber, "
                          "ISNULL(h.UserID, '') AS clsCurrentUser, ISNULL(h.RequestDate, '') AS [Request Date], "
                          "ISNULL(h.Amount, 0) AS Amount, ISNULL(m.Barcode, '') AS Barcode, "
                          "ISNULL(h.TargetLocationID, '') AS TargetLocationID, ISNULL(h.DoctorID, '') AS DoctorID "
                          "FROM STATION..tbNurseHomeMeds h LEFT JOIN tbInvMaster m ON m.ItemID = h.ItemID "
                          "WHERE h.IdNum = ? AND ISNULL(h.IsHomeMed, 1) = ? AND ISNULL(trim(h.RecordStatus), '') = '' "
                          "ORDER BY h.HomeMedsID"),
                          {a.text(QStringLiteral("IDNum")), a.number(QStringLiteral("IsHomeMed"))});
                  }});

    // One prescription per take-home line of the doctor still open or issued, with the doctor's licences.
    registry.add({QStringLiteral("Pharma_GetPrescription"),
                  {kIdNum, {QStringLiteral("@DoctorID"), ParamType::Text, 20}, {QStringLiteral("@IsHomeMed"), ParamType::Text, 1}},
                  [](Database& db, const ProcArgs& a) {
                      const QString patient = sqlConcat(db.dialect(), {QStringLiteral("ISNULL(p.LastName, '')"), QStringLiteral("', '"),
                                                                       QStringLiteral("ISNULL(p.FirstName, '')")});
                      const QString doctor = sqlConcat(db.dialect(), {QStringLiteral("'DR. '"), QStringLiteral("ISNULL(d.FirstName, '')"),
                                                                      QStringLiteral("' '"), QStringLiteral("ISNULL(d.LastName, '')")});
                      return db.open(
                          QStringLiteral("SELECT ISNULL(m.ItemName, '') AS ItemName, ISNULL(m.ItemDesc, '') AS ItemDesc, "
                                         "ISNULL(o.Description, ISNULL(h.DosageID, '')) AS Dosage, h.Quantity, ") +
                              patient + QStringLiteral(" AS PatientName, ") + doctor +
                              QStringLiteral(" AS Doctor, ISNULL(d.PRC, '') AS PRC, ISNULL(d.PTR, '') AS PTR, "
                                             "ISNULL(d.TIN, '') AS TIN, ISNULL(d.s2number, '') AS STwo, "
                                             "CASE WHEN i.IDKey IS NULL THEN 0 ELSE 1 END AS isDocSign, "
                                             "ISNULL(h.Remarks, '') AS Remarks "
                                             "FROM STATION..tbNurseHomeMeds h "
                                             "JOIN PATIENT_DATA..tbPatient t ON t.IDNum = h.IdNum "
                                             "LEFT JOIN PATIENT_DATA..tbMaster p ON p.HospNum = t.HospNum "
                                             "LEFT JOIN tbInvMaster m ON m.ItemID = h.ItemID "
                                             "LEFT JOIN BUILD_FILE..tbCoDosage o ON o.DosageID = h.DosageID "
                                             "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.doctorid = h.DoctorID "
                                             "LEFT JOIN BUILD_FILE..tbDbImage i ON i.IDKey = h.DoctorID AND i.FieldName = 'Doctor Sign' "
                                             "WHERE h.IdNum = ? AND trim(h.DoctorID) = trim(?) AND ISNULL(h.IsHomeMed, 1) = ? "
                                             "AND ISNULL(trim(h.RecordStatus), '') IN ('', 'P') ORDER BY h.HomeMedsID"),
                          {a.text(QStringLiteral("IDNum")), a.text(QStringLiteral("DoctorID")),
                           a.text(QStringLiteral("IsHomeMed")).toInt()});
                  }});
}

}  // namespace tablora
