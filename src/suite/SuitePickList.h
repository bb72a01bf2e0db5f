#pragma once
#include "database/Recordset.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tablora {

// Whether a pick-list opens on its first row, or with nothing chosen: then
// only a row the user chose is taken (Enter alone takes nothing). A list of
// one row always opens on it.
enum class PickStart { FirstRow, NothingChosen };

// The modal pick-list of the suite's pickers: one row per record, showing the
// given fields; the code field of the chosen row, or "" when cancelled.
QString pickFromList(const QString& objectName, const QString& title, Recordset rows, const QString& codeField,
                     const QStringList& shownFields, PickStart start = PickStart::FirstRow);

// The most rows a searched pick-list shows at once.
constexpr int kPickListRows = 200;
// What a list cut at kPickListRows says under its search box.
QString pickListCutText();

// A pick-list over a table too long to list whole: the rows that match a search text.
struct PickSearch {
    QString text;  // the search the list opens on
    // At most maxRows of the rows whose name or code starts as the LIKE pattern says, in the list's order.
    std::function<Recordset(const QString& like, int maxRows)> read;
};

// The same pick-list with a search box above its rows: a list cut at kPickListRows says so
// (lblCut), and what is typed in the box (txtSearch) reads it again, narrower.
QString pickFromList(const QString& objectName, const QString& title, const PickSearch& search,
                     const QString& codeField, const QStringList& shownFields, PickStart start = PickStart::FirstRow);

}  // namespace tablora
