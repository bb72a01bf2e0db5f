#include "shared/clsInvSupplier.h"
#include "database/Database.h"
#include "platform/AppError.h"

namespace tablora {

void clsInvSupplier::Init(Database& connection, const QString& supplierId) {
    ErrorScope scope(QStringLiteral("prjTablora.clsInvSupplier.Init"));
    try {
        SupplierID.clear();
        SupplierName.clear();
        Recordset rs = connection.openOnce(
            QStringLiteral("select * from tbInvSupplier where SupplierID = %1").arg(textKey()), {supplierId});
        if (rs.eof()) return;
        SupplierID = rs.text(QStringLiteral("SupplierID"));
        SupplierName = rs.text(QStringLiteral("SupplierName"));
    } catch (...) {
        scope.raise();
    }
}

}  // namespace tablora
