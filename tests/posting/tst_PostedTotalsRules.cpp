#include "shared/PostedListLogic.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
PostedLine line(const char* item, const char* kind, double gross) { return {item, kind, gross, gross}; }
}  // namespace

// The posted lists' totals and senior-citizen discount, on their lines alone.
class PostedTotalsRules : public QObject {
    Q_OBJECT
private slots:
    void totalsByKind_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<double>("posted");
        QTest::addColumn<double>("adjusted");
        QTest::addColumn<double>("total");
        QTest::newRow("in-patient: adjustments apart") << false << 130.0 << 20.0 << 100.0;
        QTest::newRow("out-patient: adjustments off posted") << true << 110.0 << 0.0 << 100.0;
    }

    void totalsByKind() {
        QFETCH(bool, outPatient);
        const QVector<PostedLine> lines{line("A", "ISSUED", 100), line("B", "ISSUED", 30), line("A", "RETURNED", 10),
                                        line("B", "ADJUSTED", 20)};
        const PostedTotals t = SumPostedRows(lines, outPatient);
        QTEST(t.posted, "posted");
        QTEST(t.adjusted, "adjusted");
        QCOMPARE(t.returned, 10.0);
        QTEST(t.total(), "total");
        QCOMPARE(SumPostedRows({}, outPatient).total(), 0.0);
    }

    void seniorDiscountOnTheItemsThatTakeIt() {
        test::Fixture f;
        f.exec("INSERT INTO tbInvMaster (ItemID, isSeniorDiscounted) VALUES ('A', 1), ('B', 0)");
        QVector<PostedLine> lines{line("A", "ISSUED", 100), line("B", "ISSUED", 30), line("A", "RETURNED", 10)};
        SeniorTotals t = ApplySeniorDiscount(lines, true, 20);
        QCOMPARE(lines[0].amount, 80.0);
        QCOMPARE(lines[1].amount, 30.0);
        QCOMPARE(lines[2].amount, 8.0);
        QCOMPARE(t.discount, 20.0 - 2.0);
        QCOMPARE(t.total, 80.0 + 30.0 - 8.0);
        // Taken off again, every line shows its gross.
        t = ApplySeniorDiscount(lines, false, 20);
        QCOMPARE(lines[0].amount, 100.0);
        QCOMPARE(t.discount, 0.0);
        QCOMPARE(t.total, 120.0);
    }
};

TABLORA_TEST(PostedTotalsRules)
#include "tst_PostedTotalsRules.moc"
