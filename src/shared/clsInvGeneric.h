#pragma once
#include <QString>

namespace tablora {

class Database;

// One generic name of the item master.
class clsInvGeneric {
public:
    QString GenericID;
    QString GenericName;

    // Clears the record, then loads the generic name when it exists.
    void Init(Database& connection, const QString& genericId);
};

}  // namespace tablora
