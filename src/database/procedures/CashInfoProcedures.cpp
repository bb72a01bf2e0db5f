#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "platform/VbDate.h"

namespace tablora {

namespace {

ProcParam text(const char* name, int size) { return {QString::fromLatin1(name), ParamType::Text, size}; }
ProcParam int16(const char* name) { return {QString::fromLatin1(name), ParamType::Int, 0}; }

QString today(Database& db) { return db.serverNow().date().toString(QStringLiteral("yyyy-MM-dd")); }

// Options 1 and 3 are today's documents, 2 and 4 the earlier ones.
QString dayCondition(int option) {
    return option % 2 == 1 ? QStringLiteral(" AND TransDate >= ?") : QStringLiteral(" AND TransDate < ?");
}

QString searchCondition(const QString& search, QVariantList& params) {
    const QString s = search.trimmed().toUpper();
    if (s.isEmpty()) return {};
    params << s + u'%' << s;
    return QStringLiteral(" AND (Name LIKE ? OR RefNum = ?)");
}

// Assessments the cashier has collected.
Recordset paidAssessmentList(Database& db, const ProcArgs& a) {
    QVariantList params{today(db)};
    const QString day = dayCondition(int(a.number(QStringLiteral("OPTION"))));
    const QString search = searchCondition(a.text(QStringLiteral("SEARCH")), params);
    return db.open(QStringLiteral("SELECT max(ORNumber) AS ORNumber, max(TransDate) AS TransDate, max(Name) AS Name, "
                                  "max(HospNum) AS HospNum, max(IDNum) AS IDNum, sum(Amount) AS Amount, "
                                  "max(userid) AS UserID, RefNum FROM BILLING..tbCashAssessment "
                                  "WHERE ifnull(ORNumber, '') <> '' AND ifnull(RecordStatus, '') <> 'R' AND RefNum LIKE 'PH%'") +
                       day + search + QStringLiteral(" GROUP BY RefNum ORDER BY max(TransDate) DESC LIMIT 1000"),
                   params);
}

Recordset paidAssessmentItems(Database& db, const ProcArgs& a) {
    return db.open(QStringLiteral("SELECT RefNum, ItemID, Description, Quantity, UnitPrice, Discount, Amount, ORNumber "
                                  "FROM BILLING..tbCashAssessment WHERE RefNum = ? AND ifnull(ORNumber, '') <> '' "
                                  "ORDER BY AssessmentID"),
                   {a.text(QStringLiteral("REFNUM"))});
}

// Open assessments (options 1, 2) or revoked ones (3, 4).
Recordset assessmentList(Database& db, const ProcArgs& a) {
    const int option = int(a.number(QStringLiteral("OPTION")));
    QVariantList params{today(db)};
    const QString state = option >= 3 ? QStringLiteral("ifnull(RecordStatus, '') = 'R'")
                                      : QStringLiteral("ifnull(RecordStatus, '') <> 'R' AND ifnull(ORNumber, '') = ''");
    const QString search = searchCondition(a.text(QStringLiteral("SEARCH")), params);
    return db.open(QStringLiteral("SELECT RefNum, max(Name) AS Name, max(TransDate) AS TransDate, sum(Amount) AS Amount, "
                                  "max(HospNum) AS HospNum, max(IDNum) AS IDNum, max(userid) AS UserID "
                                  "FROM BILLING..tbCashAssessment WHERE RefNum LIKE 'PH%' AND ") +
                       state + dayCondition(option) + search +
                       QStringLiteral(" GROUP BY RefNum ORDER BY max(TransDate) DESC LIMIT 1000"),
                   params);
}

// Take-home medicines (flag 1: 1 in-patients, 3 out-patients now, 4 earlier)
// and refills (flag 0: 1 now, 2 earlier); "now" is what is still to issue.
Recordset prescriptionList(Database& db, const ProcArgs& a) {
    const int option = int(a.number(QStringLiteral("INTOPTION")));
    const bool homeMed = a.number(QStringLiteral("ISHOMEMED")) != 0;
    const bool pending = homeMed ? option != 4 : option == 1;
    QString where = QStringLiteral("h.IsHomeMed = ? AND ") +
                    (pending ? QStringLiteral("ifnull(h.RecordStatus, '') <> 'P'") : QStringLiteral("h.RecordStatus = 'P'"));
    QVariantList params{homeMed ? 1 : 0};
    if (homeMed) {
        where += QStringLiteral(" AND h.InOut = ?");
        params << (option == 1 ? QStringLiteral("I") : QStringLiteral("O"));
    }
    return db.open(QStringLiteral("SELECT h.RequestNumber, h.IdNum, h.HospNum, "
                                  "max(m.LastName || ', ' || ifnull(m.FirstName, '')) AS PatientName, "
                                  "max(h.RequestDate) AS RequestDate, max(h.StationID) AS StationID, max(h.InOut) AS InOut "
                                  "FROM STATION..tbNurseHomeMeds h LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = h.HospNum "
                                  "WHERE ") +
                       where + QStringLiteral(" GROUP BY h.RequestNumber, h.IdNum, h.HospNum ORDER BY max(h.RequestDate) DESC LIMIT 1000"),
                   params);
}

// Only an assessment the cashier has not collected can be revoked.
Recordset cashRevokeAssessment(Database& db, const ProcArgs& a) {
    const int revoked = db.execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET RecordStatus = 'R' "
                                                  "WHERE RefNum = ? AND ifnull(ORNumber, '') = '' AND ifnull(RecordStatus, '') <> 'R'"),
                                   {a.text(QStringLiteral("REFNUM"))});
    return Recordset({QStringLiteral("Revoked")}, {{revoked}});
}

}  // namespace

void registerCashInfoProcedures(ProcedureRegistry& registry) {
    registry.add({QStringLiteral("Pharma_PaidAssessmentList"), {text("@OPTION", 5), text("@SEARCH", 50)}, paidAssessmentList});
    registry.add({QStringLiteral("Pharma_PaidAssessmentItems"), {text("@REFNUM", 20)}, paidAssessmentItems});
    registry.add({QStringLiteral("Pharma_AssessmentList"), {text("@OPTION", 5)}, assessmentList});
    registry.add({QStringLiteral("Pharma_AssessmentList_WithSearch"), {text("@OPTION", 5), text("@SEARCH", 50)},
                  assessmentList});
    registry.add({QStringLiteral("Pharma_PrescriptionList"), {int16("@INTOPTION"), int16("@ISHOMEMED")}, prescriptionList});
    registry.add({QStringLiteral("Pharma_CashRevokeAssessment"), {text("@REFNUM", 20)}, cashRevokeAssessment});
}

}  // namespace tablora
