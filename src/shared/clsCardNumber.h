#pragma once
#include <QString>

namespace tablora {

class Database;

// A registered discount card with its type.
class clsCardNumber {
public:
    QString Code;
    QString Description;
    QString Status;
    QString CardTypeID;
    QString CardTypeName;
    void setActiveConnection(Database* connection) { m_connection = connection; }

    bool LoadCardNum(const QString& cardNumber, const QString& cardType);
    // Finds the card through the code lookup, with the chosen card's own type.
    bool SearchCardType(const QString& searchText);

private:
    void reset();
    Database* m_connection = nullptr;
};

}  // namespace tablora
