#include "app/AccountChecks.h"
#include "app/PatientChecks.h"
#include "app/PriceLookups.h"
#include "app/clsPharmaSwitches.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

#include <functional>

using namespace tablora;

namespace {
// A look-up that answers for itself when it fails, the table whose loss fails it and its answer then.
struct AnsweringLookUp {
    QString table;
    std::function<double()> ask;
    double answer;
};
}  // namespace

Q_DECLARE_METATYPE(AnsweringLookUp)

// Where a window loads, a failing look-up shows its error and answers for itself; inside a unit of
// work the error belongs to the save, which rolls back and tells it after.
class LookUpErrors : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompt::setScripted(true); }

    void shownOnlyOutsideAUnitOfWork_data() {
        QTest::addColumn<AnsweringLookUp>("lookUp");
        QTest::newRow("cash basis") << AnsweringLookUp{"BILLING.tbBillPatientStatus",
                                                       [] { return double(IsChargeOkay("2026000101")); }, 0};
        QTest::newRow("VA account") << AnsweringLookUp{"PATIENT_DATA.tbOutPatient",
                                                       [] { return double(IsVAAccount("2026000050B")); }, 0};
        QTest::newRow("HMO price") << AnsweringLookUp{
            "tbInvent", [] { return GetHMOPrice("100009", "2026000101", "20", 61.5, true); }, 61.5};
        QTest::newRow("inventory switch")
            << AnsweringLookUp{"tbInvSwitch", [] { return double(GetInvSwitch(QStringLiteral("106"))); }, 0};
        QTest::newRow("VA price") << AnsweringLookUp{
            "tbInvent", [] { return GetVAPrice("2026000101", "100009", "20", 61.5); }, 61.5};
    }
    void shownOnlyOutsideAUnitOfWork() {
        QFETCH(AnsweringLookUp, lookUp);
        test::Fixture f;
        f.exec("DROP TABLE " + lookUp.table);
        QCOMPARE(lookUp.ask(), lookUp.answer);
        QCOMPARE(Prompt::shown().size(), 1);
        QVERIFY(Prompt::shown().first().text.contains(lookUp.table.section(u'.', -1)));
        Prompt::reset();
        Prompt::setScripted(true);
        {
            UnitOfWork work(f.db());
            QVERIFY_THROWS_EXCEPTION(AppError, lookUp.ask());
        }
        QVERIFY(Prompt::shown().isEmpty());
        QCOMPARE(f.db().transactionDepth(), 0);
    }
};

TABLORA_TEST(LookUpErrors)
#include "tst_LookUpErrors.moc"
