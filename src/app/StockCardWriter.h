#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include "suite/StockCardLine.h"

namespace tablora {

class Database;

// Writes one line on the run's connection (StockCardLine::write). It joins
// the caller's posting; an error is raised to the caller.
void Drug_AddStockCard(const StockCardLine& line);

// The patient id of a document's first line; "" when there is none.
QString GetStockCardIdNum(const QString& refNum);
// The same on a given connection; a null QVariant when there is no line.
QVariant GetStockCardIdNumOn(Database& connection, const QString& refNum);
// Whether a cash credit advice of the receipt was saved.
bool isSaveInStockcard(const QString& orNumber, const QString& adviseNo);

}  // namespace tablora
