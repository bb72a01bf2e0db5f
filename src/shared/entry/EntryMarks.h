#pragma once
#include "database/Recordset.h"
#include "shared/entry/EntryGrid.h"

#include <QHash>
#include <QString>
#include <QVector>

class QGroupBox;
class QLabel;
class QWidget;

namespace tablora {

class EntryLines;
class FlexGrid;
struct EntryLine;

// Marks the entry windows share on their line grids and badges.

// The code cell's colours of an item: MDRP, a fixed price, VAT-exempt.
QColor mdrpMark();
QColor fixedPriceMark();
QColor vatExemptMark();
// A line's code cell: MDRP first, then a fixed price (the employee's, a
// location's fixed charge or a cash sale's fixed price), then VAT-exempt; else plain.
QColor codeCellColour(const EntryLine& line);
// The item marks of the posting and cash windows: the code cell in its colour.
EntryGrid::ItemMarks colourCodeCell(int column);
// The item marks of the request windows: red text in columns 1 to lastColumn
// of a line with a fixed charge; with mdrpColumn >= 0, that code cell in the
// MDRP colour or plain.
EntryGrid::ItemMarks fixedPriceText(int lastColumn, int mdrpColumn);
// Bold text in the antibiotic class's colour in columns 1 to lastColumn.
void markAntibiotics(FlexGrid& grid, const EntryLines& lines, int lastColumn);
// Whether items are covered by Medicare (Pharma_IsMedicareItem answers a type
// other than "N"), each asked of the server once for as long as the window
// keeps them (an opening): the windows colour their lines on every activation.
class MedicareItems {
public:
    bool covers(const QString& itemCode);

private:
    QHash<QString, bool> m_answers;
};
// The antibiotic colour legend: each colour word in its colour beside what the
// class means (lblRed, lblBlue, lblGreen, lblOrange, appended to meanings), in
// one row or one column; hidden until loaded.
QGroupBox* buildAntibioticLegend(QWidget* parent, const QString& title, bool vertical, QVector<QLabel*>& meanings);
// With the antibiotic colour setting on, shows the legend with the meanings the
// colour-coding procedure gives ("- " and the text); false when the setting is off.
bool loadAntibioticLegend(QWidget* legend, const QVector<QLabel*>& meanings);
// One step of the VIP badge's blink.
void blinkVipBadge(QLabel& badge);
// Fills the previous-orders grid with the admission's earlier orders of the
// item, held in `held` until the next call; false when there were none (or no
// admission or item to look for).
bool showPreviousOrders(FlexGrid& grid, Recordset& held, const QString& admissionNumber, const QString& itemCode);

}  // namespace tablora
