#pragma once
// Whether a grid shows a heading or a line's cell whole, as the item view paints it.
#include "platform/FlexGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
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

// "" when a one-line box or label shows its whole text, else what is cut short.
inline QString cutShort(const QWidget& field) {
    int room = 0;
    QString text;
    if (const auto* box = qobject_cast<const QLineEdit*>(&field)) {
        // The box's frame and the line edit's own margin of 2 pixels a side.
        const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
        const QMargins margins = box->textMargins();
        room = box->width() - 2 * frame - 4 - margins.left() - margins.right();
        text = box->text();
    } else if (const auto* label = qobject_cast<const QLabel*>(&field)) {
        room = label->contentsRect().width() - 2 * label->margin();
        text = label->text();
    }
    const int needed = field.fontMetrics().horizontalAdvance(text);
    if (room >= needed) return QString();
    return QStringLiteral("%1 \"%2\" needs %3 pixels, it has %4").arg(field.objectName(), text).arg(needed).arg(room);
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
