/*
 * Hands out out-patient visit numbers and stores the visits. One procedure advances a counter row
 * inside a unit of work and returns the number as zero-padded text; the other inserts the visit
 * with the names copied from the patient master. The two share no state: the caller carries the
 * visit number from one to the other.
 */
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "platform/VbDate.h"

namespace tablora {

namespace {

// The next visit number of the pharmacy's own out-patient series.
Recordset getNewOpdId(Database& db, const ProcArgs&) {
    UnitOfWork work(db);
    // Seeds the counter at 0 on first use and leaves an existing row alone, which relies on a
    // unique key over Kind. The UPDATE then has a row to advance, so a new series starts at 1.
    db.execute(
        QStringLiteral("INSERT OR IGNORE INTO PATIENT_DATA..tbPatientIDCounter (Kind, LastNumber) VALUES ('OPD', 0)"));
    db.execute(
        QStringLiteral("UPDATE PATIENT_DATA..tbPatientIDCounter SET LastNumber = LastNumber + 1 WHERE Kind = 'OPD'"));
    // Read before the commit, so the increment and the number returned belong to one unit of work.
    // A stored 41 becomes 42 and goes out as "000042"; a number past 999999 keeps its full length.
    const QVariant number = db.scalar(
        QStringLiteral("SELECT LastNumber FROM PATIENT_DATA..tbPatientIDCounter WHERE Kind = 'OPD'"));
    work.commit();
    return Recordset({QStringLiteral("IdNum")}, {{QString::number(number.toLongLong()).rightJustified(6, u'0')}});
}

// Records the visit; the account is charged, the registering user and the
// time are kept. Positions 4 to 11 and 13 to 17 are not used here.
Recordset updateOutpatient(Database& db, const ProcArgs& a) {
    const QString hospNum = a.text(QStringLiteral("HOSPNUM"));
    const QDateTime when = toDateTime(a.value(QStringLiteral("TRANSDATE")));
    // The one-row SELECT with a LEFT JOIN inserts the visit even when the master has no such
    // hospital number; the three names are then null. An unreadable date falls back to the
    // server's time.
    db.execute(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, OPDType, UserID, "
                       "LastName, FirstName, MiddleName) "
                       "SELECT ?, ?, ?, ?, ?, ?, m.LastName, m.FirstName, m.MiddleName FROM (SELECT 1) "
                       "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = ?"),
        {a.text(QStringLiteral("IDNUM")), hospNum, a.text(QStringLiteral("ACCOUNTNUM")),
         when.isValid() ? QVariant(dbDateText(when)) : QVariant(dbDateText(db.serverNow())),
         a.text(QStringLiteral("OPDTYPE")), a.text(QStringLiteral("USERID")), hospNum});
    return Recordset();
}

ProcParam unused(int position) { return {QStringLiteral("@P%1").arg(position), ParamType::Text, 50}; }

}  // namespace

void registerOutpatientRegistrationProcedures(ProcedureRegistry& registry) {
    registry.add({QStringLiteral("Patient_Data..sp_aopd_GetNewOPDID"),
                  {{QStringLiteral("@IdNum"), ParamType::Text, 10}},
                  getNewOpdId});
    QVector<ProcParam> params{{QStringLiteral("@HospNum"), ParamType::Text, 20},
                              // A visit number with its series letter: ten digits and "B".
                              {QStringLiteral("@IdNum"), ParamType::Text, 20},
                              {QStringLiteral("@AccountNum"), ParamType::Text, 20}};
    // The placeholders hold positions 4 to 11, so that OPDType stays twelfth, UserID eighteenth
    // and TransDate nineteenth for callers that bind by position.
    for (int p = 4; p <= 11; ++p) params << unused(p);
    params << ProcParam{QStringLiteral("@OPDType"), ParamType::Text, 1};
    for (int p = 13; p <= 17; ++p) params << unused(p);
    params << ProcParam{QStringLiteral("@UserID"), ParamType::Text, 20}
           << ProcParam{QStringLiteral("@TransDate"), ParamType::Text, 30};
    registry.add({QStringLiteral("Patient_Data..sp_aopd_Update_tbOutpatient"), params, updateOutpatient});
}

}  // namespace tablora
