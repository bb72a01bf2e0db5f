#include "main/IdleTime.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"

namespace tablora::workqueue {

int IdleTime() {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.IdleTime"));
    try {
        scope.line(100);
        Recordset rs = db().open(
            QStringLiteral("Select isnull(PHCSRIdleTime,59) [PHCSRIdleTime] from Patient_Data..tbHospitalInfo"));
        return rs.value(QStringLiteral("PHCSRIdleTime")).toInt();
    } catch (...) {
        scope.raise();
    }
}

}  // namespace tablora::workqueue
