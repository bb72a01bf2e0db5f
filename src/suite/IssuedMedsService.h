#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for a patient's issued medicines and charge slips.
class IssuedMedsService : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbInvStockCard"); }
};

}  // namespace tablora
