/*
 * Refills a grid: it is reset to headings and one empty line, then grown to fit when there are
 * rows to show.
 */
#include "cash/invoices/InvoiceGrid.h"
#include "platform/FlexGrid.h"

namespace tablora {

void showInvoiceRows(FlexGrid& grid, const QString& format, const QList<int>& widths,
                     const QVector<QStringList>& rows) {
    grid.Clear();
    grid.setCols(int(widths.size()));
    grid.setRows(2);
    grid.setFormatString(format);
    for (int c = 0; c < widths.size(); ++c) grid.setColWidth(c, widths.at(c));
    if (rows.isEmpty()) return;
    grid.setRows(int(rows.size()) + 1);
    // Row 0 holds the headings, so rows[0] lands in row 1; cells beyond the widths are dropped.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size() && c < widths.size(); ++c) grid.setTextMatrix(r + 1, c, rows.at(r).at(c));
    grid.setRow(1);
}

}  // namespace tablora
