#pragma once
#include "shared/entry/EntryLine.h"

#include <QColor>
#include <QObject>

namespace tablora {

class EntryLines;
class FlexGrid;

// Shows an entry model in a FlexGrid: headers and widths from the model's
// columns, each line's texts and pictures rewritten whenever the line changes.
// Cell colours are the window's and stay on their cells.
class EntryGrid : public QObject {
    Q_OBJECT
public:
    EntryGrid(FlexGrid* grid, EntryLines* lines, QObject* parent = nullptr);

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
    FlexGrid* m_grid;
    EntryLines* m_lines;
};

// Pictures of a grid cell; tests and windows read them back by name.
void setCellPicture(FlexGrid& grid, int row, int col, CellPicture picture);
CellPicture cellPicture(const FlexGrid& grid, int row, int col);

}  // namespace tablora
