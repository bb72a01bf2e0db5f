#pragma once
#include "suite/ItemFacts.h"

#include <QString>
#include <QtGlobal>
#include <functional>

namespace tablora {

class FlexGrid;

class Database;
class Recordset;

// Item lookups and clinical checks, one query each; errors pass to the caller.

// The item's row of the master (every column), read once per load or save
// inside a ReadOnce scope.
Recordset ItemMasterRow(Database& connection, const QString& itemId);

// The item's facts at the location (suite/ItemFacts.h) in one statement, once
// per ReadOnce scope: from the search that found the item there in the scope,
// else read.
ItemFacts ReadItemFacts(const QString& itemId, const QString& locationId);
// The item with that barcode, or the text unchanged; "" for "".
QString GetItemByBarcode(const QString& scanned);
// An item of that generic, or the text unchanged; "" for "".
QString GetItemByGeneric(const QString& genericId);
// Units the discount card may still buy of the item at the manufacturer's discount.
double CountPurchasedItem(const QString& cardNumber, const QString& itemId, const QString& cardTypeId);
// One label per unit (true, also without a row) or one per line.
bool IsDuplicateBarcode(const QString& itemId, const QString& itemText);
// The class colour as a decimal BGR number in text, "" for no class.
QString GetAntibioticClassColor(const QString& itemId);
// SELECT over the PDEA items (item table as b), open inside its WHERE clause.
QString GetPDEAQuery();

// Set the flag when the item / the doctor's S2 licence qualifies; never clear it.
void IsDangerousDrug(const QString& itemId, bool& found);
void HasValidS2License(const QString& doctorId, bool& valid);
// False when a line holds a dangerous drug and the doctor has no valid S2
// licence. Every line is examined; empty item cells are skipped.
bool CheckDangerousDrugs(const QString& doctorId, const FlexGrid& grid, qint16 itemColumn);
bool CheckDangerousDrugs(const QString& doctorId, int rows, const std::function<QString(int row)>& itemOfRow);

}  // namespace tablora
