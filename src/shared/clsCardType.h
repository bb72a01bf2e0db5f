#pragma once
#include <QString>

namespace tablora {

class Database;

// A discount-card type.
class clsCardType {
public:
    qint16 Code = 0;
    QString Description;
    QString Status;
    void setActiveConnection(Database* connection) { m_connection = connection; }

    bool LoadCardType(qint16 code);
    // Finds the type through the code lookup; false when nothing was chosen.
    bool SearchCardType(const QString& searchText);
    // Saves the type on the object's own connection; a new type takes the next code.
    bool Update();

private:
    void reset();
    void insertNew(Database& conn) const;
    Database* m_connection = nullptr;
};

}  // namespace tablora
