#include "platform/FlexGrid.h"
#include "support/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace tablora;

class FlexGridTest : public QObject {
    Q_OBJECT
private slots:
    void rowZeroIsTheFixedHeader() {
        FlexGrid grid;
        grid.setFormatString("^Qty|<Item|>Amount");
        QCOMPARE(grid.Cols(), 3);
        QCOMPARE(grid.TextMatrix(0, 1), QString("Item"));
        QCOMPARE(grid.Rows(), 2);  // a header row and one empty line, as a new grid has
        grid.setRows(1);
        const int row = grid.AddItem("2\tPARACETAMOL\t10.00");
        QCOMPARE(row, 1);
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(grid.TextMatrix(1, 2), QString("10.00"));
        QCOMPARE(grid.item(0, 2)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        grid.RemoveItem(1);
        QCOMPARE(grid.Rows(), 1);
    }

    void widthsInTwipsAndZeroHides() {
        FlexGrid grid;
        grid.setCols(3);
        grid.setColWidth(1, 1500);
        QCOMPARE(grid.ColWidth(1), 1500);
        grid.setColWidth(2, 0);
        QVERIFY(grid.isColumnHidden(2));
        QCOMPARE(grid.ColWidth(2), 0);
    }

    void currentCellAndItsEvents() {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(4);
        QSignalSpy entered(&grid, &FlexGrid::EnterCell);
        grid.setRow(2);
        grid.setCol(1);
        QCOMPARE(grid.Row(), 2);
        QCOMPARE(grid.Col(), 1);
        QVERIFY(entered.count() >= 1);
        grid.setText("X");
        QCOMPARE(grid.TextMatrix(2, 1), QString("X"));
        grid.Clear();
        QCOMPARE(grid.TextMatrix(2, 1), QString());
        QCOMPARE(grid.Rows(), 4);
    }

    void cellsOutsideTheGridRaise() {
        FlexGrid grid;
        grid.setCols(2);
        grid.setRows(2);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.TextMatrix(5, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.setTextMatrix(1, 9, "x"));
    }
};

TABLORA_TEST(FlexGridTest)
#include "tst_FlexGridTest.moc"
