#pragma once
#include <QString>

namespace tablora {

class Database;

// One supplier of the item master.
class clsInvSupplier {
public:
    QString SupplierID;
    QString SupplierName;

    // Clears the record, then loads the supplier when it exists.
    void Init(Database& connection, const QString& supplierId);
};

}  // namespace tablora
