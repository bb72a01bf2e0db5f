#pragma once
#include "database/Recordset.h"

#include <QString>
#include <QStringList>

namespace tablora {

// The modal pick-list of the suite's pickers: one row per record, showing the
// given fields; the code field of the chosen row, or "" when cancelled.
QString pickFromList(const QString& objectName, const QString& title, Recordset rows, const QString& codeField,
                     const QStringList& shownFields);

}  // namespace tablora
