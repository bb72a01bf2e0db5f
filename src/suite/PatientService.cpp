#include "suite/PatientService.h"
#include "database/Database.h"
#include "database/procedures/WorkQueue.h"
#include "platform/PersonName.h"
#include "platform/VbDate.h"

namespace tablora {

Recordset PatientService::LoadCommunication(const QString& strStation, const QString& strSearch, int intOption,
                                            int intSorted, const QString& strInOut) {
    return pendingRequestPatients(db(), strStation, strSearch, intOption, intSorted, strInOut, false);
}

Recordset PatientService::ListUnitDosePatients(const QString& stationId, int intOption, int intSorted) {
    Database& d = db();
    QString inner = QStringLiteral(
        "SELECT IdNum, MAX(StationID) AS StationID FROM STATION..tbNurseUnitDose "
        "WHERE ISNULL(RecordStatus, '') <> 'R' AND ISNULL(PharmaStatus, '') <> 'R'");
    QVariantList params;
    if (intOption == 2) {
        inner += QStringLiteral(" AND StationID = ?");
        params << stationId.trimmed();
    }
    inner += QStringLiteral(" GROUP BY IdNum");
    const QString name = sqlConcat(
        {QStringLiteral("ISNULL(p.LastName, '')"), QStringLiteral("', '"), QStringLiteral("ISNULL(p.FirstName, '')")});
    const QString shown = QStringLiteral("CASE WHEN ISNULL(r.RxOn, 0) = 1 THEN ") +
                          sqlConcat({QStringLiteral("'(RX)-'"), name}) + QStringLiteral(" ELSE ") + name +
                          QStringLiteral(" END");
    QString sql = QStringLiteral("SELECT p.HospNum AS [Hospital #], q.IdNum AS [Admission #], ") + name +
                  QStringLiteral(" AS [Patient Name], ") + shown + QStringLiteral(" AS Patient, ") + name +
                  QStringLiteral(" AS Name, p.RoomID AS Room, q.StationID AS StationID FROM (") + inner +
                  QStringLiteral(
                      ") q JOIN PATIENT_DATA..tbPatient p ON p.IDNum = q.IdNum "
                      "LEFT JOIN tbPharmaRxMark r ON r.IDNum = q.IdNum WHERE p.DCRDate IS NULL");
    sql += intSorted == 2 ? QStringLiteral(" ORDER BY 3, 2") : QStringLiteral(" ORDER BY 2");
    return d.open(sql, params);
}

void PatientService::clearInfo() {
    AdmissionNumber = HospitalNumber = PatientName = StationID = Station = RoomNumber = Room = QString();
    DoctorID = Doctor = Company = Age = Sex = QString();
    SeniorCitizen = false;
}

bool isInPatientId(const QString& id) {
    const QString t = id.trimmed();
    return !t.isEmpty() && t.back() >= u'0' && t.back() <= u'9';
}

bool PatientService::LoadInfo(const QString& patientId) {
    clearInfo();
    const QString id = patientId.trimmed();
    const bool admitted = isInPatientId(id);
    const QString table = admitted ? QStringLiteral("PATIENT_DATA..tbPatient")
                                   : QStringLiteral("PATIENT_DATA..tbOutPatient");
    const QString room = admitted ? QStringLiteral("v.RoomID") : QStringLiteral("''");
    Recordset rs = db().open(
        QStringLiteral("SELECT v.IDNum, v.HospNum, v.AccountNum, v.DoctorID, ") + room +
            QStringLiteral(" AS RoomID, m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, "
                           "m.SeniorCitizenID, r.Description AS Room, r.StationID, s.Station, "
                           "d.LastName AS DocLast, d.FirstName AS DocFirst, c.Company FROM ") +
            table +
            QStringLiteral(" v LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = v.HospNum "
                           "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = ") +
            room +
            QStringLiteral(
                " LEFT JOIN BUILD_FILE..tbCoStation s ON s.StationID = r.StationID "
                "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.doctorid = v.DoctorID "
                "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = v.AccountNum AND v.AccountNum <> v.HospNum "
                "WHERE v.IDNum = ?"),
        {id});
    if (rs.eof()) return false;
    AdmissionNumber = rs.text(QStringLiteral("IDNum"));
    HospitalNumber = rs.text(QStringLiteral("HospNum"));
    PatientName = personName(rs.text(QStringLiteral("LastName")), rs.text(QStringLiteral("FirstName")),
                             rs.text(QStringLiteral("MiddleName")));
    StationID = rs.text(QStringLiteral("StationID"));
    Station = rs.text(QStringLiteral("Station"));
    RoomNumber = rs.text(QStringLiteral("RoomID"));
    Room = rs.text(QStringLiteral("Room"));
    DoctorID = rs.text(QStringLiteral("DoctorID"));
    if (!rs.text(QStringLiteral("DocLast")).isEmpty())
        Doctor = personName(rs.text(QStringLiteral("DocLast")), rs.text(QStringLiteral("DocFirst")));
    Company = rs.text(QStringLiteral("Company"));
    Sex = rs.text(QStringLiteral("Sex"));
    const QDate birth = toDateTime(rs.value(QStringLiteral("BirthDate"))).date();
    int years = 0;
    if (birth.isValid()) {
        const QDate today = db().serverNow().date();
        years = today.year() - birth.year() - (today < birth.addYears(today.year() - birth.year()) ? 1 : 0);
        Age = QString::number(years);
    }
    SeniorCitizen = !rs.text(QStringLiteral("SeniorCitizenID")).trimmed().isEmpty() || years >= 60;
    return true;
}

}  // namespace tablora
