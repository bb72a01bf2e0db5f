#include "app/AdmissionRules.h"
#include "platform/Prompt.h"
#include "support/Fixture.h"
#include "support/ServerForm.h"
#include "support/TestRegistry.h"

#include <QTest>

#include <algorithm>

using namespace tablora;

namespace {
const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 30));
const QString kAdmission = QStringLiteral("2026000101");
const QString kVisit = QStringLiteral("2026000046B");
const QString kNotOpen = QStringLiteral(
    "The Patient's account is not open for Late Charges. Kindly coordinate with the PARS Section!");
const QString kBilledToday = QStringLiteral(
    "Patient's bill has been closed today.  Please verify with Billing section.");
const QString kBillClosed = QStringLiteral("Patient bill is closed.  You are not allowed to enter charges.");
const QString kCleared = QStringLiteral("The Patient is already cleared.  Please verify with Billing section.");
const QString kCashBasis = QStringLiteral(
    "O'BRIEN, MARK ( with Admission # 2026000101 ) is for cash basis only. Please verify with the billing section.");

// Which window's rules a row asks.
const tablora::AdmissionRules& rulesOf(const QString& window) {
    if (window == "charge") return admissionChargeRules();
    if (window == "request") return admissionRequestRules();
    if (window == "return") return admissionReturnRules();
    if (window == "visit charge") return visitChargeRules();
    if (window == "company visit") return companyVisitRules();
    return visitReturnRules();
}

QString shownRefusal(const Refusal& refusal) { return refusal ? refusal.text() : QStringLiteral("-"); }
}  // namespace

// Billing's rules as each window asks them: which refuses first, in which words, and what the
// find's acceptance lets through.
class AdmissionRuleChecks : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompt::setScripted(true); }

    void firstBrokenRule_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("setup");  // the patient's rows, as SQL run on the fixture
        QTest::addColumn<bool>("closedBillAccepted");
        QTest::addColumn<QString>("refusal");  // "-": every rule passes
        const QString open = "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum) VALUES ('2026000101', 'H1')";
        const auto admission = [](const QString& billed, const QString& discharged, int late) {
            return QStringLiteral(
                       "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, BillingDate, DCRDate, LateCharges) VALUES "
                       "('2026000101', 'H1', %1, %2, %3)")
                .arg(billed, discharged)
                .arg(late);
        };
        const QString billedToday = admission("'2026-12-12 08:00:00'", "'2026-12-12 07:00:00'", 0);
        const QString billedBefore = admission("'2026-12-10 08:00:00'", "NULL", 0);
        const QString status =
            "; INSERT INTO BILLING..tbBillPatientStatus (IDNum, OkeyCharge, ClearanceDate) VALUES "
            "('2026000101', %1, %2)";
        QTest::newRow("open admission") << "charge" << open << false << "-";
        QTest::newRow("billed today and discharged: the charge's first rule")
            << "charge" << billedToday << false << kBilledToday;
        QTest::newRow("billed today and discharged: the return asks late charges first")
            << "return" << billedToday << false << kNotOpen;
        QTest::newRow("discharged, open for late charges")
            << "charge" << admission("NULL", "'2026-12-11 09:00:00'", 1) << false << "-";
        QTest::newRow("discharge of 1900 is none: still admitted")
            << "charge" << admission("NULL", "'1900-01-01 00:00:00'", 0) << false << "-";
        QTest::newRow("bill closed") << "charge" << billedBefore << false << kBillClosed;
        QTest::newRow("bill of 1900 is open")
            << "charge" << admission("'1900-01-01 00:00:00'", "NULL", 0) << false << "-";
        QTest::newRow("bill closed, let through: cleared and cash basis are not asked")
            << "charge" << billedBefore + QString(status).arg("0", "'2026-12-11'") << true << "-";
        QTest::newRow("request: bill closed") << "request" << billedBefore << false << kBillClosed;
        QTest::newRow("request: cleared is not its rule")
            << "request" << open + QString(status).arg("1", "'2026-12-11'") << false << "-";
        QTest::newRow("cleared") << "charge" << open + QString(status).arg("1", "'2026-12-11'") << false << kCleared;
        QTest::newRow("cash basis") << "charge" << open + QString(status).arg("0", "NULL") << false << kCashBasis;
        QTest::newRow("return: cash basis is not its rule")
            << "return" << open + QString(status).arg("0", "NULL") << false << "-";

        const auto visit = [](const QString& account, const QString& admitted, const QString& discharged, int late) {
            return QStringLiteral(
                       "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, "
                       "LateCharges) VALUES ('2026000046B', 'H2', '%1', %2, %3, %4)")
                .arg(account, admitted, discharged)
                .arg(late);
        };
        const QString yesterday = "'2026-12-11 08:00:00'";
        const QString today = "'2026-12-12 08:00:00'";
        const QString discharged = "'2026-12-12 09:00:00'";
        QTest::newRow("open visit") << "visit charge" << visit("H2", yesterday, "NULL", 0) << false << "-";
        QTest::newRow("stopped visit") << "visit charge" << visit("H2", yesterday, discharged, 0) << false << kNotOpen;
        QTest::newRow("stopped visit, late charges")
            << "visit charge" << visit("H2", yesterday, discharged, 1) << false << "-";
        QTest::newRow("company: closed visit")
            << "company visit" << visit("C01", yesterday, discharged, 0) << false << kNotOpen;
        QTest::newRow("company: closed visit, late charges")
            << "company visit" << visit("C01", yesterday, discharged, 1) << false << kBillClosed;
        QTest::newRow("company: closed visit, late charges, let through")
            << "company visit" << visit("C01", yesterday, discharged, 1) << true << "-";
        QTest::newRow("company: stopped on the patient's own account")
            << "company visit" << visit("H2", yesterday, discharged, 0) << false << "-";
        QTest::newRow("company: stopped, registered today")
            << "company visit" << visit("C01", today, discharged, 0) << false << "-";
        QTest::newRow("return: discharged visit")
            << "visit return" << visit("H2", yesterday, discharged, 0) << false << kNotOpen;
        QTest::newRow("return: discharged visit, late charges")
            << "visit return" << visit("H2", yesterday, discharged, 1) << false << "-";
        QTest::newRow("unknown admission") << "charge"
                                           << "" << false << "-";
    }
    void firstBrokenRule() {
        QFETCH(QString, window);
        QFETCH(QString, setup);
        QFETCH(bool, closedBillAccepted);
        test::Fixture f;
        f.db().setClock([] { return kNow; });
        for (const QString& sql : setup.split(u';', Qt::SkipEmptyParts)) f.exec(sql);
        const QString id = window.contains("visit") ? kVisit : kAdmission;
        AdmissionAcceptance accepted;
        accepted.closedBill = closedBillAccepted;
        QTEST(shownRefusal(admissionRefusal(id, "O'BRIEN, MARK", rulesOf(window), accepted)), "refusal");
        QVERIFY(Prompt::shown().isEmpty());
    }

    // The cash-basis refusal is a warning; a pharmacist who went on with the patient is not refused.
    void cashBasisIsAWarningUntilThePharmacistGoesOn() {
        test::Fixture f;
        f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum) VALUES (?, 'H1')", {kAdmission});
        f.exec("INSERT INTO BILLING..tbBillPatientStatus (IDNum, OkeyCharge) VALUES (?, 0)", {kAdmission});
        const Refusal refusal = admissionRefusal(kAdmission, "O'BRIEN, MARK", admissionChargeRules(), {});
        refusal.tell();
        QCOMPARE(Prompt::shown().size(), 1);
        QCOMPARE(Prompt::shown().first().title, QString("WARNING"));
        QCOMPARE(Prompt::shown().first().icon, Prompt::Icon::Critical);
        AdmissionAcceptance accepted;
        accepted.cashBasis = true;
        test::SentToServer sent;
        QVERIFY(!admissionRefusal(kAdmission, "O'BRIEN, MARK", admissionChargeRules(), accepted));
        // Let through, the patient's cash basis is not asked again.
        for (const QString& sql : sent.texts()) QVERIFY2(!sql.contains("Pharma_OkeyCharge"), qPrintable(sql));
    }

    // The find hands a broken rule to whoever may let it through; let through, the rules after it are asked.
    // The windows' own lists ask nothing after a closed bill that a closed bill does not answer: a list
    // with the late charges after it shows the rest asked.
    void aRuleLetThroughAtTheFindLetsTheRestBeAsked_data() {
        QTest::addColumn<bool>("approved");
        QTest::addColumn<bool>("laterRuleBroken");
        QTest::addColumn<QStringList>("lifted");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("approved") << true << false << QStringList{"BillClosed"} << "-";
        QTest::newRow("not approved") << false << false << QStringList{"BillClosed"} << kBillClosed;
        QTest::newRow("approved, a later rule broken")
            << true << true << QStringList{"BillClosed", "other"} << kNotOpen;
    }
    void aRuleLetThroughAtTheFindLetsTheRestBeAsked() {
        QFETCH(bool, approved);
        QFETCH(bool, laterRuleBroken);
        test::Fixture f;
        f.db().setClock([] { return kNow; });
        f.exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, BillingDate, DCRDate, LateCharges) "
            "VALUES (?, 'H1', '2026-12-10', ?, 0)",
            {kAdmission, laterRuleBroken ? QVariant("2026-12-10 09:00:00") : QVariant()});
        const tablora::AdmissionRules rules = laterRuleBroken ? tablora::AdmissionRules{AdmissionRule::BillClosed,
                                                                                        AdmissionRule::LateCharges}
                                                              : admissionChargeRules();
        AdmissionAcceptance accepted;
        QStringList lifted;
        const RuleLift lift = [&](AdmissionRule rule, const Refusal& refusal) {
            lifted << (rule == AdmissionRule::BillClosed ? "BillClosed" : "other");
            if (!approved || rule != AdmissionRule::BillClosed) return refusal;
            accepted.closedBill = true;
            return Refusal();
        };
        QTEST(shownRefusal(admissionRefusal(kAdmission, "O'BRIEN, MARK", rules, accepted, lift)), "refusal");
        QTEST(lifted, "lifted");
    }

    // What a save asks before its lock to know whether the supervisor must approve: the rules up to
    // the last one the supervisor may lift (a cash-basis read, say, waits for the lock).
    void rulesBeforeApproval_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("asked");
        QTest::newRow("admission charged") << "charge" << 3;
        QTest::newRow("company visit") << "company visit" << 2;
        QTest::newRow("visit charged: nobody approves") << "visit charge" << 0;
    }
    void rulesBeforeApproval() {
        QFETCH(QString, window);
        QFETCH(int, asked);
        const tablora::AdmissionRules rules = tablora::rulesBeforeApproval(rulesOf(window));
        QCOMPARE(int(rules.size()), asked);
        QVERIFY(std::equal(rules.cbegin(), rules.cend(), rulesOf(window).cbegin()));
        if (asked > 0) QVERIFY(supervisorMayLift(rules.back()));
    }

    // Each look-up is sent once, however many rules read it, the patient's own row first (a save
    // holds it): the admission's row answers the bill's and the late charges' rules.
    void eachLookUpIsSentOnce_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("admission charged")
            << "charge"
            << QStringList{"SELECT BillingDate, CASE WHEN", "EXEC Pharma_CheckClearance", "EXEC Pharma_OkeyCharge"};
        QTest::newRow("admission returned")
            << "return" << QStringList{"SELECT BillingDate, CASE WHEN", "EXEC Pharma_CheckClearance"};
        QTest::newRow("company visit") << "company visit"
                                       << QStringList{"SELECT HospNum, AccountNum", "EXEC Pharma_OkeyChargeOPD",
                                                      "EXEC Pharma_GetOpdAdmissionDate"};
    }
    void eachLookUpIsSentOnce() {
        QFETCH(QString, window);
        QFETCH(QStringList, sent);
        test::Fixture f;
        f.db().setClock([] { return kNow; });
        f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum) VALUES (?, 'H1')", {kAdmission});
        f.exec(
            "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, LateCharges) "
            "VALUES (?, 'H2', 'C01', '2026-12-11 08:00:00', '2026-12-12 09:00:00', 1)",
            {kVisit});
        const QString id = window.contains("visit") ? kVisit : kAdmission;
        test::SentToServer server;
        admissionRefusal(id, "O'BRIEN, MARK", rulesOf(window), {});
        QStringList statements;
        for (const QString& sql : server.texts())
            if (!sql.contains("sys.parameters")) statements << sql;
        QCOMPARE(statements.size(), sent.size());
        for (int i = 0; i < sent.size(); ++i)
            QVERIFY2(statements[i].startsWith(sent[i]), qPrintable(statements.join(u'\n')));
    }
};

TABLORA_TEST(AdmissionRuleChecks)
#include "tst_AdmissionRuleChecks.moc"
