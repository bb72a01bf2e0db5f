/*
 * Checks a grid whose row 0 is the heading row and whose lines start at row 1. Each test builds
 * its own grid, changes it through calls such as setFormatString and setTextMatrix, and reads the
 * result back, so no state passes between tests. Whether a cell is shown whole is asked of
 * test::cutShort, which gives an empty text for a whole cell and words for the failure message
 * otherwise. A slot ending in _data fills the table over which QtTest runs the slot of the same
 * name, once for each row.
 */
#include "platform/FlexGrid.h"
#include "support/ShownWhole.h"
#include "support/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace tablora;

class FlexGridTest : public QObject {
    Q_OBJECT
private slots:
    // The format string parts its columns at "|", and a leading sign sets the alignment without
    // becoming part of the heading: "<Item" reads back as "Item".
    void rowZeroIsTheFixedHeader() {
        FlexGrid grid;
        grid.setFormatString("^Qty|<Item|>Amount");
        QCOMPARE(grid.Cols(), 3);
        QCOMPARE(grid.TextMatrix(0, 1), QString("Item"));
        QCOMPARE(grid.Rows(), 2);  // a header row and one empty line, as a new grid has
        // Dropping the empty line leaves the header alone, so the line added next lands at row 1
        // and the count comes back to 2.
        grid.setRows(1);
        // Tabs part the cells of an added line, so the third piece, "10.00", stands in column 2.
        const int row = grid.AddItem("2\tPARACETAMOL\t10.00");
        QCOMPARE(row, 1);
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(grid.TextMatrix(1, 2), QString("10.00"));
        // item() counts from the first line below the header, so item(0, 2) is the cell that
        // TextMatrix calls (1, 2). The mask drops the vertical part of the alignment.
        QCOMPARE(grid.item(0, 2)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        grid.RemoveItem(1);
        QCOMPARE(grid.Rows(), 1);
    }

    // A column without a sign of its own puts figures right and text left; a sign holds for both.
    void generalAlignmentFollowsTheCell_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::newRow("general figure") << "Qty"
                                        << "418.2" << int(Qt::AlignRight);
        QTest::newRow("general negative figure") << "Qty"
                                                 << "-4" << int(Qt::AlignRight);
        QTest::newRow("general text") << "Qty"
                                      << "TABLET" << int(Qt::AlignLeft);
        QTest::newRow("left figure") << "<Qty"
                                     << "418.2" << int(Qt::AlignLeft);
        QTest::newRow("right text") << ">Qty"
                                    << "TABLET" << int(Qt::AlignRight);
    }
    void generalAlignmentFollowsTheCell() {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(int, alignment);
        FlexGrid grid;
        grid.setCols(1);
        grid.setTextMatrix(0, 0, format);
        // Only a format with a sign goes through setFormatString; a bare "Qty" stays a plain
        // heading, so its column keeps the general alignment under test.
        if (format.startsWith(u'<') || format.startsWith(u'>')) grid.setFormatString(format);
        grid.setTextMatrix(1, 0, text);
        // This is the cell written as row 1 above: under the same heading "Qty", "418.2" must
        // stand right and "TABLET" left.
        QCOMPARE(grid.item(0, 0)->textAlignment() & Qt::AlignHorizontal_Mask, alignment);
    }

    // Widths are in twips, 1440 to the inch, so 1500 is 100 pixels at 96 dots per inch. A width of
    // 0 hides the column and still reads back as 0.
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
        // The spy starts after the grid has its size, so only the moves made by setRow and setCol
        // are counted.
        QSignalSpy entered(&grid, &FlexGrid::EnterCell);
        grid.setRow(2);
        grid.setCol(1);
        QCOMPARE(grid.Row(), 2);
        QCOMPARE(grid.Col(), 1);
        // At least one signal is asked for, not two, so the test holds whether or not both moves
        // raise it.
        QVERIFY(entered.count() >= 1);
        // setText writes to the current cell, here row 2 and column 1; Clear then empties the text
        // but keeps the four rows.
        grid.setText("X");
        QCOMPARE(grid.TextMatrix(2, 1), QString("X"));
        grid.Clear();
        QCOMPARE(grid.TextMatrix(2, 1), QString());
        QCOMPARE(grid.Rows(), 4);
    }

    void headingsThatNameFigures_data() {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("figure");
        // Near pairs mark the edges of the rule. Letter case does not matter ("ItemID" and
        // "itemid" both count), and "Returned" and "Returned Date" count while "ReturnedBy" does
        // not.
        const std::pair<const char*, bool> cases[] = {
            {"Trans. Date ", true},  {"Ref. #", true},       {"Drug Code", true},     {"Quantity", true},
            {"Amount", true},        {"TransDate", true},    {"ItemID", true},        {"IdNum", true},
            {"Admission No.", true}, {"SI Number", true},    {"Unit Price", true},    {"Drug Name", false},
            {"Patient Name", false}, {"Description", false}, {"Remarks", false},      {"Encoder", false},
            {"Notes", false},        {"Void", false},        {"Station", false},      {"", false},
            {"transdate", true},     {"ornumber", true},     {"adviseno", true},      {"itemid", true},
            {"ChargeSlip", true},    {"CreditMemo", true},   {"Returned", true},      {"Returned Date", true},
            {"ReturnedBy", false},   {"Issued by", false},   {"Confirmed By", false}, {"Paid", false},
            {"Refnum", true},        {"Percentage", true}};
        // The empty heading gets the row name "blank", so that a failure in it can be told apart
        // in the output.
        for (const auto& [heading, figure] : cases)
            QTest::newRow(*heading ? heading : "blank") << QString(heading) << figure;
    }
    void headingsThatNameFigures() {
        QFETCH(QString, heading);
        QFETCH(bool, figure);
        QCOMPARE(FlexGrid::headingNamesFigure(heading), figure);
    }

    // The grid follows its headings: a list that takes another query's fields marks its columns anew.
    void figuresShowWholeUnderTheirHeadings() {
        FlexGrid grid;
        grid.setFormatString("<Drug Name|>Amount");
        grid.setColWidth(0, 600);
        grid.setColWidth(1, 600);
        // Asked for after the narrow widths and before the texts, so the figure column has to
        // widen when its text arrives.
        grid.setFiguresShownWhole();
        const QString name = QStringLiteral("AMOXICILLIN TRIHYDRATE 500 MG CAPSULE");
        const QString amount = QStringLiteral("1,234,567.89");
        grid.setTextMatrix(1, 0, name);
        grid.setTextMatrix(1, 1, amount);
        QVERIFY(!test::cutShort(grid, 1, 0).isEmpty());
        QVERIFY2(test::cutShort(grid, 1, 1).isEmpty(), qPrintable(test::cutShort(grid, 1, 1)));

        grid.setTextMatrix(0, 0, "Ref. #");
        grid.setTextMatrix(0, 1, "Drug Name");
        // The widths are set narrow again because column 1 was widened for the amount; otherwise
        // the name could fit there by that leftover width.
        grid.setColWidth(0, 600);
        grid.setColWidth(1, 600);
        grid.setTextMatrix(1, 0, QStringLiteral("NCM0007654321"));
        grid.setTextMatrix(1, 1, name);
        QVERIFY2(test::cutShort(grid, 1, 0).isEmpty(), qPrintable(test::cutShort(grid, 1, 0)));
        QVERIFY(!test::cutShort(grid, 1, 1).isEmpty());

        // A width set later keeps the heading and the lines of a figure whole.
        grid.setTextMatrix(0, 0, "Transaction Date");
        grid.setColWidth(0, 300);
        grid.setColWidth(1, 300);
        QVERIFY2(test::cutShort(grid, 0, 0).isEmpty(), qPrintable(test::cutShort(grid, 0, 0)));
        QVERIFY2(test::cutShort(grid, 1, 0).isEmpty(), qPrintable(test::cutShort(grid, 1, 0)));
        QVERIFY(!test::cutShort(grid, 1, 1).isEmpty());
    }

    void cellsOutsideTheGridRaise() {
        FlexGrid grid;
        grid.setCols(2);
        grid.setRows(2);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.TextMatrix(5, 0));
        // Writing outside the grid raises just as reading does; it does not add the missing
        // columns.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.setTextMatrix(1, 9, "x"));
    }
};

TABLORA_TEST(FlexGridTest)
#include "tst_FlexGridTest.moc"
