#include "shared/entry/EntryGrid.h"
#include "platform/FlexGrid.h"
#include "shared/entry/EntryLines.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

namespace tablora {

namespace {
constexpr int kPictureRole = Qt::UserRole + 7;
// The item and location a row's item marks were painted for, kept on its first cell.
constexpr int kMarkedItemRole = Qt::UserRole + 8;

QIcon pictureIcon(CellPicture picture) {
    QPixmap pixmap(21, 17);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect box(4, 2, 12, 12);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(picture == CellPicture::Greyed ? QColor(Qt::lightGray) : QColor(Qt::white));
    p.drawRect(box);
    if (picture == CellPicture::DiscountOn || picture == CellPicture::Check) {
        p.setPen(QPen(picture == CellPicture::Check ? QColor(0, 160, 0) : QColor(Qt::black), 2));
        p.drawPolyline(QPolygon({QPoint(6, 8), QPoint(9, 11), QPoint(14, 4)}));
    } else if (picture == CellPicture::Wrong) {
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(6, 4, 14, 12);
        p.drawLine(14, 4, 6, 12);
    }
    return QIcon(pixmap);
}

bool showsPicture(EntryField field) { return field == EntryField::Number || field == EntryField::SCDiscount; }

// Texts misread when cut short: codes, units, dates and figures. Their columns widen to the widest line.
bool readWhole(EntryField field) {
    switch (field) {
    case EntryField::Code:
    case EntryField::RequestDate:
    case EntryField::FixedCharge:
    case EntryField::RequestedCode:
    case EntryField::ChargeSlip:
    case EntryField::UOM:
    case EntryField::Requested:
    case EntryField::Issued:
    case EntryField::Stock:
    case EntryField::Amount:
    case EntryField::UnitPrice:
    case EntryField::SalePrice:
    case EntryField::Gross:
    case EntryField::Discount:
    case EntryField::GrossAmount:
    case EntryField::LineDiscount: return true;
    default: return false;
    }
}
}  // namespace

void setCellPicture(FlexGrid& grid, int row, int c, CellPicture picture) {
    if (row < 1 || row >= grid.Rows()) return;
    if (!grid.item(row - 1, c)) grid.setTextMatrix(row, c, grid.TextMatrix(row, c));
    QTableWidgetItem* it = grid.item(row - 1, c);
    if (it->data(kPictureRole).toInt() == int(picture)) return;
    it->setData(kPictureRole, int(picture));
    it->setIcon(picture == CellPicture::None ? QIcon() : pictureIcon(picture));
}

CellPicture cellPicture(const FlexGrid& grid, int row, int c) {
    if (row < 1 || row >= grid.Rows()) return CellPicture::None;
    const QTableWidgetItem* it = grid.item(row - 1, c);
    return it ? CellPicture(it->data(kPictureRole).toInt()) : CellPicture::None;
}

EntryGrid::EntryGrid(FlexGrid* grid, EntryLines* lines, QObject* parent)
    : QObject(parent), m_grid(grid), m_lines(lines) {
    connect(lines, &EntryLines::dataChanged, this, [this](const QModelIndex& top, const QModelIndex& bottom) {
        for (int r = top.row(); r <= bottom.row(); ++r) writeCells(r + 1, top.column(), bottom.column());
    });
    connect(lines, &EntryLines::modelReset, this, &EntryGrid::refresh);
    connect(lines, &EntryLines::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        syncRows();
        for (int r = first; r <= last; ++r) writeRow(r + 1);
    });
    connect(lines, &EntryLines::rowsRemoved, this,
            [this](const QModelIndex&, int first, int) { m_grid->RemoveItem(first + 1); });
}

void EntryGrid::setItemMarks(ItemMarks marks) {
    m_marks = std::move(marks);
    refresh();
}

void EntryGrid::setUpColumns(int lastLeftAligned) {
    const EntryColumns& columns = m_lines->columns();
    m_grid->setRows(1);
    m_grid->setCols(int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        m_grid->setColAlignment(c, c <= lastLeftAligned ? Qt::AlignLeft : Qt::Alignment());
        m_grid->setTextMatrix(0, c, QString::fromLatin1(columns[c].header));
        m_grid->setColWidth(c, columns[c].widthTwips);
        m_grid->fitHeading(c);
        m_grid->setShownWhole(c, readWhole(columns[c].field));
    }
    refresh();
    // A window shown again loads its lines from the first column, not where the last patient's were left.
    m_grid->horizontalScrollBar()->setValue(0);
}

void EntryGrid::syncRows() {
    if (m_grid->Rows() != m_lines->Rows()) m_grid->setRows(m_lines->Rows());
}

void EntryGrid::refresh() {
    syncRows();
    for (int r = 1; r < m_lines->Rows(); ++r) writeRow(r);
}

void EntryGrid::writeRow(int row) { writeCells(row, 0, int(m_lines->columns().size()) - 1); }

void EntryGrid::writeCells(int row, int first, int last) {
    const EntryColumns& columns = m_lines->columns();
    // Until its columns are set up the grid shows nothing of the model.
    if (m_grid->Cols() != columns.size()) return;
    for (int c = first; c <= last; ++c) {
        const QString text = m_lines->text(row, c);
        if (m_grid->TextMatrix(row, c) != text) m_grid->setTextMatrix(row, c, text);
        if (showsPicture(columns[c].field)) setCellPicture(*m_grid, row, c, m_lines->picture(row, c));
    }
    markItem(row);
}

void EntryGrid::markItem(int row) {
    if (!m_marks || row < 1 || row >= m_grid->Rows()) return;
    const EntryLine& line = m_lines->line(row);
    const QString item = line.itemCode.trimmed() + u'\n' + line.locationId;
    if (!m_grid->item(row - 1, 0)) m_grid->setTextMatrix(row, 0, m_grid->TextMatrix(row, 0));
    QTableWidgetItem* first = m_grid->item(row - 1, 0);
    if (first->data(kMarkedItemRole).toString() == item) return;
    first->setData(kMarkedItemRole, item);
    m_marks(*m_grid, row, line);
}

}  // namespace tablora
