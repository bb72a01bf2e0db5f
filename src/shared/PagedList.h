#pragma once
#include "database/Recordset.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace tablora {

class FlexGrid;

// Shows a search result in a grid page by page: the first page at once, the
// next when the list is scrolled to its end, so no search reads a whole table.
// A page starts after the last row shown, in the list's unique order (keyset
// paging): rows another workstation changes or adds meanwhile are neither
// skipped nor shown twice.
class PagedList : public QObject {
    Q_OBJECT
public:
    // Reads at most maxRows rows of the result in the list's order, those after
    // the given values of its order (none: from the first row).
    using Fetch = std::function<Recordset(int maxRows, const QVariantList& after)>;

    explicit PagedList(FlexGrid* grid, int pageSize = 200);

    // Runs a new search whose unique order is held by the given fields of its rows;
    // with none the result is read and shown whole. Returns the number of rows
    // shown (0: headings only).
    int load(Fetch fetch, const QStringList& keyFields = {});
    // Shows the next page, if there is one.
    void fetchMore();
    bool hasMore() const { return m_hasMore; }
    int rowCount() const { return m_rows.RecordCount(); }
    // The rows shown so far.
    const Recordset& rows() const { return m_rows; }
    // Empties the grid and forgets the search.
    void clear();

private:
    // Appends the rows of a page not shown yet, at most a page of them.
    void take(const Recordset& page);
    QVariantList keyOf(const QVariantList& row) const;
    void show(int firstRow);

    FlexGrid* m_grid;
    int m_pageSize;
    Fetch m_fetch;
    QVector<int> m_keyColumns;
    Recordset m_rows;
    // A source that reads from the start whatever it is given (a server's own procedure) repeats no row.
    QSet<QString> m_shownKeys;
    bool m_hasMore = false;
};

// A list's statement read a page at a time: up to its conditions ("SELECT TOP %1 ... WHERE ..."), their
// values, and its unique order: the ascending terms and the fields of its rows that hold their values.
struct PagedQuery {
    QString select;
    QVariantList values;
    QStringList order;
    QStringList keyFields;

    // Reads a page: the rows after the given values of the order, in the order.
    PagedList::Fetch fetch() const;
};

// The condition (" AND (...)") that keeps the rows after `after` in the ascending order of `terms`, the
// list's unique order, whose values it binds; empty for the first page. A term whose value is null is
// compared as an empty text: write it as ISNULL(x, '') in the order too.
QString rowsAfter(const QStringList& terms, const QVariantList& after, QVariantList& params);

}  // namespace tablora
