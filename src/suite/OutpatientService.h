#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for out-patient records.
class OutpatientService : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("PATIENT_DATA..tbOutPatient"); }
};

}  // namespace tablora
