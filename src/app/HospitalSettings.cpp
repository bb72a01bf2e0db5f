#include "app/HospitalSettings.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"

namespace tablora {

namespace {
// The record must carry these; a null one cannot start the program.
QVariant required(const Recordset& rs, const QString& field, const QString& setting) {
    QVariant v = rs.value(field);
    if (v.isNull())
        throw AppError(
            94, QStringLiteral("prjTablora.mdlMain.LoadHospitalInfo"),
            QStringLiteral("The hospital information has no %1. Please refer to your EDP staff.").arg(setting));
    return v;
}
}  // namespace

bool LoadHospitalInfo() {
    Recordset rs = db().open(QStringLiteral(
        "SELECT TOP 1 GETDATE() AS [ServerDate], ByGeneric AS [ByGeneric], Company AS [Company], Address1 AS "
        "[Address], "
        "ISNULL(ClientName, '') AS [ClientName], "
        "ISNULL(ExDiscCashSupply, 0) AS [ExDiscCashSupply], ISNULL(AllowZeroOnHand, 0) AS [AllowZeroOnHand], "
        "ISNULL(AllowPriceChange, 0) AS [AllowPriceChange], "
        "ISNULL(CompanyMarkup, 0) AS [CompanyMarkup], ISNULL(isPharmaOptDiscountType, 0) AS [isPharmaOptDiscountType], "
        "ISNULL(isValidateCardNumber, 0) AS [isValidateCardNumber], "
        "ISNULL(isMarkUpGroup, 0) as [isMarkUpGroup], ISNULL(isEmpOutPrice, 0) AS [isEmpOutPrice], "
        "ISNULL(PHECartLocID,'20') [PHECartLocID] "
        "FROM PATIENT_DATA..tbHospitalInfo"));
    if (rs.eof()) return false;
    gHospitalName = required(rs, QStringLiteral("Company"), QStringLiteral("hospital name (Company)")).toString();
    gHospitalAddress = required(rs, QStringLiteral("Address"), QStringLiteral("hospital address (Address1)"))
                           .toString();
    gClientCode = rs.text(QStringLiteral("ClientName"));
    gAllowZeroOnHand = toBool(rs.value(QStringLiteral("AllowZeroOnHand")));
    gAllowPriceChange = toBool(rs.value(QStringLiteral("AllowPriceChange")));
    gCompanyMarkup = toBool(rs.value(QStringLiteral("CompanyMarkup")));
    gOptDiscountType = toBool(rs.value(QStringLiteral("isPharmaOptDiscountType")));
    gValidateCardNumber = toBool(rs.value(QStringLiteral("isValidateCardNumber")));
    gMarkUpGroup = toBool(rs.value(QStringLiteral("isMarkUpGroup")));
    gEmpOutPrice = toBool(rs.value(QStringLiteral("isEmpOutPrice")));
    gByGeneric = toBool(required(rs, QStringLiteral("ByGeneric"), QStringLiteral("drug list setting (ByGeneric)")));
    if (GetPharmaSwitch(QStringLiteral("1"))) gECartLocationID = rs.text(QStringLiteral("PHECartLocID"));
    return true;
}

void LoadHospitalFlags() {
    try {
        Recordset rs = db().open(QStringLiteral("SELECT * FROM tbHospitalInfo"));
        if (rs.eof()) return;
        auto flag = [&](const char* column) { return toBool(rs.value(QLatin1String(column))); };
        auto number = [&](const char* column, qint16 fallback) {
            const QVariant v = rs.value(QLatin1String(column));
            return v.isNull() ? fallback : toInt16(v.toDouble());
        };
        gSocializePricing = flag("isSocializePricing");
        gOPDPrice = flag("isOPDPrice");
        gMaxReceiptEntry = number("MaximumReceiptEntry", 20);
        gEmpCreditLimit = flag("isEmpCreditLimit");
        gShowAntibioticColor = flag("ShowColorAntibioticClass");
        gPreNumberAssessment = flag("PreNumberAssessment");
        gPresetDiscPercent = flag("PresetDiscPercent");
        gDefaultDiscount = number("DefaultDiscount", 1);
        gSeparateER = flag("isSeparateER");
        gPackageRequest = flag("IsPharmaPackageRequest");
        gVarneloEnabled = flag("isvarnelo");
        gEmployeeDiscountPH = flag("IsEmployeeDiscountPH");
        gHasValidation = flag("IsHasValidation");
        gCheckBarcode = flag("IsCheckBarCode");
        gHMOMarkup = flag("IsHasHMOMarkup");
        gAutoDetectShift = flag("IsHasAutoDetectShift");
    } catch (const AppError& e) {
        Prompt::message(e.description(), QStringLiteral("Tablora"));
        endProgram();
    }
}

void LoadDiscountTypes() {
    Recordset rs = db().open(QStringLiteral(
        "SELECT ISNULL(SeniorCitizen, 0) AS SeniorCitizen, ISNULL(Cash, 0) AS Cash, ISNULL(Employee, 0) AS Employee, "
        "ISNULL(VAT, 0) AS VAT FROM tbPharmaDiscountType"));
    if (rs.eof()) return;
    gSeniorRate = rs.value(QStringLiteral("SeniorCitizen")).toDouble();
    gEmployeeRate = rs.value(QStringLiteral("Employee")).toDouble();
    gVATRate = rs.value(QStringLiteral("VAT")).toDouble();
}

double GetDiscountRate(int kind) {
    static const char* columns[] = {"SeniorDiscount", "CashEmployeeDiscount", "CashEmployeeDiscount2"};
    if (kind < 1 || kind > 3) return 0.0;
    Recordset rs = db().open(QStringLiteral("SELECT ISNULL(%1, 0) [Discount] FROM PATIENT_DATA..tbHospitalInfo")
                                 .arg(QLatin1String(columns[kind - 1])));
    return rs.eof() ? 0.0 : rs.value(QStringLiteral("Discount")).toDouble();
}

}  // namespace tablora
