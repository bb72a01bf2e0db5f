#include "suite/StationService.h"
#include "database/Database.h"

namespace tablora {

Recordset StationService::List() {
    return db().open(
        QStringLiteral("SELECT StationID, Station FROM BUILD_FILE..tbCoStation "
                       "WHERE ISNULL(Status, 'A') = 'A' ORDER BY StationID"));
}

}  // namespace tablora
