#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for doctors, to pick one.
class DoctorPicker : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("BUILD_FILE..tbCoDoctor"); }
};

}  // namespace tablora
