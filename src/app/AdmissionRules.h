#pragma once
#include "platform/Refusal.h"

#include <QString>

#include <functional>
#include <vector>

namespace tablora {

// Billing's rules on charging a patient, each written once with its refusal.
// A window's find asks its rules and whoever may let a broken one through;
// its save asks the same rules again under its lock, reading what was let
// through at the find.
enum class AdmissionRule {
    // An admission.
    BilledToday,  // its bill was closed today
    LateCharges,  // discharged, and not open for late charges
    BillClosed,   // its bill is closed: the supervisor may let it be charged
    Cleared,      // billing cleared it (asked while its bill is open)
    CashBasis,    // for cash basis only (asked while its bill is open)
    // An out-patient visit. Closed: billing stopped its charges, it is charged
    // to another account than the patient's own and was not registered today.
    VisitLateCharges,        // billing stopped its charges, and not open for late charges
    ClosedVisitLateCharges,  // closed, and not open for late charges
    ClosedVisit,             // closed and open for late charges: the supervisor may let it be charged
    VisitDischarged,         // discharged, and not open for late charges
    // An admission's unit doses, whatever its bill.
    CashBasisOnly,        // for cash basis only
    DischargeNotice,      // the ward sent its discharge notice
    ClearedForDischarge,  // billing cleared it
};
// The rules a window asks, in the order its find tells them.
using AdmissionRules = std::vector<AdmissionRule>;

// An admission charged by hand (manual posting, company medicines): every rule of an admission.
const AdmissionRules& admissionChargeRules();
// An admission's ward request: billed today, bill closed.
const AdmissionRules& admissionRequestRules();
// An admission's return or correction: late charges, billed today, bill closed, cleared.
const AdmissionRules& admissionReturnRules();
// An admission's unit doses: cash basis, discharge notice, cleared.
const AdmissionRules& unitDoseRules();
// A visit charged by hand.
const AdmissionRules& visitChargeRules();
// A visit's company medicines.
const AdmissionRules& companyVisitRules();
// A visit's return or correction.
const AdmissionRules& visitReturnRules();

// A closed bill or visit: the supervisor's to let through.
bool supervisorMayLift(AdmissionRule rule);
// What a save asks before its lock to know whether the supervisor must approve
// a bill closed since the find: the rules up to the last one the supervisor
// may lift; none when no rule is one.
AdmissionRules rulesBeforeApproval(const AdmissionRules& rules);

// What a person let through at the find, for the save to read again.
struct AdmissionAcceptance {
    bool closedBill = false;  // a closed bill or visit may be charged
    bool cashBasis = false;   // the pharmacist went on with a cash-basis admission
};

// At the find, a broken rule is handed here with its refusal: whoever may let
// it through is asked, and what still refuses is answered (empty: let through,
// the acceptance changed; a refusal without a text: already told).
using RuleLift = std::function<Refusal(AdmissionRule rule, const Refusal& refusal)>;

// The patient's rules as one load check: the refusal of the first broken rule
// the acceptance (and, at the find, the lift) does not let through; empty
// when every rule passes. Each look-up is sent once. A failing look-up passes
// its error on, except the cash-basis one at a window's load (IsChargeOkay).
Refusal admissionRefusal(const QString& patientId, const QString& patientName, const AdmissionRules& rules,
                         const AdmissionAcceptance& accepted, const RuleLift& lift = {});

}  // namespace tablora
