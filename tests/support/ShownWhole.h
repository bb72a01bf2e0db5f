#pragma once
// Whether a grid shows a heading or a line's cell whole, as the item view paints it.
#include "platform/FlexGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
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

// "" when a one-line box or label shows its whole text, as tall as its font's line and the box's frame need,
// else what is cut short.
inline QString cutShort(const QWidget& field) {
    static const QRegularExpression accessKey(QStringLiteral("&(.)"));
    int room = 0;
    int height = field.height();
    int tall = field.fontMetrics().height();
    QString text;
    if (const auto* box = qobject_cast<const QLineEdit*>(&field)) {
        // The box's frame and the line edit's own margin of 2 pixels a side.
        const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
        const QMargins margins = box->textMargins();
        room = box->width() - 2 * frame - 4 - margins.left() - margins.right();
        text = box->text();
        tall = box->minimumSizeHint().height();
    } else if (const auto* label = qobject_cast<const QLabel*>(&field)) {
        room = label->contentsRect().width() - 2 * label->margin();
        height = label->contentsRect().height() - 2 * label->margin();
        text = label->text();
        // A caption with a buddy shows its access key underlined, not its ampersand.
        if (label->buddy()) text.replace(accessKey, QStringLiteral("\\1"));
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&field);
               button && !button->inherits("QToolButton")) {
        // What the style leaves a button's caption, its access key's ampersand not shown.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QStyle::SubElement contents = qobject_cast<const QCheckBox*>(button)      ? QStyle::SE_CheckBoxContents
                                            : qobject_cast<const QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                                                                                        : QStyle::SE_PushButtonContents;
        const QRect rect = button->style()->subElementRect(contents, &option, button);
        room = rect.width();
        height = rect.height();
        text = QString(button->text()).replace(accessKey, QStringLiteral("\\1"));
    }
    const int needed = field.fontMetrics().horizontalAdvance(text);
    // An empty caption cuts nothing; an empty box is still as tall as what is typed into it.
    if (room >= needed && (height >= tall || (text.isEmpty() && !qobject_cast<const QLineEdit*>(&field))))
        return QString();
    return QStringLiteral("%1 \"%2\" needs %3x%4 pixels, it has %5x%6")
        .arg(field.objectName(), text)
        .arg(needed)
        .arg(tall)
        .arg(room)
        .arg(height);
}

// The window's shown labels, boxes and buttons that cut their text short, each as cutShort says it
// (a label that wraps its words aside).
inline QStringList cutShortIn(const QWidget& window) {
    QStringList cut;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(w);
        const bool field = (label && !label->wordWrap() && label->pixmap().isNull()) ||
                           qobject_cast<const QLineEdit*>(w) ||
                           (qobject_cast<const QAbstractButton*>(w) && !w->inherits("QToolButton"));
        // A spin box's, a combo box's or a grid's own editor is the parent's to fit.
        bool part = false;
        for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
            part = part || p->inherits("QAbstractSpinBox") || p->inherits("QComboBox") ||
                   p->inherits("QAbstractItemView");
        if (!field || !w->isVisible() || part) continue;
        const QString fault = cutShort(*w);
        if (!fault.isEmpty()) cut << fault;
    }
    return cut;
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
