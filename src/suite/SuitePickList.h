#pragma once
#include "database/Recordset.h"

#include <QString>
#include <QStringList>

namespace tablora {

// Whether a pick-list opens on its first row, or with nothing chosen: then
// only a row the user chose is taken (Enter alone takes nothing). A list of
// one row always opens on it.
enum class PickStart { FirstRow, NothingChosen };

// The modal pick-list of the suite's pickers: one row per record, showing the
// given fields; the code field of the chosen row, or "" when cancelled.
QString pickFromList(const QString& objectName, const QString& title, Recordset rows, const QString& codeField,
                     const QStringList& shownFields, PickStart start = PickStart::FirstRow);

}  // namespace tablora
