#include "shared/clsInvMaster.h"
#include "app/ItemLookups.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"

namespace tablora {

void clsInvMaster::Init(Database& connection, const QString& itemId) {
    ErrorScope scope(QStringLiteral("prjTablora.clsInvMaster.Init"));
    try {
        m_connection = &connection;
        ItemID.clear();
        ItemName.clear();
        ItemDesc.clear();
        IsPNF = false;
        m_supplierId.clear();
        m_genericId.clear();
        Recordset rs = ItemMasterRow(connection, itemId);
        if (rs.eof()) return;
        ItemID = rs.text(QStringLiteral("ItemID"));
        ItemName = rs.text(QStringLiteral("ItemName"));
        ItemDesc = rs.text(QStringLiteral("ItemDesc"));
        IsPNF = toBool(rs.value(QStringLiteral("PNF")));
        m_supplierId = rs.text(QStringLiteral("SupplierID"));
        m_genericId = rs.text(QStringLiteral("GenericID"));
    } catch (...) {
        scope.raise();
    }
}

// An item without a generic (or an unknown one) answers with an empty record.
clsInvGeneric& clsInvMaster::Generic() {
    ErrorScope scope(QStringLiteral("prjTablora.clsInvMaster.Generic"));
    try {
        if (!m_generic) m_generic = std::make_unique<clsInvGeneric>();
        if (m_generic->GenericID != m_genericId) {
            if (m_genericId.isEmpty() || !m_connection)
                *m_generic = clsInvGeneric();
            else
                m_generic->Init(*m_connection, m_genericId);
        }
        return *m_generic;
    } catch (...) {
        scope.raise();
    }
}

clsInvSupplier& clsInvMaster::Supplier() {
    ErrorScope scope(QStringLiteral("prjTablora.clsInvMaster.Supplier"));
    try {
        if (!m_supplier) m_supplier = std::make_unique<clsInvSupplier>();
        if (m_supplier->SupplierID != m_supplierId) {
            if (m_supplierId.isEmpty() || !m_connection)
                *m_supplier = clsInvSupplier();
            else
                m_supplier->Init(*m_connection, m_supplierId);
        }
        return *m_supplier;
    } catch (...) {
        scope.raise();
    }
}

}  // namespace tablora
