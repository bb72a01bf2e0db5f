#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>

namespace tablora {

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the window's next control; the arrows move from cell to cell.
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setHighlightSections(false);
    setColumnCount(2);
    setRowCount(1);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int pr, int pc) {
        if (pr >= 0 && pc >= 0) emit LeaveCell();
        if (r >= 0 && c >= 0) {
            emit EnterCell();
            emit RowColChange();
        }
    });
    connect(model(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& top, const QModelIndex& bottom) {
        if (m_shownWhole.isEmpty()) return;
        for (int c = top.column(); c <= bottom.column(); ++c)
            if (m_shownWhole.contains(c))
                for (int r = top.row(); r <= bottom.row(); ++r) fitCell(r + 1, c);
    });
    connect(model(), &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (m_figuresWhole && orientation == Qt::Horizontal) markFigures(first, last);
            });
}

void FlexGrid::setRows(int rows) { setRowCount(qMax(0, rows - 1)); }

void FlexGrid::setCols(int cols) {
    setColumnCount(cols);
    m_alignment.resize(cols);
}

int FlexGrid::Row() const { return currentRow() < 0 ? 0 : currentRow() + 1; }

void FlexGrid::setRow(int row) {
    if (row <= 0 || row > rowCount()) return;
    setCurrentCell(row - 1, qMax(0, currentColumn()));
}

int FlexGrid::Col() const { return qMax(0, currentColumn()); }

void FlexGrid::setCol(int col) {
    if (col < 0 || col >= columnCount()) return;
    setCurrentCell(qMax(0, currentRow()), col);
}

QTableWidgetItem* FlexGrid::cell(int row, int col) const {
    if (row == 0) return horizontalHeaderItem(col);
    return item(row - 1, col);
}

QTableWidgetItem* FlexGrid::ensureCell(int row, int col) {
    if (col < 0 || col >= columnCount() || row < 0 || row >= Rows()) throw std::out_of_range("Subscript out of range");
    QTableWidgetItem* it = cell(row, col);
    if (it) return it;
    it = new QTableWidgetItem;
    if (col < m_alignment.size() && m_alignment[col]) it->setTextAlignment(m_alignment[col] | Qt::AlignVCenter);
    if (row == 0)
        setHorizontalHeaderItem(col, it);
    else
        setItem(row - 1, col, it);
    return it;
}

QString FlexGrid::TextMatrix(int row, int col) const {
    if (col < 0 || col >= columnCount() || row < 0 || row >= Rows()) throw std::out_of_range("Subscript out of range");
    QTableWidgetItem* it = cell(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    QTableWidgetItem* it = ensureCell(row, col);
    it->setText(text);
    // A column of the grid's general alignment shows a figure to the right and text to the left.
    const bool general = col >= m_alignment.size() || !(m_alignment[col] & Qt::AlignHorizontal_Mask);
    if (row > 0 && general)
        it->setTextAlignment((isNumericText(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

int FlexGrid::ColWidth(int col) const { return isColumnHidden(col) ? 0 : columnWidth(col) * 15; }

void FlexGrid::setColWidth(int col, int widthTwips) {
    if (widthTwips <= 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, twips(widthTwips));
    // A list sets its widths after its headings: its figures stay whole.
    if (m_figuresWhole && m_shownWhole.contains(col)) {
        fitHeading(col);
        for (int r = 1; r < Rows(); ++r) fitCell(r, col);
    }
}

void FlexGrid::fitHeading(int col) {
    if (isColumnHidden(col)) return;
    // A heading padded with blanks starts at the column's left edge, so only its blanks are cut.
    if (TextMatrix(0, col).endsWith(u' ')) ensureCell(0, col)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The header's own margins on both sides of the text.
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 4;
    const int needed = horizontalHeader()->fontMetrics().horizontalAdvance(TextMatrix(0, col).trimmed()) + margins;
    if (columnWidth(col) < needed) setColumnWidth(col, needed);
}

void FlexGrid::widenTo(int col, int pixels) {
    if (col < 0 || col >= columnCount() || isColumnHidden(col)) return;
    if (columnWidth(col) < pixels) setColumnWidth(col, pixels);
}

void FlexGrid::fitCell(int row, int col) {
    QTableWidgetItem* it = cell(row, col);
    if (!it || it->text().isEmpty() || row == 0) return;
    // Measured as the delegate paints it: its margins, the cell's own font and any icon.
    const QModelIndex index = indexFromItem(it);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    widenTo(col, itemDelegateForIndex(index)->sizeHint(option, index).width() + (showGrid() ? 1 : 0));
}

void FlexGrid::setShownWhole(int col, bool whole) {
    if (!whole) {
        m_shownWhole.remove(col);
        return;
    }
    m_shownWhole.insert(col);
    for (int r = 1; r < Rows(); ++r) fitCell(r, col);
}

void FlexGrid::setFiguresShownWhole() {
    m_figuresWhole = true;
    markFigures(0, columnCount() - 1);
}

void FlexGrid::markFigures(int first, int last) {
    for (int c = first; c <= last && c < columnCount(); ++c) {
        const bool figure = headingNamesFigure(TextMatrix(0, c));
        setShownWhole(c, figure);
        if (figure) fitHeading(c);
    }
}

bool FlexGrid::headingNamesFigure(const QString& heading) {
    // Field names run their words together, some in one case ("TransDate", "ItemID", "ornumber", "adviseno").
    static const QRegularExpression wordStart(QStringLiteral("(?<=[a-z])(?=[A-Z])"));
    static const QRegularExpression person(QStringLiteral("\\bby\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression figure(
        QStringLiteral("#|\\b(date|time|no|num|number|ref|code|id|slip|memo|qty|quantity|issued|returned|requested|"
                       "stock|amount|price|total|cost|discount|percent|percentage|balance|vat|change|tendered)\\b|"
                       "(date|number|num|no|\\w{4}id)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QString words = QString(heading).replace(wordStart, QStringLiteral(" "));
    return !words.contains(person) && words.contains(figure);
}

void FlexGrid::setColumnShares(const QVector<int>& shares, int parts) {
    m_shares = shares;
    m_parts = parts;
    for (int c = 0; c < shares.size(); ++c) m_shownWhole.insert(c);
    applyShares();
}

void FlexGrid::applyShares() {
    if (m_parts <= 0) return;
    const int share = viewport()->width() / m_parts;
    for (int c = 0; c < m_shares.size() && c < columnCount(); ++c) {
        setColumnHidden(c, false);
        setColumnWidth(c, m_shares[c] * share);
        fitHeading(c);
        for (int r = 1; r < Rows(); ++r) fitCell(r, c);
    }
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    applyShares();
}

void FlexGrid::setFormatString(const QString& format) {
    const QStringList parts = format.split(u'|');
    setCols(qMax(columnCount(), int(parts.size())));
    for (int c = 0; c < parts.size(); ++c) {
        QString text = parts[c];
        Qt::Alignment a = Qt::AlignLeft;
        if (text.startsWith(u'^'))
            a = Qt::AlignHCenter;
        else if (text.startsWith(u'>'))
            a = Qt::AlignRight;
        if (text.startsWith(u'^') || text.startsWith(u'<') || text.startsWith(u'>')) text = text.mid(1);
        setColAlignment(c, a);
        setTextMatrix(0, c, text);
    }
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment) {
    if (col >= m_alignment.size()) m_alignment.resize(col + 1);
    m_alignment[col] = alignment;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, col)) it->setTextAlignment(alignment | Qt::AlignVCenter);
}

QColor FlexGrid::CellBackColor() const { return cellBackColor(Row(), Col()); }

QColor FlexGrid::cellBackColor(int row, int col) const {
    QTableWidgetItem* it = cell(row, col);
    return it && it->background().style() != Qt::NoBrush ? it->background().color() : systemColor(SystemColor::Window);
}

void FlexGrid::setCellBackColor(const QColor& color) { setCellBackColor(Row(), Col(), color); }

QColor FlexGrid::CellForeColor() const {
    QTableWidgetItem* it = cell(Row(), Col());
    return it && it->foreground().style() != Qt::NoBrush ? it->foreground().color()
                                                         : systemColor(SystemColor::WindowText);
}

void FlexGrid::setCellForeColor(const QColor& color) { setCellForeColor(Row(), Col(), color); }

void FlexGrid::setCellBackColor(int row, int col, const QColor& color) {
    if (Rows() <= 1 || row < 1) return;
    ensureCell(row, col)->setBackground(color);
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& color) {
    if (Rows() <= 1 || row < 1) return;
    ensureCell(row, col)->setForeground(color);
}

void FlexGrid::setRowBackColor(int row, const QColor& color) {
    for (int c = 0; c < columnCount(); ++c) setCellBackColor(row, c, color);
}

void FlexGrid::setRowForeColor(int row, const QColor& color) {
    for (int c = 0; c < columnCount(); ++c) setCellForeColor(row, c, color);
}

void FlexGrid::Clear() {
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = cell(r, c)) it->setText(QString());
}

void FlexGrid::RemoveItem(int row) {
    if (row >= 1 && row < Rows()) removeRow(row - 1);
}

int FlexGrid::AddItem(const QString& tabSeparated) {
    const int row = Rows();
    setRows(row + 1);
    const QStringList texts = tabSeparated.split(u'\t');
    for (int c = 0; c < texts.size() && c < columnCount(); ++c) setTextMatrix(row, c, texts[c]);
    return row;
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    emit KeyDown(event->key(), event->modifiers());
    if (!event->text().isEmpty()) emit KeyPress(event->text());
    QTableWidget::keyPressEvent(event);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    emit DblClick();
}

}  // namespace tablora
