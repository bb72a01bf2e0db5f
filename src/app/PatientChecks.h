#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace tablora {

// Whether a patient may still be charged, one query each. A failed query
// passes to the caller, except in IsChargeOkay at a window's load.

// An admission's billing row, read in one statement: the bill's and the
// late charges' state as billing keeps them, and the server's day. Inside a
// save the row is held until the save ends (Database::openHeld).
struct AdmissionBilling {
    QVariant billingDate;
    // A discharge date other than none and the server's empty date (emptyDate).
    bool discharged = false;
    bool lateCharges = false;
    QDate today;
    // A billing date other than none and 1 January 1900 (dateSet).
    bool billClosed() const;
    // Not discharged, or discharged and open for late charges.
    bool openForLateCharges() const { return !discharged || lateCharges; }
};
AdmissionBilling ReadAdmissionBilling(const QString& admissionNumber);
// The bill was closed today: its billing date is the server's day.
bool IsBilledToday(const AdmissionBilling& admission);

// An out-patient visit's row as billing keeps it, read in one statement; held
// inside a save.
struct VisitBilling {
    QString hospitalNumber, accountNumber;
    // The discharge date holds a date other than none and the server's empty date (emptyDate).
    bool dischargeDateSet = false;
    bool lateCharges = false;
    // The out-patient return's discharge check.
    bool isDischarged() const { return dischargeDateSet; }
    // Not discharged, or discharged and open for late charges.
    bool openForLateCharges() const { return !isDischarged() || lateCharges; }
    // Charged to an account other than the patient's own.
    bool chargedToAnother() const { return hospitalNumber.trimmed() != accountNumber.trimmed(); }
};
VisitBilling ReadVisitBilling(const QString& visitNumber);

// The nursing set-up routes station returns through "Post Returns from Stations".
bool IsNoDirectReturnSupplies();
// The drug was already issued to the admission today.
bool IsIssuedToday(const QString& admissionNumber, const QString& drugCode);
// The in-patient may be charged (no: cash basis only). No row answers yes;
// outside a unit of work an error is shown and answers no.
bool IsChargeOkay(const QString& admissionNumber);
// Billing cleared the admission.
bool IsCleared(const QString& admissionNumber);
// The ward sent the pharmacy its discharge notice of the admission.
bool HasDischargeNotice(const QString& admissionNumber);
// The out-patient visit was registered today.
bool IsAdmittedToday(const QString& visitNumber);
// The out-patient visit is open for late charges.
bool HasOPDLateCharges(const QString& visitNumber);
// Not discharged, or discharged and open for late charges.
bool IsOpenForLateCharges(const QString& admissionNumber);
// The admission has a discharge date other than the server's empty date.
bool IsDischarged(const QString& admissionNumber);
// The out-patient visit may be charged.
bool IsOPDChargeOkay(const QString& visitNumber);
// The visit came through the emergency room.
bool IsERPatient(const QString& visitNumber);

// Withdraws a pending ward-request line (mode 0) or take-home line (mode 1);
// the mode is sent only where the Keelmar switch is on.
void CancelNursingRequest(const QString& patientNumber, const QString& revenueCode, const QString& itemCode,
                          const QString& userCode, qint16 mode);

}  // namespace tablora
