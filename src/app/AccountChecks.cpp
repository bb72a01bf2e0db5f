#include "app/AccountChecks.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"

namespace tablora {

namespace {
// First row's column as text, or the fallback without a row.
QString textOr(const Recordset& rs, const QString& column, const QString& fallback) {
    return rs.eof() ? fallback : rs.text(column);
}

Currency moneyOr0(const Recordset& rs, const QString& column) {
    return rs.eof() ? Currency() : Currency::fromVariant(rs.value(column));
}

bool flagOrNo(const Recordset& rs, const QString& column) { return !rs.eof() && toBool(rs.value(column)); }
}  // namespace

QString GetOPDCompanyClass(const QString& visitNumber) {
    return textOr(db().open(QStringLiteral("SELECT ISNULL(B.Class, '') AS Class FROM PATIENT_DATA..tbOutPatient A "
                                           "LEFT JOIN Build_File..tbCoCompany B ON B.AccountNum = A.AccountNum "
                                           "WHERE IDNum = %1 and A.HospNum <> A.AccountNum")
                                .arg(textKey()),
                            {visitNumber}),
                  QStringLiteral("Class"), QString());
}

QString GetExecutivePackage(const QString& admissionNumber) {
    return textOr(db().call(QStringLiteral("Build_File..sp_Build_GetExecutivePackage"), {admissionNumber}),
                  QStringLiteral("Package"), QString());
}

bool IsCompanyClassS(const QString& accountNumber) { return GetAccountClass(accountNumber) == QStringLiteral("S"); }

QString SearchAccount(const QString& patientNumber) {
    Recordset rs = db().call(QStringLiteral("Pharma_SearchAccount"), {patientNumber});
    // A patient who pays for himself has no company to print.
    if (rs.eof() || rs.value(QStringLiteral("Company")).isNull()) return QString();
    return rs.text(QStringLiteral("AccountNum")) + QStringLiteral(" - ") + rs.text(QStringLiteral("Company"));
}

QString GetStationID(const QString& patientNumber, const QString& referenceNumber) {
    return textOr(db().call(QStringLiteral("Pharma_GetStation"), {patientNumber, referenceNumber}),
                  QStringLiteral("StationID"), QString());
}

Currency GetGSISAmount(const QString& itemCode) {
    return moneyOr0(db().call(QStringLiteral("Pharma_GetGSISAmount"), {itemCode, gLocationID, 1}),
                    QStringLiteral("GSISAmount"));
}

Currency GetCreditLimit(const QString& accountNumber) {
    return moneyOr0(
        db().open(QStringLiteral("SELECT ISNULL(CreditLimit, 0) AS CreditLimit FROM Build_File..tbCoCompany "
                                 "WHERE AccountNum = %1")
                      .arg(textKey()),
                  {accountNumber}),
        QStringLiteral("CreditLimit"));
}

Currency GetChargesAccount(const QString& accountNumber, const QString&) {
    return moneyOr0(db().call(QStringLiteral("Pharma_GetChargesAccount"), {accountNumber}), QStringLiteral("Amount"));
}

std::optional<QString> GetAccountClass(const QString& accountNumber) {
    Recordset rs = db().open(
        QStringLiteral("SELECT ISNULL(Class, '') AS Class FROM Build_File..tbCoCompany WHERE AccountNum = %1")
            .arg(textKey()),
        {accountNumber.trimmed()});
    if (rs.eof()) return std::nullopt;
    return rs.text(QStringLiteral("Class")).trimmed();
}

void lockAccount(const QString& accountNumber) {
    db().holdRows({QStringLiteral("AccountNum"),
                   QStringLiteral("Build_File..tbCoCompany"),
                   {QStringLiteral("AccountNum")},
                   {{accountNumber.trimmed()}},
                   {}});
}

bool IsSatelliteLocation() {
    return flagOrNo(db().call(QStringLiteral("Pharma_GetDispensingLocation")), QStringLiteral("isSatelite"));
}

bool IsCompanyBlank(const QString& patientNumber, const QString& site) {
    if (site != QLatin1String("TRUV")) return false;
    Recordset rs = db().call(QStringLiteral("Pharma_GetCompany"), {patientNumber});
    return !rs.eof() && rs.text(QStringLiteral("Company")).trimmed().isEmpty();
}

bool IsForOutPrice(const QString& accountNumber) {
    if (accountNumber.trimmed().isEmpty()) return false;
    return flagOrNo(db().open(QStringLiteral("SELECT ISNULL(OutPrice, 0) AS OutPrice FROM BUILD_FILE..tbCoCompany "
                                             "WHERE AccountNum = %1")
                                  .arg(textKey()),
                              {accountNumber}),
                    QStringLiteral("OutPrice"));
}

bool IsVarneloPatient(const QString& patientNumber) {
    return flagOrNo(db().call(QStringLiteral("Build_File..sp_Bui_GetVarneloPatient"), {patientNumber.trimmed()}),
                    QStringLiteral("Varnelo"));
}

QString GetHMOClass(const QString& patientNumber) {
    Recordset rs = db().call(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), {patientNumber});
    return !rs.eof() && rs.text(QStringLiteral("Class")) == QLatin1String("P") ? QStringLiteral("HMO") : QString();
}

bool IsVAAccount(const QString& patientNumber) {
    try {
        const QString table = isNumericText(patientNumber) ? QStringLiteral("PATIENT_DATA..tbPatient")
                                                           : QStringLiteral("PATIENT_DATA..tbOutPatient");
        Recordset rs = db().open(QStringLiteral("SELECT ISNULL(AccountNum, '') AS AccountNum FROM ") + table +
                                     QStringLiteral(" WHERE IDNum = %1").arg(textKey()),
                                 {patientNumber});
        return !rs.eof() && rs.text(QStringLiteral("AccountNum")) == QLatin1String("VA");
    } catch (...) {
        showLookUpError();
        return false;
    }
}

QString GetRoomClassID(const QString& roomCode) {
    QString roomClass = QStringLiteral("A");
    if (roomCode == QLatin1String("OP")) return roomClass;
    reportAndEnd(QStringLiteral("prjTablora.mdlMain.GetRoomClassID"), [&](ErrorScope& scope) {
        scope.line(100);
        Recordset rs = db().open(
            QStringLiteral("select top 1 RoomClassID from build_file..tbcoroom where RoomID = %1").arg(textKey()),
            {roomCode.trimmed()});
        scope.line(102);
        if (!rs.eof()) roomClass = rs.text(QStringLiteral("RoomClassID"));
    });
    return roomClass;
}

QString AgeInYears(const QString& birthDate, const QDate& today) {
    ErrorScope scope(QStringLiteral("prjTablora.mdlMain.AgeInYears"));
    try {
        if (birthDate.isEmpty()) return QString();
        const QDateTime born = toDateTime(birthDate);
        if (!born.isValid()) return QString();
        return QString::number(yearsOld(born.date(), today));
    } catch (...) {
        scope.raise();
    }
}

}  // namespace tablora
