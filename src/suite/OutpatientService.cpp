#include "suite/OutpatientService.h"
#include "database/Database.h"
#include "platform/PersonName.h"
#include "platform/VbDate.h"

namespace tablora {

bool OutpatientService::Search(const QString& opdNumber) {
    OPDNumber.clear();
    HospitalNumber.clear();
    PatientName.clear();
    DoctorCode.clear();
    Doctor.clear();
    SeniorCitizen = false;
    Age.clear();
    Sex.clear();
    AccountNumber.clear();
    AccountName.clear();
    const QString id = opdNumber.trimmed();
    if (id.isEmpty()) return false;
    Recordset rs = db().open(
        QStringLiteral(
            "SELECT v.IDNum, v.HospNum, v.AccountNum, v.DoctorID, m.LastName, m.FirstName, m.MiddleName, m.Sex, "
            "m.BirthDate, m.SeniorCitizenID, d.LastName AS DocLast, d.FirstName AS DocFirst, c.Company "
            "FROM PATIENT_DATA..tbOutPatient v LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = v.HospNum "
            "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.doctorid = v.DoctorID "
            "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = v.AccountNum WHERE v.IDNum = %1")
            .arg(textKey()),
        {id});
    if (rs.eof()) return false;
    OPDNumber = rs.text(QStringLiteral("IDNum"));
    HospitalNumber = rs.text(QStringLiteral("HospNum"));
    PatientName = personName(rs.text(QStringLiteral("LastName")), rs.text(QStringLiteral("FirstName")),
                             rs.text(QStringLiteral("MiddleName")));
    DoctorCode = rs.text(QStringLiteral("DoctorID"));
    if (!rs.text(QStringLiteral("DocLast")).isEmpty())
        Doctor = personName(rs.text(QStringLiteral("DocLast")), rs.text(QStringLiteral("DocFirst")));
    Sex = rs.text(QStringLiteral("Sex"));
    const QDate birth = toDateTime(rs.value(QStringLiteral("BirthDate"))).date();
    if (birth.isValid()) {
        const QDate today = db().serverNow().date();
        Age = QString::number(today.year() - birth.year() -
                              (today < birth.addYears(today.year() - birth.year()) ? 1 : 0));
    }
    SeniorCitizen = !rs.text(QStringLiteral("SeniorCitizenID")).trimmed().isEmpty() || Age.toInt() >= 60;
    AccountNumber = rs.text(QStringLiteral("AccountNum"));
    AccountName = AccountNumber == HospitalNumber ? PatientName : rs.text(QStringLiteral("Company"));
    return true;
}

}  // namespace tablora
