#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for drugs by brand name, to pick one.
class DrugPicker : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbInvMaster"); }
};

}  // namespace tablora
