#pragma once
#include <QStringList>
#include <QTableView>
#include <QVariantList>
#include <QVector>

namespace tablora {

class ListLines;

// A list that only shows what a query gave, read as the line grid is: row 0
// is the heading row, the lines are rows 1 to Rows()-1, columns count from 0,
// widths in twips. The lines are shown through a model over the values as
// given, each cell's text made as it is painted: a list of 50,000 lines costs
// no widget item per cell.
class ListGrid : public QTableView {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent = nullptr);
    ~ListGrid() override;

    // Shows the lines under the headings, one column per heading.
    void setLines(const QStringList& headings, const QVector<QVariantList>& lines);
    // No lines; the columns stay, their headings emptied.
    void clearLines();

    int Rows() const;
    int Cols() const;
    // The heading (row 0) or a line's text.
    QString TextMatrix(int row, int col) const;
    void setHeading(int col, const QString& text);

    int ColWidth(int col) const;
    void setColWidth(int col, int widthTwips);
    // Widens a shown column that is too narrow for its heading (trailing blanks aside).
    void fitHeading(int col);
    // Every column whose heading names a figure (`FlexGrid::headingNamesFigure`) is as wide as its widest
    // line, again whenever a heading or the lines change.
    void setFiguresShownWhole();

private:
    void markFigures();
    void showWhole(int col);
    // The width the column's widest line needs, as the delegate paints it; measured once per set of lines.
    int widestLine(int col);
    ListLines* m_lines = nullptr;
    QVector<int> m_widest;
    bool m_figuresWhole = false;
};

}  // namespace tablora
