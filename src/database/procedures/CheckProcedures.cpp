// Billing-side views the pharmacy asks before it charges a patient.
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

// Each entry pairs a procedure name and its parameter list with the lambda that answers it; the
// lambda reads an argument by its parameter name without the "@". Five of the six only select, and
// the last one updates a station table.
void registerCheckProcedures(ProcedureRegistry& registry) {
    // Last day the drug was issued to the patient, and today, both as MM/dd/yyyy.
    registry.add({QStringLiteral("Pharma_IssuedDate"),
                  {kIdNum, {QStringLiteral("@ItemID"), ParamType::Text, 20}},
                  [](Database& db, const ProcArgs& a) {
                      // An aggregate without GROUP BY gives one row even when nothing matches, so
                      // for a drug never issued DateIssued is null while DateToday is filled: test
                      // the column, not the row count. max() works on the stored value before it
                      // is formatted, since MM/dd/yyyy text would sort by month first.
                      return db.open(
                          QStringLiteral("SELECT strftime('%m/%d/%Y', max(TransDate)) AS DateIssued, "
                                         "strftime('%m/%d/%Y', getdate()) AS DateToday FROM tbInvStockCard "
                                         "WHERE IdNum = ? AND ItemID = ? AND RevenueID = 'PH' AND Quantity > 0"),
                          {a.text(QStringLiteral("IDNum")), a.text(QStringLiteral("ItemID"))});
                  }});

    // OK 0: billing put the admission on cash basis.
    registry.add({QStringLiteral("Pharma_OkeyCharge"), {kIdNum}, [](Database& db, const ProcArgs& a) {
                      // An admission without a status row gives no row at all, which is a
                      // different answer from OK 0.
                      return db.open(QStringLiteral("SELECT OkeyCharge AS OK FROM BILLING..tbBillPatientStatus "
                                                    "WHERE IDNum = ?"),
                                     {a.text(QStringLiteral("IDNum"))});
                  }});

    // A row when billing has cleared the admission.
    registry.add({QStringLiteral("Pharma_CheckClearance"), {kIdNum}, [](Database& db, const ProcArgs& a) {
                      // arg() fills only the first literal, and the date test is joined on
                      // afterwards. One value is bound, so the text from textKey() has to hold
                      // exactly one placeholder.
                      return db.open(QStringLiteral("SELECT IDNum, ClearanceDate, ClearedBy FROM "
                                                    "BILLING..tbBillPatientStatus WHERE IDNum = %1 AND NOT ")
                                             .arg(textKey()) +
                                         emptyDate(QStringLiteral("ClearanceDate")),
                                     {a.text(QStringLiteral("IDNum"))});
                  }});

    // Both dates come back in the same text form, so the caller can compare them as they stand. An
    // IDNum that is not an outpatient visit gives no row.
    registry.add({QStringLiteral("Pharma_GetOpdAdmissionDate"), {kIdNum}, [](Database& db, const ProcArgs& a) {
                      return db.open(QStringLiteral("SELECT strftime('%m/%d/%Y', AdmDate) AS AdmDate, "
                                                    "strftime('%m/%d/%Y', getdate()) AS DateToday "
                                                    "FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?"),
                                     {a.text(QStringLiteral("IDNum"))});
                  }});

    // A row while the visit is open and billing has not stopped its charges.
    registry.add({QStringLiteral("Pharma_OkeyChargeOPD"), {kIdNum}, [](Database& db, const ProcArgs& a) {
                      // The left join keeps a visit that has no billing status yet: its OkeyCharge
                      // is null, is read as 1 and passes. Only a stored 0 stops the charge; an
                      // inner join would also refuse each visit without a status row.
                      return db.open(QStringLiteral("SELECT o.IDNum FROM PATIENT_DATA..tbOutPatient o "
                                                    "LEFT JOIN BILLING..tbBillPatientStatus b ON b.IDNum = o.IDNum "
                                                    "WHERE o.IDNum = ? AND ") +
                                         emptyDate(QStringLiteral("o.dcrdate")) +
                                         QStringLiteral(" AND ISNULL(b.OkeyCharge, 1) <> 0"),
                                     {a.text(QStringLiteral("IDNum"))});
                  }});

    // Withdraws the open ward-request line (mode 0) or take-home line (mode 1)
    // of the item; 'X' marks a line the pharmacy cancelled.
    registry.add(
        {QStringLiteral("Pharma_CancelNursingRequest"),
         {kIdNum,
          {QStringLiteral("@RevenueID"), ParamType::Text, 5},
          {QStringLiteral("@ItemID"), ParamType::Text, 20},
          {QStringLiteral("@UserID"), ParamType::Text, 20},
          {QStringLiteral("@Mode"), ParamType::Int, 0}},
         [](Database& db, const ProcArgs& a) {
             const QString id = a.text(QStringLiteral("IDNum"));
             const QString item = a.text(QStringLiteral("ItemID"));
             const QString user = a.text(QStringLiteral("UserID"));
             // Only 1 selects the take-home table; any other number goes to the ward requests.
             if (a.number(QStringLiteral("Mode")) == 1) {
                 // Null, empty and blank statuses all count as open, so a line already marked is
                 // left alone and a repeated call changes nothing. This path stores neither the
                 // user nor the time.
                 db.execute(QStringLiteral("UPDATE STATION..tbNurseHomeMeds SET RecordStatus = 'X' "
                                           "WHERE IdNum = ? AND ItemID = ? AND ISNULL(trim(RecordStatus), '') = ''"),
                            {id, item});
             } else {
                 // The values follow the order of the question marks, so the user, set before the
                 // WHERE clause, comes first.
                 db.execute(
                     QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X', ProcessBy = ?, "
                                    "ProcessDate = getdate() WHERE IDNum = ? AND RevenueID = ? AND ItemID = ? "
                                    "AND ISNULL(trim(RecordStatus), '') = ''"),
                     {user, id, a.text(QStringLiteral("RevenueID")), item});
             }
             // The result is empty whether or not an open line was found.
             return Recordset();
         }});
}

}  // namespace tablora
