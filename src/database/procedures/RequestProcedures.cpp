// Procedures of the ward-request windows.
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {
// One prescription per take-home line of the doctor, open or issued, with his licences.
Recordset takeHomePrescriptions(Database& db, const ProcArgs& a) {
    // ISNULL on each part keeps the other name when one is null. Unlike the out-patient
    // prescription further down, this form leaves out the middle name.
    const QString patient = sqlConcat(
        {QStringLiteral("ISNULL(p.LastName, '')"), QStringLiteral("', '"), QStringLiteral("ISNULL(p.FirstName, '')")});
    const QString doctor = sqlConcat({QStringLiteral("'DR. '"), QStringLiteral("ISNULL(d.FirstName, '')"),
                                      QStringLiteral("' '"), QStringLiteral("ISNULL(d.LastName, '')")});
    // The twelve columns have the same names and order as those of the out-patient query in
    // Pharma_GetPrescription, so a caller can read either result alike; change both together. A
    // dosage without a description falls back to its id. A null IsHomeMed counts as take-home, and
    // a null or blank RecordStatus counts as open. DoctorID is trimmed on the stored side as well
    // as in the argument, so padding on either does not lose a line.
    return db.open(
        QStringLiteral("SELECT ISNULL(m.ItemName, '') AS ItemName, ISNULL(m.ItemDesc, '') AS ItemDesc, "
                       "ISNULL(o.Description, ISNULL(h.DosageID, '')) AS Dosage, h.Quantity, ") +
            patient + QStringLiteral(" AS PatientName, ") + doctor +
            QStringLiteral(" AS Doctor, ISNULL(d.PRC, '') AS PRC, ISNULL(d.PTR, '') AS PTR, "
                           "ISNULL(d.TIN, '') AS TIN, ISNULL(d.s2number, '') AS STwo, "
                           "CASE WHEN i.DbImage IS NULL THEN '0' ELSE '1' END AS isDocSign, "
                           "ISNULL(h.Remarks, '') AS Remarks FROM STATION..tbNurseHomeMeds h "
                           "LEFT JOIN PATIENT_DATA..tbMaster p ON p.HospNum = h.HospNum "
                           "LEFT JOIN tbInvMaster m ON m.ItemID = h.ItemID "
                           "LEFT JOIN BUILD_FILE..tbCoDosage o ON o.DosageID = h.DosageID "
                           "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.doctorid = h.DoctorID "
                           "LEFT JOIN BUILD_FILE..tbDbImage i ON i.IDKey = h.DoctorID AND i.FieldName = 'Doctor Sign' "
                           "WHERE h.IdNum = ? AND trim(h.DoctorID) = ? AND ISNULL(h.IsHomeMed, 1) = 1 "
                           "AND ISNULL(trim(h.RecordStatus), '') IN ('', 'P') ORDER BY h.HomeMedsID"),
        {a.text(QStringLiteral("IDNum")).trimmed(), a.text(QStringLiteral("DoctorID")).trimmed()});
}
}  // namespace

// Of the three bodies registered here, only Pharma_GetPrescription chooses between two sources:
// the take-home lines or the ward's communication file. The other two are single look-ups in the
// pharmacy's own tables.
void registerRequestProcedures(ProcedureRegistry& registry) {
    // The item's medicare type; 'N' marks a non-medicare item. An unknown item gives no row.
    registry.add({QStringLiteral("Pharma_IsMedicareItem"),
                  {{QStringLiteral("@ItemID"), ParamType::Text, 20}},
                  [](Database& db, const ProcArgs& a) {
                      // The null test applies to the column of a row that was found. A caller can
                      // therefore tell an item without a type, which answers 'N', from an unknown
                      // one, which answers with an empty result.
                      return db.open(QStringLiteral("SELECT ISNULL(MedicareType, 'N') AS MedicareType FROM tbInvMaster "
                                                    "WHERE ItemID = ?"),
                                     {a.text(QStringLiteral("ItemID"))});
                  }});

    // The lines of an out-patient visit's request written by one doctor, as his prescription prints them:
    // the open requests, and with @Reprint other than '0' also the posted ones. The take-home
    // window passes '1': its prescriptions are the patient's take-home lines of the doctor.
    registry.add(
        {QStringLiteral("Pharma_GetPrescription"),
         {{QStringLiteral("@IDNum"), ParamType::Text, 15},
          {QStringLiteral("@DoctorID"), ParamType::Text, 20},
          {QStringLiteral("@Reprint"), ParamType::Text, 1}},
         [](Database& db, const ProcArgs& a) {
             // This test has to come before the query below. There '1' would merely count as
             // different from '0', and the result would be the visit's open and posted requests
             // instead of the take-home lines.
             if (a.text(QStringLiteral("Reprint")) == QLatin1String("1")) return takeHomePrescriptions(db, a);
             // The middle name is added after a blank. When it is null the blank remains at the
             // end, as nothing trims this expression.
             const QString patient = sqlConcat({QStringLiteral("ISNULL(p.LastName, '')"), QStringLiteral("', '"),
                                                QStringLiteral("ISNULL(p.FirstName, '')"), QStringLiteral("' '"),
                                                QStringLiteral("ISNULL(p.MiddleName, '')")});
             // Built exactly as in takeHomePrescriptions, so a doctor's name prints the same on
             // both kinds of prescription.
             const QString doctor = sqlConcat({QStringLiteral("'DR. '"), QStringLiteral("ISNULL(d.FirstName, '')"),
                                               QStringLiteral("' '"), QStringLiteral("ISNULL(d.LastName, '')")});
             // ItemID can point to two tables, and IsGeneric decides which: null or 0 joins the
             // item master, 1 joins the generics. Without these conditions an id present in both
             // would pick up the wrong name. The name falls back from the item's to the generic's
             // and then to the bare id, so a line with no match in either still shows something.
             // The third question mark is @Reprint: with '0' its half of the OR is false and only
             // lines with an empty status pass, while with '2' those marked 'P' pass too.
             return db.open(
                 QStringLiteral("SELECT ISNULL(m.ItemName, ISNULL(g.GenericName, c.ItemID)) AS ItemName, "
                                "ISNULL(m.ItemDesc, '') AS ItemDesc, ISNULL(o.Description, ISNULL(c.DosageID, '')) "
                                "AS Dosage, ISNULL(c.Quantity, 0) AS Quantity, ") +
                     patient + QStringLiteral(" AS PatientName, ") + doctor +
                     QStringLiteral(" AS Doctor, ISNULL(d.PRC, '') AS PRC, ISNULL(d.PTR, '') AS PTR, "
                                    "ISNULL(d.TIN, '') AS TIN, ISNULL(d.s2number, '') AS STwo, "
                                    "CASE WHEN i.DbImage IS NULL THEN '0' ELSE '1' END AS isDocSign, "
                                    "ISNULL(c.Remarks, '') AS Remarks "
                                    "FROM STATION..tbNurseCommunicationFile c "
                                    "LEFT JOIN tbInvMaster m ON m.ItemID = c.ItemID AND ISNULL(c.IsGeneric, 0) = 0 "
                                    "LEFT JOIN tbForGeneric g ON g.GenericID = c.ItemID AND c.IsGeneric = 1 "
                                    "LEFT JOIN BUILD_FILE..tbCoDosage o ON o.DosageID = c.DosageID "
                                    "LEFT JOIN PATIENT_DATA..tbMaster p ON p.HospNum = c.HospNum "
                                    "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.doctorid = c.DoctorID "
                                    "LEFT JOIN BUILD_FILE..tbDbImage i ON i.IDKey = c.DoctorID "
                                    "AND i.FieldName = 'Doctor Sign' "
                                    "WHERE c.IDNum = ? AND c.DoctorID = ? AND c.RevenueID = 'PH' AND "
                                    "(ISNULL(trim(c.RecordStatus), '') = '' OR (? <> '0' AND c.RecordStatus = 'P')) "
                                    "ORDER BY c.CommunicationID"),
                 {a.text(QStringLiteral("IDNum")).trimmed(), a.text(QStringLiteral("DoctorID")).trimmed(),
                  a.text(QStringLiteral("Reprint"))});
         }});

    // The meaning of each antibiotic colour, one row.
    registry.add({QStringLiteral("Pharma_GetColorCoding"), {}, [](Database& db, const ProcArgs&) {
                      // The lowest ColorCodingID decides which row is used if the table holds
                      // several. An empty table gives no row, so a caller has to cope with missing
                      // meanings.
                      return db.open(
                          QStringLiteral("SELECT TOP 1 RED, BLUE, GREEN, ORANGE FROM tbPharmaColorCoding "
                                         "ORDER BY ColorCodingID"));
                  }});
}

}  // namespace tablora
