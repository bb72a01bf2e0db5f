#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for in-patient records, pending-communication and unit-dose lists.
class PatientService : public SuiteComponent {
protected:
    QString requiredTable() const override { return QStringLiteral("PATIENT_DATA..tbPatient"); }
};

}  // namespace tablora
