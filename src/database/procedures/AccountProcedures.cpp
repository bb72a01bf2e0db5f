// Accounts, companies, stations and coverage of a patient.
#include "database/Database.h"
#include "database/PostedLines.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {

// The charge account of an admission or a visit.
const char* const kPatientAccount =
    "SELECT IDNum, HospNum, AccountNum, RoomID, NULL AS ClinicID FROM PATIENT_DATA..tbPatient WHERE IDNum = ? "
    "UNION ALL SELECT IDNum, HospNum, AccountNum, NULL, ClinicID FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?";
}  // namespace

// Binds procedure names to bodies that each run against the Database they are handed and return
// its Recordset. Arguments are read by their declared name without the "@". The bodies built on
// kPatientAccount must bind the patient number twice, since that query has one placeholder for
// in-patients and another for out-patients.
void registerAccountProcedures(ProcedureRegistry& registry) {
    // The left join keeps the patient's row when the account belongs to no company, with Company
    // then null. A number found in neither patient table gives no row.
    registry.add({QStringLiteral("Pharma_SearchAccount"), {kIdNum}, [](Database& db, const ProcArgs& a) {
                      const QString id = a.text(QStringLiteral("IDNum"));
                      return db.open(
                          QStringLiteral("SELECT p.AccountNum, c.Company FROM (") + QLatin1String(kPatientAccount) +
                              QStringLiteral(") p LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = p.AccountNum"),
                          {id, id});
                  }});

    // Company of a patient charged to a company; blank when the patient pays.
    registry.add({QStringLiteral("Pharma_GetCompany"), {kIdNum}, [](Database& db, const ProcArgs& a) {
                      const QString id = a.text(QStringLiteral("IDNum"));
                      // An account equal to the hospital number means the patient pays: HospNum
                      // 1001 with AccountNum 1001 gives a blank, while AccountNum C05 gives the
                      // name of company C05. An account without a company row also ends blank,
                      // through ISNULL, so a blank alone does not prove that the patient pays.
                      return db.open(
                          QStringLiteral("SELECT CASE WHEN p.AccountNum = p.HospNum THEN '' "
                                         "ELSE ISNULL(c.Company, '') END AS Company FROM (") +
                              QLatin1String(kPatientAccount) +
                              QStringLiteral(") p LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = p.AccountNum"),
                          {id, id});
                  }});

    // Station of the room a charge went to, else of the patient's room; an
    // out-patient's clinic stands for the station.
    registry.add(
        {QStringLiteral("Pharma_GetStation"),
         {kIdNum, {QStringLiteral("@RefNum"), ParamType::Text, 20}},
         [](Database& db, const ProcArgs& a) {
             const QString id = a.text(QStringLiteral("IDNum"));
             const QString ref = a.text(QStringLiteral("RefNum"));
             // The slip number is optional; without one the answer comes straight from the
             // patient's record.
             if (!ref.isEmpty()) {
                 // The inner join and the null test drop stock card lines whose room is missing,
                 // unknown or without a station. The result is then empty, not a row with a null
                 // station, and the fallback below depends on that.
                 Recordset rs = db.open(
                     QStringLiteral(
                         "SELECT TOP 1 r.StationID FROM tbInvStockCard s JOIN BUILD_FILE..tbCoRoom r "
                         "ON r.RoomID = s.RoomID WHERE s.IdNum = ? AND s.RefNum = ? AND r.StationID IS NOT NULL"),
                     {id, ref});
                 if (!rs.eof()) return rs;
             }
             // The union gives out-patients a null RoomID and in-patients a null ClinicID, so one
             // expression serves both: the room's station first, then the clinic, then a blank.
             // The column is named StationID as in the query above, so the caller reads either
             // result alike.
             return db.open(QStringLiteral("SELECT ISNULL(r.StationID, ISNULL(p.ClinicID, '')) AS StationID FROM (") +
                                QLatin1String(kPatientAccount) +
                                QStringLiteral(") p LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID"),
                            {id, id});
         }});

    registry.add({QStringLiteral("Pharma_GetGSISAmount"),
                  {{QStringLiteral("@ItemID"), ParamType::Text, 20},
                   {QStringLiteral("@LocationID"), ParamType::Text, 10},
                   {QStringLiteral("@Option"), ParamType::Int, 0}},
                  [](Database& db, const ProcArgs& a) {
                      // An item not kept at that location gives no row, while one kept there
                      // without an amount gives 0.
                      return db.open(QStringLiteral("SELECT ISNULL(GSISAmount, 0) AS GSISAmount FROM tbInvent "
                                                    "WHERE ItemID = ? AND LocationID = ?"),
                                     {a.text(QStringLiteral("ItemID")), a.text(QStringLiteral("LocationID"))});
                  }});

    // Medicines charged to the account this year, returns and corrections deducted, and so is the
    // discount billing credited on their slips (less what their take-backs gave back): what the account
    // was charged, not the slips' gross. A take-back counts in the year of the slip it takes back from;
    // a credit is a slip's by its number, patient and the pharmacy's discount code.
    registry.add(
        {QStringLiteral("Pharma_GetChargesAccount"),
         {{QStringLiteral("@AccountNum"), ParamType::Text, 20}},
         [](Database& db, const ProcArgs& a) {
             // Yields the date that decides a line's year. A 'PH' line uses its own; another line
             // uses the earliest 'PH' line with the same patient and RefNum, or its own date when
             // there is none. A slip of 30 December 2023 returned on 4 January 2024 therefore
             // lowers the 2023 total and leaves 2024 untouched.
             const QString slipDay = QStringLiteral(
                 "CASE WHEN s.SummaryCode = 'PH' THEN s.TransDate ELSE ifnull((SELECT min(o.TransDate) FROM "
                 "tbInvStockCard o WHERE o.IdNum = s.IdNum AND o.RefNum = s.RefNum AND o.SummaryCode = 'PH'), "
                 "s.TransDate) END");
             // Both halves of the subtraction below use this same text, so charges and credits are
             // taken from one set of lines. The conditions are built for the alias s, which has to
             // stay the stock card's alias here.
             const QString lines = QStringLiteral("FROM tbInvStockCard s WHERE s.AcctNum = ? AND ") +
                                   postedLineCondition(QStringLiteral("s")) + QStringLiteral(" AND strftime('%Y', ") +
                                   slipDay + QStringLiteral(") = strftime('%Y', getdate()) AND NOT ") +
                                   cashLineCondition(QStringLiteral("s"));
             // Bound twice below, because the shared text carries an account placeholder and
             // appears twice in the statement.
             const QString account = a.text(QStringLiteral("AccountNum"));
             // Lines other than 'PH' count as minus their absolute amount, so a 120 return on a
             // 500 sale leaves 380 whether stored as 120 or -120. DISTINCT reduces the lines to
             // one row per slip and patient before the bill is joined; without it a 50 credit on a
             // three-line slip would be deducted three times. With it the result is 330. A 'PH'
             // line finds its credit by RefNum, the others by CreditMemoNum. Each sum falls back
             // to 0, since a null on either side would make the whole Amount null.
             return db.open(
                 QStringLiteral("SELECT ifnull((SELECT sum(CASE WHEN s.SummaryCode = 'PH' THEN s.Amount "
                                "ELSE -abs(s.Amount) END) ") +
                     lines +
                     QStringLiteral("), 0) - ifnull((SELECT sum(b.Amount) FROM (SELECT DISTINCT CASE WHEN "
                                    "s.SummaryCode = 'PH' THEN s.RefNum ELSE s.CreditMemoNum END AS RefNum, s.IdNum ") +
                     lines +
                     QStringLiteral(") d JOIN BILLING..tbBillCharges b ON b.RefNum = d.RefNum AND b.IDNum = d.IdNum "
                                    "WHERE ") +
                     billedCreditCondition(QStringLiteral("b")) + QStringLiteral("), 0) AS Amount"),
                 {account, account});
         }});

    // The calling workstation, as its shift dialog last left it.
    registry.add({QStringLiteral("Pharma_GetDispensingLocation"), {}, [](Database& db, const ProcArgs&) {
                      // The row is found by Host_ID(), not by an argument. A workstation without a
                      // row gets an empty result, and a null isSatelite reads as 0.
                      return db.open(
                          QStringLiteral("SELECT LocationID, ISNULL(isSatelite, 0) AS isSatelite "
                                         "FROM tbPharmaComputerLocation WHERE HostID = Host_ID()"));
                  }});

    registry.add(
        {QStringLiteral("Build_File..sp_Build_GetExecutivePackage"), {kIdNum}, [](Database& db, const ProcArgs& a) {
             // Only in-patients are searched. The inner join gives no row for a patient without a
             // package or with an unknown PackageID, so a blank Package means the package exists
             // but has no name.
             return db.open(QStringLiteral("SELECT ISNULL(k.Package, '') AS Package FROM PATIENT_DATA..tbPatient p "
                                           "JOIN BUILD_FILE..tbCoPackage k ON k.PackageID = p.PackageID "
                                           "WHERE p.IDNum = ?"),
                            {a.text(QStringLiteral("IDNum"))});
         }});

    registry.add(
        {QStringLiteral("Build_File..sp_Bui_GetVarneloPatient"), {kIdNum}, [](Database& db, const ProcArgs& a) {
             // A patient not listed gives no row, which is distinct from a listed one whose flag
             // is 0 or null.
             return db.open(QStringLiteral("SELECT ISNULL(Varnelo, 0) AS Varnelo FROM BUILD_FILE..tbCoVarneloPatient "
                                           "WHERE IDNum = ?"),
                            {a.text(QStringLiteral("IDNum"))});
         }});

    registry.add({QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), {kIdNum}, [](Database& db, const ProcArgs& a) {
                      // Class is returned as stored, so it can be null; a patient without a class
                      // row gives an empty result.
                      return db.open(QStringLiteral("SELECT Class FROM RADIOLOGY..tbRadPatientClass WHERE IdNum = ?"),
                                     {a.text(QStringLiteral("IDNum"))});
                  }});
}

}  // namespace tablora
