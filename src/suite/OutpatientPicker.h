#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for out-patient visits, to pick one.
class OutpatientPicker : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("PATIENT_DATA..tbOutPatient"); }
};

}  // namespace tablora
