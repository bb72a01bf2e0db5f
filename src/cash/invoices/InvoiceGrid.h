#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tablora {

class FlexGrid;

// Lays the grid out with the headings and widths (twips) and shows the rows
// under them; with no rows one empty line stands under the headings.
void showInvoiceRows(FlexGrid& grid, const QString& format, const QList<int>& widths, const QVector<QStringList>& rows);

}  // namespace tablora
