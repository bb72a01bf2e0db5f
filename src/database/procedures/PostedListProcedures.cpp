// The lines behind the lists of posted medicines and their reprints.
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "platform/VbDate.h"

#include <QDate>

namespace tablora {

namespace {
// Shared by both print procedures, which match it against different columns: the charge print
// against RefNum, the credit memo print against CreditMemoNum.
const ProcParam kRefNum{QStringLiteral("@RefNum"), ParamType::Text, 20};

// Who dispensed and who encoded a stock-card line.
const char* const kPeople =
    " LEFT JOIN tbPharmaDispenser d ON d.Code = CAST(s.DispenserCode AS TEXT)"
    " LEFT JOIN PASSWORD..tbPasswordMaster e ON e.EmployeeID = s.UserID ";
// Works only in a query that also appends kPeople, which supplies the aliases d and e. The text
// ends in a comma, so another column must follow. Trimming removes the stray space when the first
// or last name is missing.
QString peopleColumns() {
    return QStringLiteral("ISNULL(d.DispenserName, '') AS DispenserName, LTRIM(RTRIM(") +
           sqlConcat({QStringLiteral("ISNULL(e.FirstName, '')"), QStringLiteral("' '"),
                      QStringLiteral("ISNULL(e.LastName, '')")}) +
           QStringLiteral(")) AS Encoder, ");
}

}  // namespace

void registerPostedListProcedures(ProcedureRegistry& registry) {
    // The issued lines of one charge slip of a patient.
    registry.add(
        {QStringLiteral("Pharma_GetChargePrint"), {kIdNum, kRefNum}, [](Database& db, const ProcArgs& a) {
             // The joins to dispenser and encoder are outer joins, so a line prints even when
             // neither is known. The unit price is worked out from the line: an amount of 250 over
             // a quantity of 10 gives 25, and a zero quantity gives 0 instead of a division by
             // zero. StockCardID fixes the order of the lines.
             return db.open(
                 QStringLiteral("SELECT s.UserID, ") + peopleColumns() +
                     QStringLiteral("s.TransDate AS DateTrans, s.RefNum AS refnum, s.ItemID, s.Quantity, "
                                    "s.Amount, s.DosageID, CASE WHEN s.Quantity <> 0 THEN s.Amount / s.Quantity "
                                    "ELSE 0 END AS UnitPrice, ISNULL(s.Discount, 0) AS Discount, "
                                    "ISNULL(s.DiscountRevenueID, '') AS DiscountType, "
                                    "s.IdNum AS IDNum FROM tbInvStockCard s") +
                     QLatin1String(kPeople) +
                     QStringLiteral("WHERE s.IdNum = ? AND s.RefNum = ? AND s.SummaryCode = 'PH' "
                                    "ORDER BY s.StockCardID"),
                 {a.text(QStringLiteral("IDNum")), a.text(QStringLiteral("RefNum"))});
         }});

    // The lines of one credit memo or adjustment slip of a patient.
    registry.add({QStringLiteral("Pharma_GetCMPrint"), {kIdNum, kRefNum}, [](Database& db, const ProcArgs& a) {
                      // The number given is the memo's, while the refnum column returns the
                      // reference stored on the line. Lines count when their summary code is PC,
                      // or when they have no code and PostOrReturn is 3.
                      return db.open(
                          QStringLiteral("SELECT s.UserID, ") + peopleColumns() +
                              QStringLiteral("s.ItemID, s.Quantity, s.Amount, s.RefNum AS refnum "
                                             "FROM tbInvStockCard s") +
                              QLatin1String(kPeople) +
                              QStringLiteral("WHERE s.IdNum = ? AND s.CreditMemoNum = ? AND (s.SummaryCode = 'PC' "
                                             "OR (ISNULL(s.SummaryCode, '') = '' AND s.PostOrReturn = 3)) "
                                             "ORDER BY s.StockCardID"),
                          {a.text(QStringLiteral("IDNum")), a.text(QStringLiteral("RefNum"))});
                  }});

    // Age, sex and the pharmacy's marks of an admission or a visit.
    registry.add({QStringLiteral("Pharma_GetPharmaPatientsCategory"), {kIdNum}, [](Database& db, const ProcArgs& a) {
                      const QString id = a.text(QStringLiteral("IDNum"));
                      // The union lets one id be looked up among admissions and out-patient visits
                      // alike. The outer joins keep the row when the master or the tbPatient2
                      // record is missing; PM then reads 0, and sex and birth date are null.
                      Recordset rs = db.open(
                          QStringLiteral("SELECT v.PharmaSeniorDiscounted AS SR, ISNULL(t.PatientsMed, 0) AS PM, "
                                         "m.Sex, m.BirthDate FROM (SELECT IDNum, HospNum, PharmaSeniorDiscounted "
                                         "FROM PATIENT_DATA..tbPatient UNION ALL SELECT IDNum, HospNum, "
                                         "PharmaSeniorDiscounted FROM PATIENT_DATA..tbOutPatient) v "
                                         "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = v.HospNum "
                                         "LEFT JOIN PATIENT_DATA..tbPatient2 t ON t.IdNum = v.IDNum WHERE v.IDNum = ?"),
                          {id});
                      // Stays empty for an unknown id, so the caller gets the five columns with no
                      // row.
                      QVector<QVariantList> rows;
                      if (!rs.eof()) {
                          // A birth date in 1900 or earlier counts as not known and leaves the age
                          // null. The age is reckoned on the server's date, so the workstation
                          // clock has no say in it.
                          const QDate birth = toDateTime(rs.value(QStringLiteral("BirthDate"))).date();
                          const QVariant age = birth.isValid() && birth.year() > 1900
                                                   ? QVariant(QString::number(yearsOld(birth, db.serverNow().date())))
                                                   : QVariant();
                          // The values must keep the order of the column names below; CASH is a
                          // constant 0. Just the first row found is used.
                          rows.append({age, rs.value(QStringLiteral("Sex")), rs.value(QStringLiteral("SR")),
                                       rs.value(QStringLiteral("PM")), 0});
                      }
                      return Recordset({QStringLiteral("Age"), QStringLiteral("Sex"), QStringLiteral("SR"),
                                        QStringLiteral("PM"), QStringLiteral("CASH")},
                                       rows);
                  }});
}

}  // namespace tablora
