#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for dispensers, to pick one.
class DispenserPicker : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("PASSWORD..tbPasswordMaster"); }
};

}  // namespace tablora
