#include "app/UserRights.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/Numbers.h"
#include "suite/SessionLogin.h"

#include <utility>

namespace tablora {

const QStringList& UserRights::columns() {
    static const QStringList names{
        QStringLiteral("canManualPosting"), QStringLiteral("canProcessRequest"), QStringLiteral("canUnitDose"),
        QStringLiteral("canReturned"),      QStringLiteral("canCorrection"),     QStringLiteral("canViewPostedMeds"),
        QStringLiteral("canDrugInquiry"),   QStringLiteral("canVerification"),   QStringLiteral("canViewReport")};
    return names;
}

namespace {
const QString kIncomeReport = QStringLiteral("canViewIncomeReport");
const QString kCorrectedReports = QStringLiteral("canViewListofCorectedReports");

// A row's flags; those of no row when the employee's columns are null.
UserRights rightsOf(const Recordset& rs, const QString& keyColumn) {
    UserRights result;
    if (rs.eof() || rs.value(keyColumn).isNull()) return result;
    result.stored = true;
    for (int i = 0; i < UserRights::columns().size(); ++i)
        result.rights[size_t(i)] = toBool(rs.value(UserRights::columns()[i]));
    // A site's own right may have no column elsewhere.
    result.incomeReport = toBool(FieldOrDefault(rs, kIncomeReport, false));
    result.correctedReports = toBool(FieldOrDefault(rs, kCorrectedReports, false));
    return result;
}

// The flags the editor shows at this site, by column.
QVector<std::pair<QString, bool>> shownFlags(const UserRights& r) {
    QVector<std::pair<QString, bool>> flags;
    for (int i = 0; i < UserRights::columns().size(); ++i)
        flags.append({UserRights::columns()[i], r.rights[size_t(i)]});
    if (gClientCode == QLatin1String("TEZOL")) flags.append({kIncomeReport, r.incomeReport});
    if (gClientCode == QLatin1String("GUFA")) flags.append({kCorrectedReports, r.correctedReports});
    return flags;
}

// A row that is there gets the flags changed since the load; a new row every flag shown.
void writeRights(const QString& employeeId, const UserRights& loaded, const UserRights& wanted) {
    const auto before = shownFlags(loaded);
    const auto after = shownFlags(wanted);
    QStringList columns;
    QVariantList values;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (loaded.stored && after[i].second == before[i].second) continue;
        columns << after[i].first;
        values << (after[i].second ? 1 : 0);
    }
    if (columns.isEmpty()) return;
    if (loaded.stored) {
        db().execute(QStringLiteral("UPDATE tbPharmaUserSettings SET ") + columns.join(QStringLiteral(" = ?, ")) +
                         QStringLiteral(" = ? WHERE EmployeeID = ") + textKey(),
                     values << employeeId);
        return;
    }
    db().execute(QStringLiteral("INSERT INTO tbPharmaUserSettings (EmployeeID, ") + columns.join(QStringLiteral(", ")) +
                     QStringLiteral(") VALUES (") + sqlPlaceholders(columns.size() + 1) + u')',
                 QVariantList{employeeId} + values);
}
}  // namespace

SignedInUser readSignedInUser() {
    if (!gCurrentUser) return {};
    QStringList rights;
    for (const QString& column : UserRights::columns()) rights << QStringLiteral("s.") + column;
    Recordset rs = db().open(
        QStringLiteral("SELECT m.Right_Code1, m.Right_Code2, s.EmployeeID AS RightsOf, ") +
            rights.join(QStringLiteral(", ")) +
            QStringLiteral(
                " FROM PASSWORD..tbPasswordMain m LEFT JOIN tbPharmaUserSettings s ON s.EmployeeID = "
                "m.EmployeeId WHERE m.EmployeeId = %1 AND m.DepartmentID = %1 AND ISNULL(m.Status, 'A') = 'A'")
                .arg(textKey()),
        {gUserCode, gCurrentUser->PasswordDeptCode});
    if (rs.eof()) return {};
    const bool marked = rs.text(QStringLiteral("Right_Code1")).trimmed() == QLatin1String("A") &&
                        rs.text(QStringLiteral("Right_Code2")).trimmed() == QLatin1String("S");
    return {true, marked, rightsOf(rs, QStringLiteral("RightsOf"))};
}

bool signedInSupervisor() { return readSignedInUser().supervisor; }

UserRights ReadUserRights(const QString& employeeId) {
    return rightsOf(db().open(QStringLiteral("Select * From tbPharmaUserSettings Where EmployeeID = %1").arg(textKey()),
                              {employeeId}),
                    QStringLiteral("EmployeeID"));
}

Refusal SaveUserRights(const QString& employeeId, const UserRights& loaded, const UserRights& wanted) {
    UnitOfWork work(db());
    // Held first: the signed-in user's read below joins the same table.
    const UserRights now = rightsOf(
        db().openHeld(QStringLiteral("SELECT * FROM ") + heldTable(QStringLiteral("tbPharmaUserSettings")) +
                          QStringLiteral(" WHERE EmployeeID = ") + textKey(),
                      {employeeId}),
        QStringLiteral("EmployeeID"));
    if (!signedInSupervisor())
        throw Refusal(QStringLiteral("Only a supervisor may change the user rights. Nothing was saved."),
                      QStringLiteral("MESSAGE"), Prompt::Icon::Exclamation);
    if (now.stored != loaded.stored || shownFlags(now) != shownFlags(loaded))
        return Refusal(QStringLiteral("The rights of this employee were changed at another workstation since they "
                                      "were shown. Nothing was saved; the rights shown now are those stored."),
                       QStringLiteral("MESSAGE"), Prompt::Icon::Exclamation);
    writeRights(employeeId, loaded, wanted);
    work.commit();
    return {};
}

EmployeeTitle employeeTitle(const QString& employeeId) {
    const QString id = employeeId.trimmed();
    Recordset rs = db().open(
        QStringLiteral("SELECT LastName, FirstName, Position FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = %1")
            .arg(textKey()),
        {id});
    if (rs.eof()) return {id, {}};
    const QString last = rs.text(QStringLiteral("LastName")).trimmed();
    const QString first = rs.text(QStringLiteral("FirstName")).trimmed();
    return {first.isEmpty() ? last : last + QStringLiteral(", ") + first, rs.text(QStringLiteral("Position"))};
}

QString EmployeeName(const QString& employeeId) { return employeeTitle(employeeId).name; }

}  // namespace tablora
