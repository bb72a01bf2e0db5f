#pragma once
#include "database/Recordset.h"

#include <QString>

class QLabel;

namespace tablora {

class EntryLines;
class FlexGrid;

// Marks the entry windows share on their line grids and badges.

// Red text in columns 1 to lastColumn of every line with a fixed charge.
void markFixedPrice(FlexGrid& grid, const EntryLines& lines, int lastColumn);
// Bold text in the antibiotic class's colour in columns 1 to lastColumn.
void markAntibiotics(FlexGrid& grid, const EntryLines& lines, int lastColumn);
// The item is covered by Medicare (Pharma_IsMedicareItem answers a type other than "N").
bool isMedicareItem(const QString& itemCode);
// One step of the VIP badge's blink.
void blinkVipBadge(QLabel& badge);
// Fills the previous-orders grid with the admission's earlier orders of the
// item, held in `held` until the next call; false when there were none (or no
// admission or item to look for).
bool showPreviousOrders(FlexGrid& grid, Recordset& held, const QString& admissionNumber, const QString& itemCode);

}  // namespace tablora
