/*
 * Holds a patient against a list of billing rules and answers with the first refusal that stands.
 * admissionRefusal goes through the list in its order, finds the row of each rule in kRules and
 * asks its predicate. The predicates read billing through one Facts object made for that call, so
 * rules that need the same look-up share its answer, and a save starts again from fresh ones.
 * Inside a unit of work the patient's row is read before the first rule is asked.
 */
#include "app/AdmissionRules.h"
#include "app/PatientChecks.h"
#include "app/mdlMain.h"
#include "database/Database.h"

#include <algorithm>
#include <optional>

namespace tablora {

namespace {
const QString kBilledToday = QStringLiteral(
    "Patient's bill has been closed today.  Please verify with Billing section.");
const QString kNotOpenForLateCharges = QStringLiteral(
    "The Patient's account is not open for Late Charges. Kindly coordinate with the PARS Section!");
const QString kBillClosed = QStringLiteral("Patient bill is closed.  You are not allowed to enter charges.");
const QString kCleared = QStringLiteral("The Patient is already cleared.  Please verify with Billing section.");

// What billing says of one patient, each look-up sent at most once however
// many rules read it. The patient's own row is read (and inside a save held)
// through admission() or visit().
class Facts {
public:
    explicit Facts(const QString& patientId) : m_id(patientId) {}
    const AdmissionBilling& admission() {
        return once(m_admission, [this] { return ReadAdmissionBilling(m_id); });
    }
    // Cleared and CashBasis ask this before their own look-up, so with a closed bill neither
    // breaks and neither look-up is sent for them.
    bool billOpen() { return !admission().billClosed(); }
    bool cleared() {
        return once(m_cleared, [this] { return IsCleared(m_id); });
    }
    bool chargeOkay() {
        return once(m_chargeOkay, [this] { return IsChargeOkay(m_id); });
    }
    bool noticeSent() {
        return once(m_noticeSent, [this] { return HasDischargeNotice(m_id); });
    }
    const VisitBilling& visit() {
        return once(m_visit, [this] { return ReadVisitBilling(m_id); });
    }
    bool visitChargeOkay() {
        return once(m_visitChargeOkay, [this] { return IsOPDChargeOkay(m_id); });
    }
    // Stopped by billing, charged to another account and not registered today.
    bool visitClosed() {
        // The order saves queries: the charge look-up is sent only for a visit charged to another
        // account, and the registration one only when its charges are stopped as well.
        return visit().chargedToAnother() && !visitChargeOkay() &&
               !once(m_admittedToday, [this] { return IsAdmittedToday(m_id); });
    }

private:
    template <class T, class Read>
    static const T& once(std::optional<T>& kept, Read read) {
        // An empty optional means not asked yet, so an answer of false is kept too and not asked
        // again. When the read throws, nothing is kept and the error goes on to the caller.
        if (!kept) kept = read();
        return *kept;
    }

    QString m_id;
    std::optional<AdmissionBilling> m_admission;
    std::optional<bool> m_cleared, m_chargeOkay, m_noticeSent, m_visitChargeOkay, m_admittedToday;
    std::optional<VisitBilling> m_visit;
};

// One rule: when the patient breaks it (what the find let through aside), and its refusal.
struct RuleRow {
    AdmissionRule rule;
    // Plain function pointers, so the lambdas in kRules can capture nothing: what a predicate
    // needs must come through the facts or the acceptance.
    bool (*breaks)(Facts& facts, const AdmissionAcceptance& accepted);
    Refusal (*refusal)(const QString& patientId, const QString& patientName);
};

Refusal refusalOf(const QString& text) { return Refusal(text, QStringLiteral("MESSAGE")); }

// The patient named as the main window names the one it will not open the unit doses of.
Refusal namedRefusal(const QString& id, const QString& name, const QString& what, const QString& title) {
    // For a patient X with number 123 the cash-basis text begins "X ( with Admission # 123 ) is
    // for cash basis only."
    return Refusal(name + QStringLiteral(" ( with Admission # ") + id + QStringLiteral(" ) ") + what, title,
                   Prompt::Icon::Critical);
}

Refusal cashBasisRefusal(const QString& id, const QString& name) {
    return namedRefusal(id, name, QStringLiteral("is for cash basis only. Please verify with the billing section."),
                        QStringLiteral("WARNING"));
}

// The order of the rows has no effect, since they are looked up by rule; the lists further down
// set the order of asking. A predicate that reads the acceptance is one a person can let through:
// closedBill for BillClosed and ClosedVisit, cashBasis for CashBasis.
const RuleRow kRules[] = {
    {AdmissionRule::BilledToday, [](Facts& f, const AdmissionAcceptance&) { return IsBilledToday(f.admission()); },
     [](const QString&, const QString&) { return refusalOf(kBilledToday); }},
    {AdmissionRule::LateCharges,
     [](Facts& f, const AdmissionAcceptance&) { return !f.admission().openForLateCharges(); },
     [](const QString&, const QString&) { return refusalOf(kNotOpenForLateCharges); }},
    {AdmissionRule::BillClosed,
     [](Facts& f, const AdmissionAcceptance& a) { return !a.closedBill && f.admission().billClosed(); },
     [](const QString&, const QString&) { return refusalOf(kBillClosed); }},
    {AdmissionRule::Cleared, [](Facts& f, const AdmissionAcceptance&) { return f.billOpen() && f.cleared(); },
     [](const QString&, const QString&) { return refusalOf(kCleared); }},
    {AdmissionRule::CashBasis,
     [](Facts& f, const AdmissionAcceptance& a) { return !a.cashBasis && f.billOpen() && !f.chargeOkay(); },
     [](const QString& id, const QString& name) { return cashBasisRefusal(id, name); }},
    {AdmissionRule::VisitLateCharges,
     [](Facts& f, const AdmissionAcceptance&) { return !f.visit().lateCharges && !f.visitChargeOkay(); },
     [](const QString&, const QString&) { return refusalOf(kNotOpenForLateCharges); }},
    {AdmissionRule::ClosedVisitLateCharges,
     [](Facts& f, const AdmissionAcceptance&) { return !f.visit().lateCharges && f.visitClosed(); },
     [](const QString&, const QString&) { return refusalOf(kNotOpenForLateCharges); }},
    {AdmissionRule::ClosedVisit,
     [](Facts& f, const AdmissionAcceptance& a) { return !a.closedBill && f.visitClosed(); },
     [](const QString&, const QString&) { return refusalOf(kBillClosed); }},
    {AdmissionRule::VisitDischarged,
     [](Facts& f, const AdmissionAcceptance&) { return f.visit().isDischarged() && !f.visit().lateCharges; },
     [](const QString&, const QString&) { return refusalOf(kNotOpenForLateCharges); }},
    {AdmissionRule::CashBasisOnly, [](Facts& f, const AdmissionAcceptance&) { return !f.chargeOkay(); },
     [](const QString& id, const QString& name) { return cashBasisRefusal(id, name); }},
    {AdmissionRule::DischargeNotice, [](Facts& f, const AdmissionAcceptance&) { return f.noticeSent(); },
     [](const QString& id, const QString& name) {
         return namedRefusal(id, name,
                             QStringLiteral(" is with discharge notice. Please verify with the billing section."),
                             QStringLiteral("WARNING"));
     }},
    {AdmissionRule::ClearedForDischarge, [](Facts& f, const AdmissionAcceptance&) { return f.cleared(); },
     [](const QString& id, const QString& name) {
         return namedRefusal(id, name, QStringLiteral(" is already cleared. Please verify with the billing section."),
                             QStringLiteral("MESSAGE"));
     }},
};

// Has to name each rule whose predicate reads visit(), because holdPatient chooses the row to hold
// by it. A new visit rule left out here would have the admission's row held instead when it leads
// a list.
bool isVisitRule(AdmissionRule rule) {
    return rule == AdmissionRule::VisitLateCharges || rule == AdmissionRule::ClosedVisitLateCharges ||
           rule == AdmissionRule::ClosedVisit || rule == AdmissionRule::VisitDischarged;
}

// Inside a save the patient's row is read and held before any rule asks billing's procedures, whichever
// rule comes first: billing's clearing or closing of the account waits for the save. A window's load
// reads only what its rules need.
void holdPatient(Facts& facts, const AdmissionRules& rules) {
    // Depth 0 means no unit of work is open, so there is no save to hold the row for.
    if (db().transactionDepth() == 0 || rules.empty()) return;
    // The first rule speaks for the whole list, so a list must not mix rules of an admission with
    // rules of a visit.
    if (isVisitRule(rules.front()))
        facts.visit();
    else
        facts.admission();
}

// The search result is used without a test for the end, so a new AdmissionRule needs its row in
// kRules before any list names it.
const RuleRow& rowOf(AdmissionRule rule) {
    return *std::find_if(std::begin(kRules), std::end(kRules), [rule](const RuleRow& r) { return r.rule == rule; });
}
}  // namespace

// BilledToday stands before BillClosed, so a patient who breaks both is refused for the first,
// which the supervisor cannot lift. Once a closed bill is let through, Cleared and CashBasis no
// longer apply, as both need an open bill.
const AdmissionRules& admissionChargeRules() {
    static const AdmissionRules rules{AdmissionRule::BilledToday, AdmissionRule::LateCharges, AdmissionRule::BillClosed,
                                      AdmissionRule::Cleared, AdmissionRule::CashBasis};
    return rules;
}

const AdmissionRules& admissionRequestRules() {
    static const AdmissionRules rules{AdmissionRule::BilledToday, AdmissionRule::BillClosed};
    return rules;
}

// LateCharges comes ahead of BilledToday here, the reverse of the charge list, so a patient who
// breaks both is told of the late charges.
const AdmissionRules& admissionReturnRules() {
    static const AdmissionRules rules{AdmissionRule::LateCharges, AdmissionRule::BilledToday, AdmissionRule::BillClosed,
                                      AdmissionRule::Cleared};
    return rules;
}

// None of these predicates reads the admission's row, so inside a save it is holdPatient alone
// that reads and holds it.
const AdmissionRules& unitDoseRules() {
    static const AdmissionRules rules{AdmissionRule::CashBasisOnly, AdmissionRule::DischargeNotice,
                                      AdmissionRule::ClearedForDischarge};
    return rules;
}

const AdmissionRules& visitChargeRules() {
    static const AdmissionRules rules{AdmissionRule::VisitLateCharges};
    return rules;
}

// The order matters: a closed visit not open for late charges is refused by the first rule, so the
// supervisor is asked only about one that is open for them.
const AdmissionRules& companyVisitRules() {
    static const AdmissionRules rules{AdmissionRule::ClosedVisitLateCharges, AdmissionRule::ClosedVisit};
    return rules;
}

const AdmissionRules& visitReturnRules() {
    static const AdmissionRules rules{AdmissionRule::VisitDischarged};
    return rules;
}

// Must agree with the predicates that read closedBill. CashBasis is not among them, as the
// pharmacist accepts that one.
bool supervisorMayLift(AdmissionRule rule) {
    return rule == AdmissionRule::BillClosed || rule == AdmissionRule::ClosedVisit;
}

AdmissionRules rulesBeforeApproval(const AdmissionRules& rules) {
    // Searching from the back finds the last liftable rule, and base() points one past it, so the
    // copy includes it. The admission charge list gives BilledToday, LateCharges and BillClosed.
    // With no liftable rule the search ends at crend(), whose base() is the beginning, and the
    // copy is empty.
    const auto last = std::find_if(rules.crbegin(), rules.crend(), supervisorMayLift);
    return AdmissionRules(rules.cbegin(), last.base());
}

Refusal admissionRefusal(const QString& patientId, const QString& patientName, const AdmissionRules& rules,
                         const AdmissionAcceptance& accepted, const RuleLift& lift) {
    Facts facts(patientId);
    holdPatient(facts, rules);
    for (AdmissionRule rule : rules) {
        const RuleRow& row = rowOf(rule);
        if (!row.breaks(facts, accepted)) continue;
        Refusal refusal = row.refusal(patientId, patientName);
        // An empty answer from the lift means let through, and the loop goes on to the next rule.
        // The acceptance is held by reference, so a change the lift makes to the caller's own
        // object is seen by the rules still to come.
        if (lift) refusal = lift(rule, refusal);
        if (refusal) return refusal;
    }
    return {};
}

}  // namespace tablora
