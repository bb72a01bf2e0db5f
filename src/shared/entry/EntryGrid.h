#pragma once
#include "shared/entry/EntryLine.h"

#include <QColor>
#include <QObject>

#include <functional>

namespace tablora {

class EntryLines;
class FlexGrid;

// Shows an entry model in a FlexGrid: headers and widths from the model's
// columns, each line's texts and pictures rewritten whenever the line changes.
// Cell colours are the window's and stay on their cells; those that follow the
// line's item are its item marks.
class EntryGrid : public QObject {
    Q_OBJECT
public:
    EntryGrid(FlexGrid* grid, EntryLines* lines, QObject* parent = nullptr);

    // What a window paints on a line from its item (the fixed-price and MDRP
    // colours): painted whenever the line is written with another item, or
    // the same one from another location, whatever step put it there (a
    // look-up, a substitute, a cancelled or loaded line), so no line keeps
    // the marks of the item it had before.
    using ItemMarks = std::function<void(FlexGrid& grid, int row, const EntryLine& line)>;
    void setItemMarks(ItemMarks marks);

    FlexGrid* grid() const { return m_grid; }
    EntryLines* lines() const { return m_lines; }
    // Headers, widths and alignment of the columns; columns up to
    // lastLeftAligned are left-aligned.
    void setUpColumns(int lastLeftAligned);
    // Rewrites every line.
    void refresh();

private:
    void writeRow(int row);
    void writeCells(int row, int first, int last);
    void syncRows();
    void markItem(int row);
    FlexGrid* m_grid;
    EntryLines* m_lines;
    ItemMarks m_marks;
};

// Pictures of a grid cell; tests and windows read them back by name.
void setCellPicture(FlexGrid& grid, int row, int col, CellPicture picture);
CellPicture cellPicture(const FlexGrid& grid, int row, int col);

}  // namespace tablora
