#pragma once
#include "shared/entry/EntryLine.h"

#include <QString>

#include <functional>

class QWidget;

namespace tablora {

class EntryLines;
class FlexGrid;
class GridCellEditor;

// What a window that checks scanned codes does its own way.
struct ScanCheckActions {
    // Cancels the line after the window's own question; true when it is cancelled.
    std::function<bool(int row)> cancelLine;
    // Changes the line to the scanned item, with the window's duplicate,
    // search and inactive checks; true when it did.
    std::function<bool(int row, const QString& scanned)> changeLine;
    // The picture a line cancelled from the scan question shows.
    CellPicture cancelledPicture = CellPicture::Check;
};

// The scan check of an entry window's code column in barcode-check mode. The
// code in the editor is compared with the current line's barcode: a match, or
// a line without one, verifies the line and opens the editor on the next line.
// Otherwise "CODE NOT ACCEPTED" asks: scan again (the line is marked wrong),
// cancel the line, or change it to the scanned item. Only a line matched,
// cancelled or changed counts as verified. The check walks down the lines one
// at a time and stays on the last.
class ScanCheck {
public:
    ScanCheck(QWidget* window, EntryLines& lines, FlexGrid& grid, GridCellEditor& editor, int codeColumn);
    // True when the line changed to the scanned item: the look-up accepted it.
    bool run(const ScanCheckActions& actions);

private:
    void mark(int row, BarcodeCheck check, CellPicture picture);
    // The line the check walks on: the one entered last, else the current one.
    int walkedRow() const;
    void showRow(int row);
    void moveOn(int row, CellPicture picture);

    QWidget* m_window;
    EntryLines& m_lines;
    FlexGrid& m_grid;
    GridCellEditor& m_editor;
    int m_codeColumn;
};

}  // namespace tablora
