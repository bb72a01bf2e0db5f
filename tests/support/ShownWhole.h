#pragma once
// Whether a grid shows a heading or a line's cell whole, as the item view paints it.
#include "platform/FlexGrid.h"

#include <QHeaderView>
#include <QStyle>

namespace tablora::test {

// "" when the cell (row 0: the heading, trailing blanks aside) shows whole, else what is cut short.
inline QString cutShort(const FlexGrid& grid, int row, int col) {
    const QStyle* style = grid.style();
    int needed = 0;
    QString text;
    if (row == 0) {
        text = grid.TextMatrix(0, col).trimmed();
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

}  // namespace tablora::test
