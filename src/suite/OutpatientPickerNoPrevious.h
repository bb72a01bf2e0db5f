#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for today's out-patient visits, to pick one.
class OutpatientPickerNoPrevious : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("PATIENT_DATA..tbOutPatient"); }
};

}  // namespace tablora
