#pragma once
#include <QString>

namespace tablora {

// Master data of one patient by hospital number, and two questions about an
// admission: an unposted station return, and a closed bill.
class clsPatient {
public:
    QString MasterAccountCode;
    QString MasterAccountName;
    QString HospitalNumber;
    QString Age;
    QString Sex;
    QString PatientName;

    // Clears the record, then loads the first row found; false when none.
    bool Search(const QString& hospitalNumber);
    bool checkPatientCMPendingRequest(const QString& admissionNumber);
    // The bill is closed, read as the charging windows read it.
    bool isBilled(const QString& admissionNumber);

    // The program's shared instance, released with the main window.
    static clsPatient& shared();
    static void releaseShared();

private:
    void clear();
};

}  // namespace tablora
