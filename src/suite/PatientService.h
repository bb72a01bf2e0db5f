#pragma once
#include "database/Recordset.h"
#include "suite/SuiteComponent.h"

#include <QDateTime>

namespace tablora {

// An admission's number ends in a digit; an out-patient's visit number does not.
bool isInPatientId(const QString& id);

// The suite's component for in-patient records, pending-communication and unit-dose lists.
class PatientService : public SuiteComponent {
public:
    // Patients with pending ward requests, one row per patient and requesting station:
    // 0 hospital #, 1 patient id, 2 name, 3 room, 4 station, 5 station id,
    // 6 first request, 7 "*" for a stat request, 8 number of pending lines.
    // intOption 1 lists the station in strStation, 2 every station; intSorted 2 by
    // name, 1 first in first out, otherwise by patient id; strInOut "I" or "O".
    // strSearch narrows to names or ids beginning with it.
    Recordset LoadCommunication(const QString& strStation, const QString& strSearch, int intOption, int intSorted,
                                const QString& strInOut);
    // Admitted patients with open unit-dose orders: 0 hospital #, 1 admission #, 2 name,
    // 3 name shown ("(RX)-" + name while the Rx mark is on), 4 name, 5 room, 6 station id.
    // intOption 1 every station, 2 the station given; sort 2 by name, else by admission.
    Recordset ListUnitDosePatients(const QString& stationId, int intOption, int intSorted);

    // Loads one admission or out-patient visit; false (fields cleared) when there is none.
    bool LoadInfo(const QString& patientId);

    QString AdmissionNumber, HospitalNumber, PatientName, StationID, Station, RoomNumber, Room;
    QString DoctorID, Doctor, Company, Age, Sex;
    bool SeniorCitizen = false;

protected:
    QString requiredTable() const override { return QStringLiteral("PATIENT_DATA..tbPatient"); }

private:
    void clearInfo();
};

}  // namespace tablora
