// Log-ins of the pharmacy and the rights of its employees.
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {
QString employeeName() {
    return QStringLiteral(
        "CASE WHEN ISNULL(trim(e.FirstName), '') = '' THEN ISNULL(trim(e.LastName), '') "
        "ELSE trim(e.LastName) || ', ' || trim(e.FirstName) END");
}
}  // namespace

void registerUserSettingProcedures(ProcedureRegistry& registry) {
    // The active log-in of an employee in a department.
    registry.add(
        {QStringLiteral("Pharma_GetPassword"),
         {{QStringLiteral("@EmployeeID"), ParamType::Text, 15}, {QStringLiteral("@DepartmentID"), ParamType::Text, 5}},
         [](Database& db, const ProcArgs& a) {
             return db.open(
                 QStringLiteral("SELECT m.EmployeeId, m.Password, ") + employeeName() +
                     QStringLiteral(" AS Name, ISNULL(m.Right_Code1, '') || ISNULL(m.Right_Code2, '') AS Rights, "
                                    "e.Position FROM PASSWORD..tbPasswordMain m "
                                    "LEFT JOIN PASSWORD..tbPasswordMaster e ON e.EmployeeID = m.EmployeeId "
                                    "WHERE m.EmployeeId = ? AND m.DepartmentID = ? AND ISNULL(m.Status, 'A') = 'A'"),
                 {a.text(QStringLiteral("EmployeeID")), a.text(QStringLiteral("DepartmentID"))});
         }});

    // Pharmacy employees whose code or name starts with the text.
    registry.add(
        {QStringLiteral("Pharma_SearchEmployee"),
         {{QStringLiteral("@Search"), ParamType::Text, 50}},
         [](Database& db, const ProcArgs& a) {
             const QString like = a.text(QStringLiteral("Search")).trimmed() + u'%';
             return db.open(
                 QStringLiteral("SELECT m.EmployeeId AS [Employee Code], ") + employeeName() +
                     QStringLiteral(" AS Name FROM PASSWORD..tbPasswordMain m "
                                    "LEFT JOIN PASSWORD..tbPasswordMaster e ON e.EmployeeID = m.EmployeeId "
                                    "WHERE m.DepartmentID = '15' AND (m.EmployeeId LIKE ? OR e.LastName LIKE ? "
                                    "OR e.FirstName LIKE ?) ORDER BY e.LastName, e.FirstName, m.EmployeeId"),
                 {like, like, like});
         }});
}

}  // namespace tablora
