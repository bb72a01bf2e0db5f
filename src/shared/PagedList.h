#pragma once
#include "database/Recordset.h"

#include <QObject>
#include <functional>

namespace tablora {

class FlexGrid;

// Shows a search result in a grid page by page: the first page at once, the
// next when the list is scrolled to its end, so no search reads a whole table.
class PagedList : public QObject {
    Q_OBJECT
public:
    // Reads at most maxRows rows of the result, in the list's order.
    using Fetch = std::function<Recordset(int maxRows)>;

    explicit PagedList(FlexGrid* grid, int pageSize = 200);

    // Runs a new search; returns the number of rows shown (0: headings only).
    int load(Fetch fetch);
    // Shows the next page, if there is one.
    void fetchMore();
    bool hasMore() const { return m_hasMore; }
    int rowCount() const { return m_rows.RecordCount(); }
    // The rows shown so far.
    const Recordset& rows() const { return m_rows; }
    // Empties the grid and forgets the search.
    void clear();

private:
    void show(int firstRow);

    FlexGrid* m_grid;
    int m_pageSize;
    Fetch m_fetch;
    Recordset m_rows;
    bool m_hasMore = false;
};

}  // namespace tablora
