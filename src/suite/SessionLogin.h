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

    // Opens the connection the settings describe; false with a reason when it cannot.
    bool connect(const ConnectionSettings& settings, QString* error);
    // Uses an open connection (tests and the benchmark).
    void useDatabase(std::unique_ptr<Database> db);
    // Checks the employee code and password in the department; fills the employee.
    // False with the reason: a wrong code or password, or a database that could not answer.
    bool signIn(const QString& employeeCode, const QString& password, QString* error);
    // An employee whose password was checked elsewhere (the lock screen) becomes the
    // signed-in employee. What they may do is read from the tables as they act.
    void takeOver(const QString& employeeCode, const QString& name, const QString& position);

    // The database of the component that signed in last, for the other components.
    static Database* activeDatabase();

private:
    // Fills the employee whose code and password match; database errors pass on.
    bool checkPassword(const QString& employeeCode, const QString& password);

    std::unique_ptr<Database> m_db;
    bool m_connected = false;
};

}  // namespace tablora
