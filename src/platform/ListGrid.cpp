#include "platform/ListGrid.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"

#include <QAbstractTableModel>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QtMath>
#include <stdexcept>

namespace tablora {

// The lines as given; a cell's text is made when the view asks for it.
class ListLines : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setLines(const QStringList& headings, const QVector<QVariantList>& lines) {
        beginResetModel();
        m_headings = headings;
        m_headingAlignment = QVector<Qt::Alignment>(headings.size());
        m_lines = lines;
        endResetModel();
    }
    const QStringList& headings() const { return m_headings; }
    void setHeading(int col, const QString& text) {
        m_headings[col] = text;
        emit headerDataChanged(Qt::Horizontal, col, col);
    }
    void setHeadingAlignment(int col, Qt::Alignment alignment) {
        m_headingAlignment[col] = alignment;
        emit headerDataChanged(Qt::Horizontal, col, col);
    }
    // A date as the reports print it.
    QString text(int row, int col) const {
        const QVariant value = m_lines.at(row).value(col);
        QString date = shownDate(value);
        return date.isNull() ? value.toString() : date;
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_lines.size(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_headings.size(); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole) return {};
        const QString cell = text(index.row(), index.column());
        if (role == Qt::DisplayRole) return cell;
        // As the line grid shows a column of its general alignment: a figure to the right, text to the left.
        return QVariant::fromValue((isNumericText(cell) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_headings.size()) return {};
        if (role == Qt::DisplayRole) return m_headings.at(section);
        if (role == Qt::TextAlignmentRole && m_headingAlignment.at(section))
            return QVariant::fromValue(m_headingAlignment.at(section));
        return {};
    }

private:
    QStringList m_headings;
    QVector<Qt::Alignment> m_headingAlignment;
    QVector<QVariantList> m_lines;
};

ListGrid::ListGrid(QWidget* parent) : QTableView(parent), m_lines(new ListLines(this)) {
    setModel(m_lines);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setHighlightSections(false);
}

ListGrid::~ListGrid() = default;

void ListGrid::setLines(const QStringList& headings, const QVector<QVariantList>& lines) {
    m_lines->setLines(headings, lines);
    m_widest = QVector<int>(headings.size(), -1);
    if (m_figuresWhole) markFigures();
}

void ListGrid::clearLines() { setLines(QStringList(Cols(), QString()), {}); }

int ListGrid::Rows() const { return m_lines->rowCount() + 1; }

int ListGrid::Cols() const { return m_lines->columnCount(); }

QString ListGrid::TextMatrix(int row, int col) const {
    if (col < 0 || col >= Cols() || row < 0 || row >= Rows()) throw std::out_of_range("Subscript out of range");
    return row == 0 ? m_lines->headings().at(col) : m_lines->text(row - 1, col);
}

void ListGrid::setHeading(int col, const QString& text) {
    if (col < 0 || col >= Cols()) throw std::out_of_range("Subscript out of range");
    m_lines->setHeading(col, text);
    if (m_figuresWhole && FlexGrid::headingNamesFigure(text)) {
        fitHeading(col);
        showWhole(col);
    }
}

int ListGrid::ColWidth(int col) const { return isColumnHidden(col) ? 0 : columnWidth(col) * 15; }

void ListGrid::setColWidth(int col, int widthTwips) {
    if (widthTwips <= 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, twips(widthTwips));
    // A list sets its widths after its headings: its figures stay whole.
    if (m_figuresWhole && FlexGrid::headingNamesFigure(TextMatrix(0, col))) {
        fitHeading(col);
        showWhole(col);
    }
}

void ListGrid::fitHeading(int col) {
    if (isColumnHidden(col)) return;
    const QString heading = TextMatrix(0, col);
    // A heading padded with blanks starts at the column's left edge, so only its blanks are cut.
    if (heading.endsWith(u' ')) m_lines->setHeadingAlignment(col, Qt::AlignLeft | Qt::AlignVCenter);
    // The header's own margins on both sides of the text.
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 4;
    const int needed = horizontalHeader()->fontMetrics().horizontalAdvance(heading.trimmed()) + margins;
    if (columnWidth(col) < needed) setColumnWidth(col, needed);
}

void ListGrid::setFiguresShownWhole() {
    m_figuresWhole = true;
    markFigures();
}

void ListGrid::markFigures() {
    for (int c = 0; c < Cols(); ++c)
        if (FlexGrid::headingNamesFigure(TextMatrix(0, c))) {
            fitHeading(c);
            showWhole(c);
        }
}

void ListGrid::showWhole(int col) {
    if (isColumnHidden(col)) return;
    const int needed = widestLine(col);
    if (columnWidth(col) < needed) setColumnWidth(col, needed);
}

int ListGrid::widestLine(int col) {
    if (m_widest.at(col) >= 0) return m_widest.at(col);
    // Each line is weighed by its characters' advances, asked of the font once per character; only the
    // widest is laid out as the delegate paints it. Kerning narrows a text: no line is wider than its weight.
    const QFontMetricsF metrics(font());
    QHash<char16_t, double> advances;
    const auto advance = [&](QChar c) {
        auto known = advances.constFind(c.unicode());
        if (known == advances.constEnd()) known = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
        return *known;
    };
    int widestRow = -1;
    double widestWeight = 0;
    for (int r = 0; r < m_lines->rowCount(); ++r) {
        double weight = 0;
        for (const QChar c : m_lines->text(r, col)) weight += advance(c);
        if (weight > widestWeight) {
            widestWeight = weight;
            widestRow = r;
        }
    }
    int needed = 0;
    if (widestRow >= 0) {
        const QString text = m_lines->text(widestRow, col);
        const int painted = sizeHintForIndex(m_lines->index(widestRow, col)).width() + (showGrid() ? 1 : 0);
        needed = painted + qMax(0, qCeil(widestWeight - metrics.horizontalAdvance(text)));
    }
    m_widest[col] = needed;
    return needed;
}

}  // namespace tablora
