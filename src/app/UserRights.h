#pragma once
#include "platform/Refusal.h"

#include <QString>
#include <QStringList>
#include <array>

namespace tablora {

// One employee's row of tbPharmaUserSettings.
struct UserRights {
    // The nine rights of every site, in the order the editor shows them.
    static const QStringList& columns();
    std::array<bool, 9> rights{};
    bool incomeReport = false;      // TEZOL only
    bool correctedReports = false;  // GUFA only
    bool stored = false;            // the employee has a row

    bool right(const QString& column) const { return rights[size_t(columns().indexOf(column))]; }
};

// The signed-in employee as the tables hold them now, never as at the sign-in:
// another workstation may have taken a status, the mark or a right away since.
struct SignedInUser {
    // The sign-in's row (PASSWORD..tbPasswordMain, the sign-in's department) is there and active.
    bool active = false;
    // An active row marked "A" "S": the rights editor and the audit trail.
    bool supervisor = false;
    // The rights of an active row; none otherwise.
    UserRights rights;
};
// One statement; inside a unit of work it reads what that unit commits on.
SignedInUser readSignedInUser();
// Whether the signed-in user may edit the rights and read the audit trail now.
bool signedInSupervisor();

// All false when the employee has no row.
UserRights ReadUserRights(const QString& employeeId);
// Writes, in one unit of work, the flags of the employee's row that the editor
// changed from what it loaded (the nine, and the site's own at TEZOL and
// GUFA), the row first held. Throws a Refusal, nothing stored, unless the
// signed-in user is a supervisor as it saves; returns one, nothing stored,
// when the row is no longer as loaded: another workstation changed it.
Refusal SaveUserRights(const QString& employeeId, const UserRights& loaded, const UserRights& wanted);
// An employee as a printout names them: "LASTNAME, FIRSTNAME" (the number
// itself when nobody has it) and the position held.
struct EmployeeTitle {
    QString name, position;
};
EmployeeTitle employeeTitle(const QString& employeeId);
// The name of employeeTitle.
QString EmployeeName(const QString& employeeId);

}  // namespace tablora
