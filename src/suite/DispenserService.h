#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for dispensers (checkers).
class DispenserService : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("PASSWORD..tbPasswordMaster"); }
};

}  // namespace tablora
