#include "app/GridUtils.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
// Lines of key (column 1) and mark (column 12).
void fill(FlexGrid& grid, const QList<QPair<QString, QString>>& lines) {
    grid.setCols(13);
    grid.setRows(int(lines.size()) + 1);
    for (int i = 0; i < lines.size(); ++i) {
        grid.setTextMatrix(i + 1, 1, lines[i].first);
        grid.setTextMatrix(i + 1, 12, lines[i].second);
    }
}
}  // namespace

class GridUtils : public QObject {
    Q_OBJECT
private slots:
    void duplicates_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("same item around an empty key")
            << QStringList{"A", "", "A"} << QStringList{"1", "", "2"} << true;
        QTest::newRow("second marked cancelled") << QStringList{"A", "", "A"} << QStringList{"1", "", "XXX"} << false;
        QTest::newRow("first cancelled, two live")
            << QStringList{"A", "B", "B"} << QStringList{"XXX", "1", "2"} << true;
        QTest::newRow("letter case") << QStringList{"a", "A"} << QStringList{"1", "2"} << false;
        QTest::newRow("trailing blank") << QStringList{"A", "A "} << QStringList{"1", "2"} << false;
        QTest::newRow("one line") << QStringList{"A"} << QStringList{"1"} << false;
    }
    void duplicates() {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, marks);
        QFETCH(bool, duplicate);
        FlexGrid grid;
        QList<QPair<QString, QString>> lines;
        for (int i = 0; i < keys.size(); ++i) lines << qMakePair(keys[i], marks[i]);
        fill(grid, lines);
        QCOMPARE(HasDuplicateGridRows(grid, 1, 12), duplicate);
        QCOMPARE(HasDuplicateGridRows(grid, 1, 99), false);  // a bad column never raises
    }

    void sumsNumericCells() {
        FlexGrid grid;
        fill(grid, {{"10.50", ""}, {"", ""}, {"x", ""}, {"4", ""}});
        QCOMPARE(SumGridColumn(grid, 1, 1), 14.5);
        fill(grid, {{"x", ""}});
        QCOMPARE(SumGridColumn(grid, 1, 1), 0.0);
    }

    void findsAnItemOnAnotherRow() {
        FlexGrid grid;
        fill(grid, {{"AMOX500", ""}, {"PARA", ""}});
        grid.setRow(2);
        QVERIFY(IsItemInGrid(grid, 1, "  AMOX500 ", 1));
        grid.setRow(1);
        QVERIFY(!IsItemInGrid(grid, 1, "AMOX500", 1));
        QVERIFY(!IsItemInGrid(grid, 1, "amox500", 1));
    }

    void colorsTheCurrentCell() {
        FlexGrid grid;
        fill(grid, {{"A", ""}});
        grid.setRow(1);
        grid.setCol(1);
        ColorGrid(grid, true);
        QCOMPARE(grid.CellBackColor(), systemColor(SystemColor::InfoBackground));
        ColorGrid(grid, false);
        QCOMPARE(grid.CellBackColor(), systemColor(SystemColor::Window));
    }

    void serverDateIsTheDatabaseClock() {
        test::Fixture f;
        const QDateTime when(QDate(2026, 1, 2), QTime(2, 30, 0));
        f.db().setClock(
            [when] { return when; });  // NOLINT(performance-no-automatic-move): every call tells the same moment
        QCOMPARE(GetServerDate(), when);
    }
};

TABLORA_TEST(GridUtils)
#include "tst_GridUtils.moc"
