#pragma once
#include "database/Recordset.h"
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's nursing-station list.
class StationService : public SuiteComponent {
public:
    // One row per active station with StationID and Station, in station-id order.
    Recordset List();

protected:
    QString requiredTable() const override { return QStringLiteral("BUILD_FILE..tbCoStation"); }
};

}  // namespace tablora
