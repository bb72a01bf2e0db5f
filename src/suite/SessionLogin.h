#pragma once
#include "suite/ConnectionSettings.h"

#include <QString>
#include <memory>

namespace tablora {

class Database;

// The suite's sign-in component: shows the sign-in window, opens the run's
// one connection and knows the signed-in employee.
class SessionLogin {
public:
    SessionLogin();
    ~SessionLogin();

    QString PasswordDeptCode;
    // Shows the sign-in window; returns when it closes.
    void ShowMain();
    bool Connected() const { return m_connected; }
    Database* SQLConnection() const { return m_db.get(); }
    QString EmployeeCode, EmployeeName, Position;
    QString ServerName, UserID, ServerPassword;
    // True for an employee who may open the rights editor and the audit trail.
    bool checkusersettings() const { return m_supervisor; }

    // Opens the connection the settings describe; false with a reason when it cannot.
    bool connect(const ConnectionSettings& settings, QString* error);
    // Uses an open connection (tests and the benchmark).
    void useDatabase(std::unique_ptr<Database> db);
    // Checks the employee code and password in the department; fills the employee.
    // False with the reason: a wrong code or password, or a database that could not answer.
    bool signIn(const QString& employeeCode, const QString& password, QString* error);
    // An employee whose password was checked elsewhere (the lock screen) becomes the
    // signed-in employee; rightCodes are the two right letters, "AS" for a supervisor.
    void takeOver(const QString& employeeCode, const QString& name, const QString& position, const QString& rightCodes);

    // The database of the component that signed in last, for the other components.
    static Database* activeDatabase();

private:
    // Fills the employee whose code and password match; database errors pass on.
    bool checkPassword(const QString& employeeCode, const QString& password);

    std::unique_ptr<Database> m_db;
    bool m_connected = false;
    bool m_supervisor = false;
};

}  // namespace tablora
