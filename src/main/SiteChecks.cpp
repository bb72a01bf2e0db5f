#include "main/SiteChecks.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"

namespace tablora::workqueue {

bool IsSatelliteLocation() {
    Recordset rs = db().call(QStringLiteral("Pharma_GetDispensingLocation"));
    return !rs.eof() && toBool(rs.value(QStringLiteral("isSatelite")));
}

bool IsNoDirectReturnSupplies() {
    return !db().open(QStringLiteral("SELECT * FROM STATION..tbNurseSetup WHERE FIELD = 'NoDirectReturnSupplies' AND Value = '1'"))
                .eof();
}

int IdleTime() {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.IdleTime"));
    try {
        scope.line(100);
        Recordset rs = db().open(QStringLiteral("Select isnull(PHCSRIdleTime,59) [PHCSRIdleTime] from Patient_Data..tbHospitalInfo"));
        return rs.value(QStringLiteral("PHCSRIdleTime")).toInt();
    } catch (...) {
        scope.raise();
    }
}

}  // namespace tablora::workqueue
