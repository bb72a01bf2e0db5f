#pragma once
#include <QString>

namespace tablora {

class Database;

// A business class of company accounts, limited to the medicine classes.
class clsBusinessClass {
public:
    QString Code;
    QString Description;
    QString Status;
    void setActiveConnection(Database* connection) { m_connection = connection; }

    bool LoadBusinessClass(const QString& code);
    bool SearchBusinessClass(const QString& searchText);

private:
    void reset();
    Database* m_connection = nullptr;
};

}  // namespace tablora
