#include "shared/clsAssessInfo.h"
#include "app/AccountChecks.h"
#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/RunState.h"
#include "platform/VbDate.h"

namespace tablora {

namespace {
const QString kLocation = QStringLiteral("prjTablora.clsAssessInfo.");

// Runs a lookup under its location, so that its errors are passed on with it.
template <typename F>
auto located(const char* operation, F body) -> decltype(body()) {
    ErrorScope scope(kLocation + QString::fromLatin1(operation));
    try {
        return body();
    } catch (...) {
        scope.raise();
    }
}
}  // namespace

clsAssessInfo& clsAssessInfo::shared() {
    static RunInstance<clsAssessInfo> instance;
    return instance.get();
}

void clsAssessInfo::clearPatient() {
    const QString medicareType = MedicareType;
    const QString medDescription = MedDescription;
    *this = clsAssessInfo();
    MedicareType = medicareType;
    MedDescription = medDescription;
}

Recordset clsAssessInfo::PatientList(qint16 listOption, qint16 option2, const QString& search,
                                     const QString& confinement, int maxRows, const QVariantList& after) {
    return located("PatientList", [&] {
        NamedValues args{{QStringLiteral("@OPTION"), QString::number(listOption)},
                         {QStringLiteral("@OPTION2"), QString::number(option2)},
                         {QStringLiteral("@SEARCH"), search},
                         {QStringLiteral("@ISCURRENT"), confinement}};
        if (maxRows > 0) args.append(QStringLiteral("@MAXROWS"), maxRows);
        if (after.size() == 3) {
            args.append(QStringLiteral("@AFTERLASTNAME"), after[0].toString());
            args.append(QStringLiteral("@AFTERFIRSTNAME"), after[1].toString());
            args.append(QStringLiteral("@AFTERIDNUM"), after[2].toString());
        }
        return db().callNamed(QStringLiteral("Pharma_CashAssessmentInfo"), args);
    });
}

std::optional<Recordset> clsAssessInfo::PatientListCashReturn(const QString& search) {
    return located("PatientListCashReturn", [&]() -> std::optional<Recordset> {
        Recordset rs = db().call(QStringLiteral("Pharma_SearchCashTransbyName"), {search, QStringLiteral("PH")});
        if (rs.isEmpty()) return std::nullopt;
        return rs;
    });
}

bool clsAssessInfo::PatientInformationFound(qint16 listOption, qint16 option2, const QString& search) {
    return located("PatientInformationFound", [&] {
        clearPatient();
        Recordset rs = db().call(QStringLiteral("Pharma_CashAssessmentInfo"),
                                 {QString::number(listOption), QString::number(option2), search});
        if (rs.eof()) return false;
        IDnumber = rs.text(QStringLiteral("IDNum"));
        HospNumber = rs.text(QStringLiteral("HospNum"));
        FirstName = rs.text(QStringLiteral("FirstName"));
        LastName = rs.text(QStringLiteral("LastName"));
        MiddleName = rs.text(QStringLiteral("MiddleName"));
        ZipCode = rs.text(QStringLiteral("ZipCode"));
        Barangay = rs.text(QStringLiteral("Barangay"));
        HouseStreet = rs.text(QStringLiteral("HouseStreet"));
        Address = rs.text(QStringLiteral("Address"));
        Sex = rs.text(QStringLiteral("Sex"));
        const QDateTime birth = toDateTime(rs.value(QStringLiteral("BirthDate")));
        BirthDate = birth.isValid() ? formatDate(birth, QStringLiteral("mm/dd/yyyy")) : QString();
        CivilStatus = rs.text(QStringLiteral("CivilStatusID"));
        Age = AgeInYears(BirthDate, GetServerDate().date());
        GetRoomNum();
        GetRoomInfo();
        return true;
    });
}

void clsAssessInfo::GetRoomNum() {
    located("GetRoomNum", [&] {
        Recordset rs = db().open(QStringLiteral(" Select isnull(RoomID,'') as RoomID from patient_data..tbPatient "
                                                " where idnum = %1 and hospnum = %1 ")
                                     .arg(textKey()),
                                 {IDnumber, HospNumber});
        if (!rs.eof()) RoomID = rs.text(QStringLiteral("RoomID"));
    });
}

void clsAssessInfo::GetRoomInfo() {
    located("GetRoomInfo", [&] {
        Recordset rs = db().call(QStringLiteral("Pharma_GetRoomClassAndMarkUp"), {IDnumber});
        if (rs.eof()) return;
        MarkUp = rs.valueOr(QStringLiteral("MarkUp"), 0).toDouble();
        RoomClass = rs.text(QStringLiteral("RoomClass"));
    });
}

bool clsAssessInfo::GetMedicareType(const QString& patientNumber) {
    return located("GetMedicareType", [&] {
        Recordset rs = db().call(QStringLiteral("Pharma_GetMedicareType"), {patientNumber});
        if (rs.eof()) return false;
        MedicareType = rs.text(QStringLiteral("MedicareType"));
        MedDescription = rs.text(QStringLiteral("Description"));
        return true;
    });
}

QString clsAssessInfo::GetPatientTotalCharges(const QString& patientNumber) {
    return located("GetPatientTotalCharges", [&] {
        Recordset rs = db().call(QStringLiteral("Pharma_GetPatientTotalCharges"), {patientNumber});
        const double total = rs.eof() ? 0.0 : rs.valueOr(QStringLiteral("TotalAmount"), 0).toDouble();
        return formatNumber(total, QStringLiteral("########0.00"));
    });
}

double clsAssessInfo::GetMaxCharges() {
    return located("GetMaxCharges", [&] {
        Recordset rs = db().open(
            QStringLiteral("Select top 1 isnull(MaxCharges, 3000) MaxCharges from tbPharmaMaxCharges"));
        return rs.eof() ? 3000.0 : rs.valueOr(QStringLiteral("MaxCharges"), 3000).toDouble();
    });
}

QString clsAssessInfo::GetGeneric(const QString& itemId) {
    return located("GetGeneric", [&] {
        Recordset rs = db().call(QStringLiteral("Pharma_GetGeneric"), {itemId});
        return rs.eof() ? QString() : rs.text(QStringLiteral("Generic"));
    });
}

}  // namespace tablora
