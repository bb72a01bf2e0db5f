#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for out-patient records.
class OutpatientService : public SuiteComponent {
public:
    // Loads one out-patient visit; false (fields emptied) when there is none.
    bool Search(const QString& opdNumber);

    QString OPDNumber, HospitalNumber, PatientName, Doctor, Age, Sex, AccountNumber, AccountName;
    QString DoctorCode;

protected:
    QString requiredTable() const override { return QStringLiteral("PATIENT_DATA..tbOutPatient"); }
};

}  // namespace tablora
