#include "app/PatientChecks.h"
#include "app/GridUtils.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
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

bool lateChargesFlag(const QString& sql, const QString& id, bool withoutRow) {
    Recordset rs = db().open(sql, {id});
    return rs.eof() ? withoutRow : toBool(rs.value(QStringLiteral("LateCharges")));
}

const QString kBilledToday = QStringLiteral(
    "Patient's bill has been closed today.  Please verify with Billing section.");
const QString kNotOpenForLateCharges = QStringLiteral(
    "The Patient's account is not open for Late Charges. Kindly coordinate with the PARS Section!");
const QString kCleared = QStringLiteral("The Patient is already cleared.  Please verify with Billing section.");

AdmissionAtLoad refusedAtLoad(const QString& text) {
    Prompt::message(text, QStringLiteral("MESSAGE"), Prompt::Icon::Information);
    return AdmissionAtLoad::Refused;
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
        Prompt::message(describeCurrentException(), QStringLiteral("Tablora"));
        return false;
    }
}

bool IsBilledToday(const QString& admissionNumber) {
    const QString today = formatDate(GetServerDate(), QStringLiteral("MM/dd/yyyy"));
    Recordset rs = db().open(QStringLiteral("SELECT CONVERT(VARCHAR(10), BillingDate, 101) AS BillingDate "
                                            "FROM Patient_Data..tbPatient WHERE IDNum = ?"),
                             {admissionNumber});
    return !rs.eof() && !rs.value(QStringLiteral("BillingDate")).isNull() &&
           rs.text(QStringLiteral("BillingDate")) == today;
}

bool IsBillClosed(const QString& admissionNumber) {
    Recordset rs = db().open(QStringLiteral("SELECT BillingDate FROM Patient_Data..tbPatient WHERE IDNum = ?"),
                             {admissionNumber});
    if (rs.eof()) return false;
    const QVariant billed = rs.value(QStringLiteral("BillingDate"));
    if (billed.isNull() || billed.toString().trimmed().isEmpty()) return false;
    return toDateTime(billed).date() != QDate(1900, 1, 1);
}

QString BillClosedText() { return QStringLiteral("Patient bill is closed.  You are not allowed to enter charges."); }

QString CashBasisOnlyText(const QString& patientName, const QString& admissionNumber) {
    return patientName + QStringLiteral(" ( with Admission # ") + admissionNumber +
           QStringLiteral(" ) is for cash basis only. Please verify with the billing section.");
}

AdmissionAtLoad CheckAdmissionAtLoad(const QString& admissionNumber, const QString& billedDate) {
    const QString id = admissionNumber.trimmed();
    if (IsBilledToday(id)) return refusedAtLoad(kBilledToday);
    if (!IsOpenForLateCharges(id)) return refusedAtLoad(kNotOpenForLateCharges);
    const QString billed = billedDate.trimmed();
    if (!billed.isEmpty() && billed != QLatin1String("01/01/1900")) return AdmissionAtLoad::BillClosed;
    if (IsCleared(id)) return refusedAtLoad(kCleared);
    return IsChargeOkay(id) ? AdmissionAtLoad::Chargeable : AdmissionAtLoad::CashBasisOnly;
}

QString ChargeRefusal(const QString& admissionNumber, const ChargeAcceptance& accepted) {
    const QString id = admissionNumber.trimmed();
    if (IsBilledToday(id)) return kBilledToday;
    if (accepted.fullChecks && !IsOpenForLateCharges(id)) return kNotOpenForLateCharges;
    if (IsBillClosed(id)) return accepted.closedBillApproved ? QString() : BillClosedText();
    if (!accepted.fullChecks) return {};
    if (IsCleared(id)) return kCleared;
    if (accepted.cashBasisAccepted || IsChargeOkay(id)) return {};
    return CashBasisOnlyText(accepted.patientName, id);
}

bool IsCleared(const QString& admissionNumber) {
    return procedureHasRow(QStringLiteral("Pharma_CheckClearance"), admissionNumber);
}

bool IsAdmittedToday(const QString& visitNumber) {
    return sameDates(db().call(QStringLiteral("Pharma_GetOpdAdmissionDate"), {visitNumber}), QStringLiteral("AdmDate"),
                     QStringLiteral("DateToday"));
}

bool HasOPDLateCharges(const QString& visitNumber) {
    return lateChargesFlag(
        QStringLiteral("SELECT ISNULL(LateCharges, 0) AS LateCharges FROM Patient_Data..tbOutPatient "
                       "WHERE IDNum = ?"),
        visitNumber, false);
}

bool IsOpenForLateCharges(const QString& admissionNumber) {
    return lateChargesFlag(QStringLiteral("SELECT ISNULL(LateCharges, 0) AS LateCharges FROM Patient_Data..tbPatient "
                                          "WHERE IDNum = ? AND DcrDate IS NOT NULL"),
                           admissionNumber, true);
}

bool IsDischarged(const QString& admissionNumber) {
    Recordset rs = db().open(QStringLiteral("SELECT CONVERT(VARCHAR(10), DCRDate, 101) AS DCRDate "
                                            "FROM Patient_Data..tbPatient WHERE IDNum = ?"),
                             {admissionNumber});
    return !rs.eof() && !rs.value(QStringLiteral("DCRDate")).isNull();
}

bool IsOPDChargeOkay(const QString& visitNumber) {
    return procedureHasRow(QStringLiteral("Pharma_OkeyChargeOPD"), visitNumber);
}

bool IsERPatient(const QString& visitNumber) {
    Recordset rs = db().open(
        QStringLiteral("SELECT ISNULL(ERNum, 0) AS ERNum FROM PATIENT_DATA..tbOutpatient WHERE IDNum = ?"),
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
