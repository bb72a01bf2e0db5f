#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include "suite/StockCardLine.h"

namespace tablora {

class Database;

// Writes one line through the stock-card procedure, its values bound by name.
// It joins the caller's posting; an error is raised to the caller.
void Drug_AddStockCard(const StockCardLine& line);
// The two 33-value wrappers: the out-patient request window's order, and the
// cash sale window's (revenue code at 15, shift at 29). Room becomes "OP",
// the report date text reads as a date or gives the zero date, the senior
// flag is true only for 1.
void Drug_AppendStockCard(const QVariantList& values);
void AppendStockCard(const QVariantList& values);

// The patient id of a document's first line; "" when there is none.
QString GetStockCardIdNum(const QString& refNum);
// The same on a given connection; a null QVariant when there is no line.
QVariant GetStockCardIdNumOn(Database& connection, const QString& refNum);
// Whether a cash credit advice of the receipt was saved.
bool isSaveInStockcard(const QString& orNumber, const QString& adviseNo);

}  // namespace tablora
