#pragma once
#include <QDateTime>
#include <QString>

namespace tablora {

class FlexGrid;

// Two live lines (mark column not "XXX") hold the same key. Never raises.
bool HasDuplicateGridRows(const FlexGrid& grid, int keyColumn, int markColumn);
// Total of the numeric cells of a column from the first row on.
double SumGridColumn(const FlexGrid& grid, int column, int firstRow);
// A row other than the current one holds the text (trimmed) in the column.
bool IsItemInGrid(const FlexGrid& grid, int column, const QString& text, int firstRow);
// Highlights (or un-highlights) the current cell.
void ColorGrid(FlexGrid& grid, bool highlight);
// The database server's clock; postings, stock cards and slips carry it. An
// answer without a date, or a failed read, raises the failure as
// Database::serverNow() does: no date of none is ever handed on.
QDateTime GetServerDate();
// Moves the focus on as the Tab key would.
void SendKeysShell(const QString& keys, bool wait);

}  // namespace tablora
