#include "shared/clsInvGeneric.h"
#include "database/Database.h"
#include "platform/AppError.h"

namespace tablora {

void clsInvGeneric::Init(Database& connection, const QString& genericId) {
    ErrorScope scope(QStringLiteral("prjTablora.clsInvGeneric.Init"));
    try {
        GenericID.clear();
        GenericName.clear();
        Recordset rs = connection.openOnce(
            QStringLiteral("select * from tbForGeneric where GenericID = %1").arg(textKey()), {genericId});
        if (rs.eof()) return;
        GenericID = rs.text(QStringLiteral("GenericID"));
        GenericName = rs.text(QStringLiteral("GenericName"));
    } catch (...) {
        scope.raise();
    }
}

}  // namespace tablora
