#include "shared/entry/WindowPatient.h"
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

}  // namespace tablora
