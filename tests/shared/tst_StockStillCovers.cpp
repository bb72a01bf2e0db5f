#include "shared/entry/EntryLine.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/PostingSequence.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {

// A line of S01 issuing a quantity; an empty pharmacy is the window's.
struct Issue {
    QString pharmacy;
    double quantity = 0;
};
using Issues = QList<Issue>;

}  // namespace

Q_DECLARE_METATYPE(Issues)

// Where the site forbids issuing beyond the stock, the save reads each line's
// stock again where the line was checked: the window's location (20) or the
// pharmacy chosen for it (109, holding 3 where 20 holds 5).
class StockStillCovers : public QObject {
    Q_OBJECT
private slots:
    void eachLineDrawsOnItsOwnPharmacy_data() {
        QTest::addColumn<Issues>("issues");
        QTest::addColumn<QString>("refused");
        QTest::newRow("the window's location covers it") << Issues{{{}, 5}} << QString();
        QTest::newRow("the pharmacy chosen does not") << Issues{{"109", 4}} << QString("S01 TAB");
        QTest::newRow("one line at each, each covered") << Issues{{{}, 3}, {"109", 3}} << QString();
        QTest::newRow("both at the window's location") << Issues{{{}, 3}, {"20", 3}} << QString("S01 TAB");
        QTest::newRow("both at the pharmacy chosen") << Issues{{"109", 2}, {"109", 2}} << QString("S01 TAB");
    }
    void eachLineDrawsOnItsOwnPharmacy() {
        QFETCH(Issues, issues);
        QFETCH(QString, refused);
        test::Fixture f;
        f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('S01', '20', 5), ('S01', '109', 3)");
        EntryLines lines(EntryColumns{});
        for (const Issue& issue : issues) {
            EntryLine line;
            line.itemCode = QStringLiteral("S01");
            line.description = QStringLiteral("S01 TAB");
            line.issued = issue.quantity;
            line.locationId = issue.pharmacy;
            lines.append(line);
        }
        const Refusal refusal = holdSavedStock(
            {&lines, QStringLiteral("20"), [](const EntryLine&) { return true; }, true});
        QCOMPARE(bool(refusal), !refused.isEmpty());
        if (refusal) QVERIFY(refusal.text().startsWith(refused));
    }
};

TABLORA_TEST(StockStillCovers)
#include "tst_StockStillCovers.moc"
