#pragma once
#include <QString>
#include <QtGlobal>

namespace tablora {

// Whether a patient may still be charged, one query each. A failed query
// passes to the caller, except in IsChargeOkay.

// The nursing set-up routes station returns through "Post Returns from Stations".
bool IsNoDirectReturnSupplies();
// The drug was already issued to the admission today.
bool IsIssuedToday(const QString& admissionNumber, const QString& drugCode);
// The in-patient may be charged (no: cash basis only). No row answers yes; an
// error is shown and answers no.
bool IsChargeOkay(const QString& admissionNumber);
// The bill was closed on the server's today.
bool IsBilledToday(const QString& admissionNumber);
// The admission's bill has a billing date (it is closed).
bool IsBillClosed(const QString& admissionNumber);
// Billing cleared the admission.
bool IsCleared(const QString& admissionNumber);
// The out-patient visit was registered today.
bool IsAdmittedToday(const QString& visitNumber);
// The out-patient visit is open for late charges.
bool HasOPDLateCharges(const QString& visitNumber);
// Not discharged, or discharged and open for late charges.
bool IsOpenForLateCharges(const QString& admissionNumber);
// The admission has a discharge date.
bool IsDischarged(const QString& admissionNumber);
// The out-patient visit may be charged.
bool IsOPDChargeOkay(const QString& visitNumber);
// The visit came through the emergency room.
bool IsERPatient(const QString& visitNumber);

// What the load of a found admission left to its window once the refusals
// every window tells alike were told.
enum class AdmissionAtLoad { Refused, Chargeable, BillClosed, CashBasisOnly };
// Checks a found admission at load in the order billing expects: billed
// today, late charges, closed bill, cleared, cash basis. A refusal is told
// here; a closed bill and a cash-basis admission are the window's to ask about.
AdmissionAtLoad CheckAdmissionAtLoad(const QString& admissionNumber, const QString& billedDate);
// The refusal of a closed bill no supervisor opened.
QString BillClosedText();
// The warning that an admission may be charged on cash basis only.
QString CashBasisOnlyText(const QString& patientName, const QString& admissionNumber);

// What a window accepted of an admission when it loaded it, for its save to check again.
struct ChargeAcceptance {
    QString patientName;
    // The window also checked late charges, clearance and cash basis at load.
    bool fullChecks = false;
    bool closedBillApproved = false;  // the supervisor let a closed bill be charged
    bool cashBasisAccepted = false;   // the pharmacist went on with a cash-basis admission
};
// Why the admission may no longer be charged as the window accepted it at
// load (billed, late charges, closed bill, cleared, cash basis), in the
// window's own words; empty when it still may.
QString ChargeRefusal(const QString& admissionNumber, const ChargeAcceptance& accepted);

// Withdraws a pending ward-request line (mode 0) or take-home line (mode 1);
// the mode is sent only where the Keelmar switch is on.
void CancelNursingRequest(const QString& patientNumber, const QString& revenueCode, const QString& itemCode,
                          const QString& userCode, qint16 mode);

}  // namespace tablora
