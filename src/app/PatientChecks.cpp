#include "app/PatientChecks.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"

namespace tablora {

namespace {
bool hasRow(const QString& sql, const QVariantList& params) { return !db().open(sql, params).eof(); }

bool procedureHasRow(const QString& procedure, const QString& argument) {
    return !db().call(procedure, {argument}).eof();
}

// Both columns hold a value and they are the same date text.
bool sameDates(const Recordset& rs, const QString& first, const QString& second) {
    if (rs.eof()) return false;
    const QVariant a = rs.value(first);
    const QVariant b = rs.value(second);
    return !a.isNull() && !b.isNull() && a.toString() == b.toString();
}

// A date is stored: any, 1 January 1900 included.
bool dateStored(const QVariant& date) { return !date.isNull() && !date.toString().trimmed().isEmpty(); }

// 1 when the row's discharge date is set, 0 when it holds none (emptyDate), as the column Discharged.
QString discharged(const QString& column) {
    return QStringLiteral("CASE WHEN ") + emptyDate(column) + QStringLiteral(" THEN 0 ELSE 1 END AS Discharged");
}
}  // namespace

bool IsNoDirectReturnSupplies() {
    return hasRow(
        QStringLiteral("SELECT * FROM STATION..tbNurseSetup WHERE FIELD = 'NoDirectReturnSupplies' AND Value = '1'"),
        {});
}

bool IsIssuedToday(const QString& admissionNumber, const QString& drugCode) {
    return sameDates(db().call(QStringLiteral("Pharma_IssuedDate"), {admissionNumber, drugCode}),
                     QStringLiteral("DateIssued"), QStringLiteral("DateToday"));
}

bool IsChargeOkay(const QString& admissionNumber) {
    try {
        Recordset rs = db().call(QStringLiteral("Pharma_OkeyCharge"), {admissionNumber});
        if (rs.eof()) return true;
        const QVariant ok = rs.value(QStringLiteral("OK"));
        return ok.isNull() || numericValue(ok.toString()) != 0;
    } catch (...) {
        showLookUpError();
        return false;
    }
}

AdmissionBilling ReadAdmissionBilling(const QString& admissionNumber) {
    Recordset rs = db().openHeld(
        QStringLiteral("SELECT BillingDate, ") + discharged(QStringLiteral("DcrDate")) +
            QStringLiteral(", ISNULL(LateCharges, 0) AS LateCharges, GETDATE() AS Today FROM ") +
            heldTable(QStringLiteral("Patient_Data..tbPatient")) +
            QStringLiteral(" WHERE IDNum = CAST(? AS VARCHAR(100))"),
        {admissionNumber});
    if (rs.eof()) return {};
    return {rs.value(QStringLiteral("BillingDate")), toBool(rs.value(QStringLiteral("Discharged"))),
            toBool(rs.value(QStringLiteral("LateCharges"))), toDateTime(rs.value(QStringLiteral("Today"))).date()};
}

bool AdmissionBilling::billClosed() const { return dateSet(billingDate); }

bool IsBilledToday(const AdmissionBilling& admission) {
    return dateStored(admission.billingDate) && admission.today.isValid() &&
           toDateTime(admission.billingDate).date() == admission.today;
}

VisitBilling ReadVisitBilling(const QString& visitNumber) {
    Recordset rs = db().openHeld(QStringLiteral("SELECT HospNum, AccountNum, ") +
                                     discharged(QStringLiteral("dcrdate")) +
                                     QStringLiteral(", ISNULL(LateCharges, 0) AS LateCharges FROM ") +
                                     heldTable(QStringLiteral("Patient_Data..tbOutPatient")) +
                                     QStringLiteral(" WHERE IDNum = CAST(? AS VARCHAR(100))"),
                                 {visitNumber});
    if (rs.eof()) return {};
    return {rs.text(QStringLiteral("HospNum")), rs.text(QStringLiteral("AccountNum")),
            toBool(rs.value(QStringLiteral("Discharged"))), toBool(rs.value(QStringLiteral("LateCharges")))};
}

bool IsCleared(const QString& admissionNumber) {
    return procedureHasRow(QStringLiteral("Pharma_CheckClearance"), admissionNumber);
}

bool HasDischargeNotice(const QString& admissionNumber) {
    return procedureHasRow(QStringLiteral("Pharma_LoadDischargeNoticeWarning"), admissionNumber);
}

bool IsAdmittedToday(const QString& visitNumber) {
    return sameDates(db().call(QStringLiteral("Pharma_GetOpdAdmissionDate"), {visitNumber}), QStringLiteral("AdmDate"),
                     QStringLiteral("DateToday"));
}

bool HasOPDLateCharges(const QString& visitNumber) { return ReadVisitBilling(visitNumber).lateCharges; }

bool IsOpenForLateCharges(const QString& admissionNumber) {
    return ReadAdmissionBilling(admissionNumber).openForLateCharges();
}

bool IsDischarged(const QString& admissionNumber) { return ReadAdmissionBilling(admissionNumber).discharged; }

bool IsOPDChargeOkay(const QString& visitNumber) {
    return procedureHasRow(QStringLiteral("Pharma_OkeyChargeOPD"), visitNumber);
}

bool IsERPatient(const QString& visitNumber) {
    Recordset rs = db().open(
        QStringLiteral("SELECT ISNULL(ERNum, 0) AS ERNum FROM PATIENT_DATA..tbOutpatient WHERE IDNum = %1")
            .arg(textKey()),
        {visitNumber});
    return !rs.eof() && numericValue(rs.text(QStringLiteral("ERNum"))) != 0;
}

void CancelNursingRequest(const QString& patientNumber, const QString& revenueCode, const QString& itemCode,
                          const QString& userCode, qint16 mode) {
    QVariantList args{patientNumber, revenueCode, itemCode, userCode};
    if (PharmaSwitches().IsKeelmarHospital()) args << QString::number(mode);
    db().call(QStringLiteral("Pharma_CancelNursingRequest"), args);
}

}  // namespace tablora
