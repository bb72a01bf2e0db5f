#include "shared/clsPatient.h"
#include "app/mdlMain.h"
#include "database/Database.h"

#include <memory>

namespace tablora {

namespace {
std::unique_ptr<clsPatient>& sharedPatient() {
    static std::unique_ptr<clsPatient> instance;
    return instance;
}
}  // namespace

clsPatient& clsPatient::shared() {
    if (!sharedPatient()) sharedPatient() = std::make_unique<clsPatient>();
    return *sharedPatient();
}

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
    return !db().open(QStringLiteral("SELECT isPosted, ChargeSlip, HospNum, IdNum FROM tbPharmaCommunication WHERE IDNum = ? "
                                     "AND (isPosted IS NULL OR isPosted = '' OR isPosted = 0) AND RevenueID = 'PC' "
                                     "AND (RecordStatus IS NULL OR RecordStatus = '') "),
                      {admissionNumber})
                .eof();
}

bool clsPatient::isBilled(const QString& admissionNumber) {
    Recordset rs = db().open(QStringLiteral("Select Idnum, BillingDate from PATIENT_DATA..tbpatient where idnum = ?"),
                             {admissionNumber});
    return !rs.eof() && !rs.value(QStringLiteral("BillingDate")).isNull();
}

}  // namespace tablora
