#include "shared/clsPatient.h"
#include "app/PatientChecks.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/RunState.h"

namespace tablora {

namespace {
RunInstance<clsPatient>& sharedPatient() {
    static RunInstance<clsPatient> instance;
    return instance;
}
}  // namespace

clsPatient& clsPatient::shared() { return sharedPatient().get(); }

void clsPatient::releaseShared() { sharedPatient().reset(); }

void clsPatient::clear() { *this = clsPatient(); }

bool clsPatient::Search(const QString& hospitalNumber) {
    clear();
    Recordset rs = db().call(QStringLiteral("Pharma_MasterPatientInfo"), {hospitalNumber});
    if (rs.eof()) return false;
    MasterAccountCode = rs.text(QStringLiteral("MasterAccountCode"));
    MasterAccountName = rs.text(QStringLiteral("MasterAccountName"));
    HospitalNumber = rs.text(QStringLiteral("HospNum"));
    Age = rs.text(QStringLiteral("Age"));
    Sex = rs.text(QStringLiteral("Sex"));
    PatientName = rs.text(QStringLiteral("PatientName"));
    return true;
}

bool clsPatient::checkPatientCMPendingRequest(const QString& admissionNumber) {
    return !db().open(QStringLiteral(
                          "SELECT isPosted, ChargeSlip, HospNum, IdNum FROM tbPharmaCommunication WHERE IDNum = %1 "
                          "AND (isPosted IS NULL OR isPosted = '' OR isPosted = 0) AND RevenueID = 'PC' "
                          "AND (RecordStatus IS NULL OR RecordStatus = '') ")
                          .arg(textKey()),
                      {admissionNumber})
                .eof();
}

bool clsPatient::isBilled(const QString& admissionNumber) { return ReadAdmissionBilling(admissionNumber).billClosed(); }

}  // namespace tablora
