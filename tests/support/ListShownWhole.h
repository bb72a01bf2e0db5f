#pragma once
// Whether a list shown through its model shows a heading or a line's cell whole, as the view paints it.
#include "platform/ListGrid.h"

#include <QHeaderView>
#include <QStyle>

namespace tablora::test {

// "" when the cell (row 0: the heading, trailing blanks aside when it starts at the left edge) shows whole,
// else what is cut short.
inline QString cutShort(const ListGrid& grid, int row, int col) {
    QString text = grid.TextMatrix(row, col);
    int needed = 0;
    if (row == 0) {
        const QVariant alignment = grid.model()->headerData(col, Qt::Horizontal, Qt::TextAlignmentRole);
        const Qt::Alignment a = alignment.isValid() ? alignment.value<Qt::Alignment>()
                                                    : grid.horizontalHeader()->defaultAlignment();
        text = a & Qt::AlignLeft ? text.trimmed() : text;
        const int margin = grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid.horizontalHeader());
        needed = grid.horizontalHeader()->fontMetrics().horizontalAdvance(text) + 2 * margin;
    } else {
        // What the delegate asks to paint the cell whole, and the grid's line.
        needed = grid.sizeHintForIndex(grid.model()->index(row - 1, col)).width() + (grid.showGrid() ? 1 : 0);
    }
    if (grid.columnWidth(col) >= needed) return QString();
    return QStringLiteral("\"%1\" needs %2 pixels, its column has %3").arg(text).arg(needed).arg(grid.columnWidth(col));
}

}  // namespace tablora::test
