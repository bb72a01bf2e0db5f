#pragma once
#include "database/Recordset.h"

#include <QString>
#include <optional>

namespace tablora {

// The registered patient behind a cash customer, the lists of the patient
// pick-list, and a few single lookups of cash assessment.
class clsAssessInfo {
public:
    QString Age;
    double MarkUp = 0;
    QString RoomClass;
    QString RoomID;
    QString MedDescription;
    QString MedicareType;
    QString CivilStatus;
    QString BirthDate;
    QString Sex;
    QString Barangay;
    QString HouseStreet;
    QString Address;
    QString ZipCode;
    QString MiddleName;
    QString FirstName;
    QString LastName;
    QString HospNumber;
    QString IDnumber;

    // Registered patients; maxRows 0 leaves the list's length to the procedure. A list read page by page
    // names the last row it showed (last name, first name, admission number): the rows after it come.
    Recordset PatientList(qint16 listOption, qint16 option2, const QString& search, const QString& confinement,
                          int maxRows = 0, const QVariantList& after = {});
    // Paid cash lines of a name; nothing when none matches.
    std::optional<Recordset> PatientListCashReturn(const QString& search);
    // Clears the patient, then loads the first match with room and room class.
    bool PatientInformationFound(qint16 listOption, qint16 option2, const QString& search);
    bool GetMedicareType(const QString& patientNumber);
    QString GetPatientTotalCharges(const QString& patientNumber);
    double GetMaxCharges();
    QString GetGeneric(const QString& itemId);

    static clsAssessInfo& shared();

private:
    void clearPatient();
    void GetRoomInfo();
    void GetRoomNum();
};

}  // namespace tablora
