#include "suite/SessionLogin.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/PasswordCipher.h"
#include "platform/Prompt.h"
#include "suite/frmSessionLogin.h"

namespace tablora {

namespace {
Database* g_active = nullptr;
}  // namespace

SessionLogin::SessionLogin() = default;

SessionLogin::~SessionLogin() {
    if (g_active == m_db.get()) g_active = nullptr;
}

Database* SessionLogin::activeDatabase() { return g_active; }

void SessionLogin::ShowMain() {
    frmSessionLogin window(*this);
    Prompt::exec(&window);
}

bool SessionLogin::connect(const ConnectionSettings& settings, QString* error) {
    try {
        std::unique_ptr<Database> db = settings.kind == ConnectionSettings::Kind::Odbc
                                           ? Database::openOdbc(settings.odbcConnection)
                                           : Database::openEmbedded(settings.folder, true);
        ServerName = settings.kind == ConnectionSettings::Kind::Odbc ? QStringLiteral("ODBC") : settings.folder;
        useDatabase(std::move(db));
        return true;
    } catch (const AppError& e) {
        if (error) *error = e.description();
        return false;
    }
}

void SessionLogin::useDatabase(std::unique_ptr<Database> db) {
    if (g_active == m_db.get()) g_active = nullptr;
    m_db = std::move(db);
    m_connected = false;
    g_active = m_db.get();
}

bool SessionLogin::signIn(const QString& employeeCode, const QString& password, QString* error) {
    m_connected = false;
    if (!m_db) {
        if (error) *error = QStringLiteral("There is no connection to the server.");
        return false;
    }
    // A database that cannot answer (a damaged file, a lost link, a refused login) is a reason, told on the window.
    try {
        if (checkPassword(employeeCode, password)) return true;
    } catch (const AppError& e) {
        if (error) *error = QStringLiteral("Unable to sign in: the database could not be read.\r\n") + e.description();
        return false;
    }
    if (error) *error = QStringLiteral("Invalid employee code or password. Please try again.");
    return false;
}

bool SessionLogin::checkPassword(const QString& employeeCode, const QString& password) {
    Recordset rs = m_db->open(
        QStringLiteral(
            "SELECT m.EmployeeId, m.Password, e.LastName, e.FirstName, e.Position "
            "FROM PASSWORD..tbPasswordMain m LEFT JOIN PASSWORD..tbPasswordMaster e ON e.EmployeeID = m.EmployeeId "
            "WHERE m.EmployeeId = %1 AND m.DepartmentID = %1 AND ISNULL(m.Status, 'A') = 'A'")
            .arg(textKey()),
        {employeeCode.trimmed(), PasswordDeptCode});
    const QString enciphered = PasswordCipher(QStringLiteral("E"), kPasswordKey, password);
    for (; !rs.eof(); rs.MoveNext()) {
        if (rs.text(QStringLiteral("Password")) != enciphered) continue;
        EmployeeCode = rs.text(QStringLiteral("EmployeeId"));
        const QString last = rs.text(QStringLiteral("LastName")).trimmed();
        const QString first = rs.text(QStringLiteral("FirstName")).trimmed();
        EmployeeName = first.isEmpty() ? last : last + QStringLiteral(", ") + first;
        Position = rs.text(QStringLiteral("Position"));
        UserID = EmployeeCode;
        m_connected = true;
        return true;
    }
    return false;
}

void SessionLogin::takeOver(const QString& employeeCode, const QString& name, const QString& position) {
    EmployeeCode = employeeCode;
    EmployeeName = name;
    Position = position;
}

}  // namespace tablora
