#pragma once
#include <QString>

namespace tablora {

class Database;

// A component of the hospital suite. It connects to the run's database when
// given the sign-in connection's string, and refuses when that database does
// not serve the tables it works on.
class SuiteComponent {
public:
    virtual ~SuiteComponent() = default;
    bool InitConnection(const QString& connectionString);
    bool connected() const { return m_db != nullptr; }

protected:
    // The table whose presence the component needs ("BUILD_FILE..tbCoCompany").
    virtual QString requiredTable() const = 0;
    Database& db() const;
    // The signed-in session's database, whether or not this component connected.
    static Database& sessionDb();

private:
    Database* m_db = nullptr;
};

}  // namespace tablora
