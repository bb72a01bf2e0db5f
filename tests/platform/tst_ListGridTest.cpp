#include "platform/ListGrid.h"
#include "support/ListShownWhole.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

// Lines as a query gives them: a date, a code, a figure and a name.
QVector<QVariantList> lines(int count) {
    QVector<QVariantList> out;
    for (int i = 0; i < count; ++i)
        out.append({QString("2026-03-%1 09:00:00").arg(1 + i % 28, 2, 10, QChar('0')), QString("CS%1").arg(i), 1.5 * i,
                    QString("PATIENT %1").arg(i)});
    return out;
}

const QStringList kHeadings{"TransDate", "RefNum", "Quantity", "PatientName"};

}  // namespace

class ListGridTest : public QObject {
    Q_OBJECT
private slots:
    void readsAsTheLineGridDoes() {
        ListGrid grid;
        grid.setLines(kHeadings, lines(3));
        QCOMPARE(grid.Rows(), 4);
        QCOMPARE(grid.Cols(), 4);
        QCOMPARE(grid.TextMatrix(0, 1), QString("RefNum"));
        QCOMPARE(grid.TextMatrix(3, 1), QString("CS2"));
        QCOMPARE(grid.TextMatrix(3, 2), QString("3"));
        // A figure stands at the right, a text at the left, as in the line grid's general columns.
        const auto alignment = [&](int row, int col) {
            return grid.model()->index(row - 1, col).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                   Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(alignment(3, 2), Qt::AlignRight);
        QCOMPARE(alignment(3, 3), Qt::AlignLeft);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.TextMatrix(4, 0));
        grid.setHeading(3, "Patient Name   ");
        QCOMPARE(grid.TextMatrix(0, 3), QString("Patient Name   "));
        grid.clearLines();
        QCOMPARE(grid.Rows(), 1);
        QCOMPARE(grid.Cols(), 4);
        QCOMPARE(grid.TextMatrix(0, 1), QString());
    }

    // The widest line of a figure column shows whole wherever it stands in a long list, under a heading
    // renamed or a width set after the lines; a column of names keeps the width it was given.
    void figuresShowWholeOverEveryLine() {
        ListGrid grid;
        grid.setFiguresShownWhole();
        QVector<QVariantList> many = lines(20000);
        many[17000][1] = QString("WWWWWWWWWWWWWWWWWWWWWWWW");
        grid.setLines(kHeadings, many);
        grid.setHeading(1, "Ref. #");
        grid.setColWidth(1, 300);
        grid.setColWidth(3, 300);
        for (int c : {0, 1, 2}) {
            QCOMPARE(cutShort(grid, 0, c), QString());
            for (int r : {1, 2, 17001, 20000}) QCOMPARE(cutShort(grid, r, c), QString());
        }
        QVERIFY(!cutShort(grid, 1, 3).isEmpty());
    }
};

TABLORA_TEST(ListGridTest)
#include "tst_ListGridTest.moc"
