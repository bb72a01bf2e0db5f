#include "shared/PagedList.h"
#include "platform/FlexGrid.h"

#include <QScrollBar>

namespace tablora {

PagedList::PagedList(FlexGrid* grid, int pageSize) : QObject(grid), m_grid(grid), m_pageSize(pageSize) {
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_hasMore && value == m_grid->verticalScrollBar()->maximum()) fetchMore();
    });
}

int PagedList::load(Fetch fetch) {
    m_fetch = std::move(fetch);
    Recordset rs = m_fetch(m_pageSize + 1);
    m_hasMore = rs.RecordCount() > m_pageSize;
    QVector<QVariantList> rows = rs.rows();
    if (m_hasMore) rows.resize(m_pageSize);
    m_rows = Recordset(rs.fieldNames(), rows);
    m_grid->clear();
    m_grid->setCols(qMax(1, int(rs.fieldNames().size())));
    for (int c = 0; c < rs.fieldNames().size(); ++c) m_grid->setTextMatrix(0, c, rs.fieldNames()[c]);
    m_grid->setRows(1);
    show(0);
    return m_rows.RecordCount();
}

void PagedList::fetchMore() {
    if (!m_hasMore || !m_fetch) return;
    const int shown = m_rows.RecordCount();
    Recordset rs = m_fetch(shown + m_pageSize + 1);
    m_hasMore = rs.RecordCount() > shown + m_pageSize;
    QVector<QVariantList> rows = rs.rows();
    if (m_hasMore) rows.resize(shown + m_pageSize);
    m_rows = Recordset(rs.fieldNames(), rows);
    show(shown);
}

void PagedList::clear() {
    m_fetch = nullptr;
    m_rows = Recordset();
    m_hasMore = false;
    m_grid->setRows(1);
}

void PagedList::show(int firstRow) {
    const QVector<QVariantList>& rows = m_rows.rows();
    m_grid->setRows(rows.size() + 1);
    for (int r = firstRow; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < m_grid->Cols(); ++c)
            m_grid->setTextMatrix(r + 1, c, rows[r][c].isNull() ? QString() : rows[r][c].toString());
}

}  // namespace tablora
