#include "app/UserRights.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Numbers.h"
#include "platform/Refusal.h"
#include "suite/SessionLogin.h"

namespace tablora {

const QStringList& UserRights::columns() {
    static const QStringList names{
        QStringLiteral("canManualPosting"), QStringLiteral("canProcessRequest"), QStringLiteral("canUnitDose"),
        QStringLiteral("canReturned"),      QStringLiteral("canCorrection"),     QStringLiteral("canViewPostedMeds"),
        QStringLiteral("canDrugInquiry"),   QStringLiteral("canVerification"),   QStringLiteral("canViewReport")};
    return names;
}

bool signedInSupervisor() { return gCurrentUser && gCurrentUser->checkusersettings(); }

UserRights ReadUserRights(const QString& employeeId) {
    UserRights result;
    Recordset rs = db().open(QStringLiteral("Select * From tbPharmaUserSettings Where EmployeeID = ?"), {employeeId});
    if (rs.eof()) return result;
    for (int i = 0; i < UserRights::columns().size(); ++i)
        result.rights[size_t(i)] = toBool(rs.value(UserRights::columns()[i]));
    result.incomeReport = toBool(rs.value(QStringLiteral("canViewIncomeReport")));
    result.correctedReports = toBool(rs.value(QStringLiteral("canViewListofCorectedReports")));
    return result;
}

void SaveUserRights(const QString& employeeId, const UserRights& rights) {
    UnitOfWork work(db());
    if (!signedInSupervisor())
        throw Refusal(QStringLiteral("Only a supervisor may change the user rights. Nothing was saved."),
                      QStringLiteral("MESSAGE"), Prompt::Icon::Exclamation);
    QVariantList args{employeeId};
    for (bool r : rights.rights) args << (r ? 1 : 0);
    db().call(QStringLiteral("Pharma_SaveEmployeeSettings"), args);
    if (gClientCode == QLatin1String("TEZOL"))
        db().execute(
            QStringLiteral(
                "Update tbPharmaUserSettings  set canViewIncomeReport = ? where employeeid = CAST(? AS VARCHAR(100)) "),
            {rights.incomeReport ? 1 : 0, employeeId});
    if (gClientCode == QLatin1String("GUFA"))
        db().execute(QStringLiteral("Update tbPharmaUserSettings  set canViewListofCorectedReports = ? where "
                                    "employeeid = CAST(? AS VARCHAR(100)) "),
                     {rights.correctedReports ? 1 : 0, employeeId});
    work.commit();
}

EmployeeTitle employeeTitle(const QString& employeeId) {
    const QString id = employeeId.trimmed();
    Recordset rs = db().open(
        QStringLiteral("SELECT LastName, FirstName, Position FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ?"),
        {id});
    if (rs.eof()) return {id, {}};
    const QString last = rs.text(QStringLiteral("LastName")).trimmed();
    const QString first = rs.text(QStringLiteral("FirstName")).trimmed();
    return {first.isEmpty() ? last : last + QStringLiteral(", ") + first, rs.text(QStringLiteral("Position"))};
}

QString EmployeeName(const QString& employeeId) { return employeeTitle(employeeId).name; }

}  // namespace tablora
