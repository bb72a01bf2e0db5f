#pragma once
#include <QColor>
#include <QSet>
#include <QTableWidget>

namespace tablora {

// The line grid of every window: row 0 is the fixed header row (shown as the
// header, so it stays in view), the lines are rows 1 to Rows()-1, columns
// count from 0. Widths are in twips; a width of 0 hides the column.
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rowCount() + 1; }
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int cols);
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // Text of the current cell.
    QString Text() const { return TextMatrix(Row(), Col()); }
    void setText(const QString& text) { setTextMatrix(Row(), Col(), text); }

    int ColWidth(int col) const;
    void setColWidth(int col, int widthTwips);
    // Widens a shown column that is too narrow for its heading (trailing blanks aside).
    void fitHeading(int col);
    // Widens a shown column narrower than `pixels`.
    void widenTo(int col, int pixels);
    // The column widens whenever a line's text (or its font) would not show whole in it.
    void setShownWhole(int col, bool whole);
    // Every column whose heading names a date, a number, a code or a figure is shown whole, again
    // whenever a heading changes: lists that take their headings from a query's fields stay right.
    void setFiguresShownWhole();
    static bool headingNamesFigure(const QString& heading);
    // The columns take shares of the grid's width, `parts` shares to the width,
    // again at every resize; each shows its heading and its lines whole.
    void setColumnShares(const QVector<int>& shares, int parts);
    // "^Header|<Header|>Header": header texts with centre, left and right alignment.
    void setFormatString(const QString& format);
    void setColAlignment(int col, Qt::Alignment alignment);

    QColor CellBackColor() const;
    void setCellBackColor(const QColor& color);
    QColor CellForeColor() const;
    void setCellForeColor(const QColor& color);
    void setCellBackColor(int row, int col, const QColor& color);
    void setCellForeColor(int row, int col, const QColor& color);
    QColor cellBackColor(int row, int col) const;
    void setRowBackColor(int row, const QColor& color);
    void setRowForeColor(int row, const QColor& color);

    void setRedraw(bool on) { setUpdatesEnabled(on); }
    // Empties every cell, header included; keeps Rows and Cols.
    void Clear();
    // Removes one line (row >= 1).
    void RemoveItem(int row);
    // Appends a line of tab-separated texts and returns its row.
    int AddItem(const QString& tabSeparated);

signals:
    void EnterCell();
    void LeaveCell();
    void RowColChange();
    void DblClick();
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void KeyPress(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QTableWidgetItem* cell(int row, int col) const;
    QTableWidgetItem* ensureCell(int row, int col);
    // Widens a shown column that is too narrow for the text of one line's cell.
    void fitCell(int row, int col);
    void applyShares();
    void markFigures(int first, int last);
    QList<Qt::Alignment> m_alignment;
    QSet<int> m_shownWhole;
    QVector<int> m_shares;
    int m_parts = 0;
    bool m_figuresWhole = false;
};

}  // namespace tablora
