#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for dosages, to pick one.
class DosagePicker : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("BUILD_FILE..tbCoDosage"); }
};

}  // namespace tablora
