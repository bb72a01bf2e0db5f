#pragma once
#include <QString>
#include <QStringList>
#include <array>

namespace tablora {

// One employee's row of tbPharmaUserSettings.
struct UserRights {
    // The nine rights of every site, in the order the save procedure takes them.
    static const QStringList& columns();
    std::array<bool, 9> rights{};
    bool incomeReport = false;      // TEZOL only
    bool correctedReports = false;  // GUFA only

    bool right(const QString& column) const { return rights[size_t(columns().indexOf(column))]; }
};

// Whether the signed-in user may edit the rights and read the audit trail.
bool signedInSupervisor();

// All false when the employee has no row.
UserRights ReadUserRights(const QString& employeeId);
// The nine rights, and the site's own right at TEZOL and GUFA, in one unit of
// work. Throws a Refusal, nothing stored, unless the signed-in user is a
// supervisor when it saves: another may have unlocked over the editor.
void SaveUserRights(const QString& employeeId, const UserRights& rights);
// An employee as a printout names them: "LASTNAME, FIRSTNAME" (the number
// itself when nobody has it) and the position held.
struct EmployeeTitle {
    QString name, position;
};
EmployeeTitle employeeTitle(const QString& employeeId);
// The name of employeeTitle.
QString EmployeeName(const QString& employeeId);

}  // namespace tablora
