#include "platform/Numbers.h"
#include "shared/PostedListLogic.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
PostedLine line(const char* item, const char* kind, double gross) { return {item, kind, gross, gross, 0, {}}; }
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

    // A line its posting already charged less the discount (18.24 charged 14.59, 4 of its 8 units back:
    // 9.12 charged 7.30) counts its amount before the discount in the totals and what it took off as its
    // discount, whether the list applies the discount or not: it is not discounted again.
    void aLineDiscountedAtItsPostingKeepsItsOwnDiscount_data() {
        QTest::addColumn<bool>("apply");
        QTest::newRow("the list discounts") << true;
        QTest::newRow("the list does not") << false;
    }
    void aLineDiscountedAtItsPostingKeepsItsOwnDiscount() {
        QFETCH(bool, apply);
        test::Fixture f;
        f.exec("INSERT INTO tbInvMaster (ItemID, isSeniorDiscounted) VALUES ('A', 1)");
        QVector<PostedLine> lines{{"A", "ISSUED", 14.59, 18.24, 3.65, {}}, {"A", "RETURNED", 7.30, 9.12, 1.82, {}}};
        const PostedTotals sums = SumPostedRows(lines, false);
        QCOMPARE(sums.posted, 18.24);
        QCOMPARE(sums.returned, 9.12);
        QCOMPARE(sums.total(), 14.59 - 7.30);
        const SeniorTotals t = ApplySeniorDiscount(lines, apply, 20);
        QCOMPARE(lines[0].amount, 14.59);
        QCOMPARE(lines[1].amount, 7.30);
        QCOMPARE(t.discount, 3.65 - 1.82);
        QCOMPARE(t.total, 14.59 - 7.30);
    }

    // A take-back of 15 units, 10 from a line charged less the discount at its posting (18.80, 23.50 before it)
    // and 5 from one that took none (11.75): the mark discounts only the part that took none.
    void aTakeBackIsDiscountedOnlyOnWhatTookNoDiscount_data() {
        QTest::addColumn<bool>("apply");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("discount");
        QTest::newRow("the list discounts") << true << 28.20 << 7.05;
        QTest::newRow("the list does not") << false << 30.55 << 4.70;
    }
    void aTakeBackIsDiscountedOnlyOnWhatTookNoDiscount() {
        QFETCH(bool, apply);
        test::Fixture f;
        f.exec("INSERT INTO tbInvMaster (ItemID, isSeniorDiscounted) VALUES ('A', 1)");
        QVector<PostedLine> lines{{"A", "RETURNED", 30.55, 35.25, 4.70, 11.75}};
        const SeniorTotals t = ApplySeniorDiscount(lines, apply, 20);
        QTEST(roundHalfAway(lines[0].amount, 2), "amount");
        QTEST(-roundHalfAway(t.discount, 2), "discount");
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
