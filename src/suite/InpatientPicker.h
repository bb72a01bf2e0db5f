#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for admitted patients, to pick one.
class InpatientPicker : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("PATIENT_DATA..tbPatient"); }
};

}  // namespace tablora
