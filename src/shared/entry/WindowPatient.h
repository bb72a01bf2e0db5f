#pragma once
#include <QString>

namespace tablora {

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
};

}  // namespace tablora
