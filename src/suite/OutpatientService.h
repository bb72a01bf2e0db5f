#pragma once
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for out-patient records.
class OutpatientService : public SuiteComponent {
public:
    // Loads one out-patient visit; false (fields emptied) when there is none.
    bool Search(const QString& opdNumber);

    QString OPDNumber, HospitalNumber, PatientName, DoctorCode, Doctor, Age, Sex, AccountNumber, AccountName;
    // A senior citizen: a senior-citizen id on record, or 60 years old or more.
    bool SeniorCitizen = false;

protected:
    QString requiredTable() const override { return QStringLiteral("PATIENT_DATA..tbOutPatient"); }
};

}  // namespace tablora
