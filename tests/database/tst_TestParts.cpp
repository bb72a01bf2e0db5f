#include "support/TestParts.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <stdexcept>

using namespace tablora;

// A slow class run in parts side by side: each case in exactly one part, whatever cases it has,
// and the parts' check fails on a case that did not pass in exactly one.
class TestParts : public QObject {
    Q_OBJECT
private slots:
    void thePartsShareTheCasesOut() {
        const QStringList cases = test::casesListed(
            "Sample",
            "Sample plain\nSample rows first row\nSample rows row (two), with: a colon\n"
            "Other plain\nSample last\n");
        QCOMPARE(cases, (QStringList{"plain", "rows:first row", "rows:row (two), with: a colon", "last"}));
        for (int parts = 1; parts <= cases.size() + 1; ++parts) {
            QStringList shared;
            for (int number = 1; number <= parts; ++number)
                shared += test::casesOfPart(cases, test::TestPart{number, parts});
            QCOMPARE(shared.size(), cases.size());
            QCOMPARE(QSet<QString>(shared.cbegin(), shared.cend()), QSet<QString>(cases.cbegin(), cases.cend()));
        }
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 test::casesListed("Sample", "Sample rows first row __global__ morning\n"));
    }

    void aPartIsOneOfN_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("none") << QStringList{"-v2"} << 0 << QStringList{"-v2"};
        QTest::newRow("the third of eight")
            << QStringList{"-v2", "--part", "3/8", "-maxwarnings", "0"} << 3 << QStringList{"-v2", "-maxwarnings", "0"};
        QTest::newRow("the last") << QStringList{"--part", "8/8"} << 8 << QStringList{};
        QTest::newRow("none numbered") << QStringList{"--part", "0/8"} << -1 << QStringList{};
        QTest::newRow("beyond n") << QStringList{"--part", "9/8"} << -1 << QStringList{};
        QTest::newRow("no number") << QStringList{"--part"} << -1 << QStringList{};
    }
    void aPartIsOneOfN() {
        QFETCH(QStringList, arguments);
        QFETCH(int, number);
        QFETCH(QStringList, left);
        if (number < 0) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, test::takePart(arguments));
            return;
        }
        const std::optional<test::TestPart> part = test::takePart(arguments);
        QCOMPARE(part.has_value(), number > 0);
        if (part) QCOMPARE(part->number, number);
        QCOMPARE(arguments, left);
    }

    void eachCaseMustPassInExactlyOnePart_data() {
        QTest::addColumn<QStringList>("logs");
        QTest::addColumn<QStringList>("faults");
        const QString first = QStringLiteral(
            "PASS   : Sample::initTestCase()\nPASS   : Sample::plain()\n"
            "PASS   : Sample::rows(row (two))\nPASS   : Sample::cleanupTestCase()\n");
        const QString second = QStringLiteral("SKIP   : Sample::rows(row) no printer here\n   Loc: [x.cpp(1)]\n");
        QTest::newRow("each once, a skip among them") << QStringList{first, second} << QStringList{};
        QTest::newRow("one failed") << QStringList{first, "FAIL!  : Sample::rows(row) 'x' returned FALSE. ()\n"}
                                    << QStringList{"Sample::rows(row) passed in no part"};
        QTest::newRow("one in two parts") << QStringList{first, second + "PASS   : Sample::plain()\n"}
                                          << QStringList{"Sample::plain() ran in parts 1, 2"};
        QTest::newRow("a tag that begins another's is not it") << QStringList{first, "PASS   : Sample::rows(row two)\n"}
                                                               << QStringList{"Sample::rows(row) passed in no part"};
        QTest::newRow("a part without its log")
            << QStringList{first}
            << QStringList{"part 2 of Sample left no log of its cases", "Sample::rows(row) passed in no part"};
    }
    void eachCaseMustPassInExactlyOnePart() {
        QFETCH(QStringList, logs);
        QFETCH(QStringList, faults);
        QMap<int, QString> byPart;
        for (int i = 0; i < logs.size(); ++i) byPart.insert(i + 1, logs[i]);
        QCOMPARE(test::faultsOfParts("Sample", {"plain", "rows:row", "rows:row (two)"}, 2, byPart), faults);
    }
};

TABLORA_TEST(TestParts)
#include "tst_TestParts.moc"
