#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for drugs by generic name, to pick one.
class GenericDrugPicker : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbInvMaster"); }
};

}  // namespace tablora
