#pragma once
#include <QString>

namespace tablora {

class OutpatientService;
class PatientService;

// The patient a window loaded, kept as values: its save, slip and audit line
// read these, never the process-wide patient records another window may have
// moved since, nor the header's labels.
struct WindowPatient {
    QString patientId;  // admission or visit number
    QString hospitalNumber;
    QString name;
    QString roomNumber;
    QString account;
    QString doctor;  // the doctor's name as the header shows it
    QString age;
    QString sex;
    QString station;      // the station as the header shows it: code and name
    QString accountName;  // the company or account the header names
    QString roomShown;    // the room as a header words it (number with station or room name)
};

// The admission the patient record holds now, as a window keeps it; the room
// as the window's header words it.
WindowPatient admittedPatient(const PatientService& patient, const QString& roomShown);
// The out-patient visit the visit record holds now, as a window keeps it.
WindowPatient visitPatient(const OutpatientService& visit);

}  // namespace tablora
