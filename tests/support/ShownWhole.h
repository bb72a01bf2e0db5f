#pragma once
// Whether a grid shows a heading or a line's cell whole, as the item view paints it.
#include "platform/FlexGrid.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableWidgetItem>

namespace tablora::test {

// "" when the cell (row 0: the heading, trailing blanks aside when it starts at the left edge) shows whole,
// else what is cut short.
inline QString cutShort(const FlexGrid& grid, int row, int col) {
    const QStyle* style = grid.style();
    int needed = 0;
    QString text;
    if (row == 0) {
        // A heading drawn about its middle or at its right shows its blanks: they take room too.
        const QTableWidgetItem* heading = grid.horizontalHeaderItem(col);
        const Qt::Alignment alignment = heading && heading->data(Qt::TextAlignmentRole).isValid()
                                            ? Qt::Alignment(heading->textAlignment())
                                            : grid.horizontalHeader()->defaultAlignment();
        text = grid.TextMatrix(0, col);
        text = alignment & Qt::AlignLeft ? text.trimmed() : text;
        const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid.horizontalHeader());
        needed = grid.horizontalHeader()->fontMetrics().horizontalAdvance(text) + 2 * margin;
    } else {
        const QTableWidgetItem* it = grid.item(row - 1, col);
        if (!it) return QString();
        text = it->text();
        // What the item view itself asks of the column to paint its cells whole.
        needed = static_cast<const QAbstractItemView&>(grid).sizeHintForColumn(col);
    }
    if (grid.columnWidth(col) >= needed) return QString();
    return QStringLiteral("\"%1\" needs %2 pixels, its column has %3").arg(text).arg(needed).arg(grid.columnWidth(col));
}

// The visible columns that have no heading.
inline QList<int> unheaded(const FlexGrid& grid) {
    QList<int> columns;
    for (int c = 0; c < grid.Cols(); ++c)
        if (!grid.isColumnHidden(c) && grid.columnWidth(c) > 0 && grid.TextMatrix(0, c).trimmed().isEmpty())
            columns << c;
    return columns;
}

}  // namespace tablora::test
