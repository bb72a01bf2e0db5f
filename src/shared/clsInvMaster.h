#pragma once
#include "shared/clsInvGeneric.h"
#include "shared/clsInvSupplier.h"

#include <QString>
#include <memory>

namespace tablora {

class Database;

// One item of the item master, with its supplier and generic name loaded on
// demand and reloaded only when the item's supplier or generic changes.
class clsInvMaster {
public:
    QString ItemID;
    QString ItemName;
    QString ItemDesc;
    bool IsPNF = false;

    // Clears the item, then loads it; an unknown item leaves it empty.
    void Init(Database& connection, const QString& itemId);
    clsInvGeneric& Generic();
    clsInvSupplier& Supplier();

private:
    Database* m_connection = nullptr;
    QString m_supplierId;
    QString m_genericId;
    std::unique_ptr<clsInvSupplier> m_supplier;
    std::unique_ptr<clsInvGeneric> m_generic;
};

}  // namespace tablora
