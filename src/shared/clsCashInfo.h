#pragma once
#include "database/Recordset.h"

#include <QString>

namespace tablora {

// Why the revoke of an assessment or surcharge revoked none of its lines, as
// the end of a sentence: revoked at another workstation, paid meanwhile, gone.
QString notRevokedReason(const QString& reference);

// The cash lists of the work queue (paid, unpaid and revoked assessments,
// take-home and refill prescriptions), revoking an assessment, and the
// hospital's name and address for the reports.
class clsCashInfo {
public:
    clsCashInfo();

    QString ServerDate;
    QString HospitalName;
    QString HospitalAddress;

    // Each list reopens the one list of the instance and returns it.
    Recordset& LoadPharmaPaidAssessment(qint16 option, const QString& search);
    Recordset& LoadPharmaPaidAssessmentItems(const QString& reference);
    Recordset& LoadPharmaAssessment(qint16 option, const QString& search);
    Recordset& LoadPharmaPrescription(qint16 option, qint16 takeHome);

    // True only when the assessment is revoked (the procedure's count of
    // lines it revoked), with the audit line in the same unit of work; a
    // line paid meanwhile stays, and the user is told which, with its O.R.
    // Otherwise the user is told why, once nothing is held.
    bool Revoke_Assessment(const QString& reference, const QString& auditLine = {});
    bool GetHospitalInfo();
    void Update_CashCommunication(const QString& reference);
    QString GetCashAdmNum(const QString& reference);

    // The shared instance; its creation reads the hospital's name and address.
    static clsCashInfo& shared();

private:
    Recordset m_list;
};

}  // namespace tablora
