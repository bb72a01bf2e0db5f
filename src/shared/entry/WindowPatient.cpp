#include "shared/entry/WindowPatient.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"

namespace tablora {

WindowPatient admittedPatient(const PatientService& patient, const QString& roomShown) {
    return {patient.AdmissionNumber,
            patient.HospitalNumber,
            patient.PatientName,
            patient.RoomNumber,
            QString(),
            patient.Doctor,
            patient.Age,
            patient.Sex.left(1),
            patient.StationID + QStringLiteral(" - ") + patient.Station,
            patient.Company,
            roomShown};
}

WindowPatient visitPatient(const OutpatientService& visit) {
    return {visit.OPDNumber.trimmed(),
            visit.HospitalNumber.trimmed(),
            visit.PatientName.trimmed(),
            QStringLiteral("OPD"),
            visit.AccountNumber,
            visit.Doctor,
            visit.Age,
            visit.Sex.left(1),
            QString(),
            visit.AccountName,
            QString()};
}

}  // namespace tablora
