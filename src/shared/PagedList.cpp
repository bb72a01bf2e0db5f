#include "shared/PagedList.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/FlexGrid.h"

#include <QScrollBar>

namespace tablora {

PagedList::PagedList(FlexGrid* grid, int pageSize) : QObject(grid), m_grid(grid), m_pageSize(pageSize) {
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_hasMore && value == m_grid->verticalScrollBar()->maximum()) fetchMore();
    });
}

int PagedList::load(Fetch fetch, const QStringList& keyFields) {
    m_fetch = std::move(fetch);
    const Recordset rs = m_fetch(m_pageSize + 1, {});
    m_keyColumns.clear();
    for (const QString& field : keyFields)
        for (int c = 0; c < rs.fieldNames().size(); ++c)
            if (rs.fieldNames()[c].compare(field, Qt::CaseInsensitive) == 0) m_keyColumns << c;
    m_rows = Recordset(rs.fieldNames(), {});
    m_shownKeys.clear();
    m_grid->clear();
    m_grid->setCols(qMax(1, int(rs.fieldNames().size())));
    for (int c = 0; c < rs.fieldNames().size(); ++c) m_grid->setTextMatrix(0, c, rs.fieldNames()[c]);
    m_grid->setRows(1);
    take(rs);
    return m_rows.RecordCount();
}

void PagedList::fetchMore() {
    if (!m_hasMore || !m_fetch) return;
    take(m_fetch(m_pageSize + 1, keyOf(m_rows.rows().last())));
}

void PagedList::take(const Recordset& page) {
    const int shown = m_rows.RecordCount();
    QVector<QVariantList> rows = m_rows.rows();
    int fresh = 0;
    m_hasMore = false;
    for (const QVariantList& row : page.rows()) {
        const QString key = QVariant(keyOf(row)).toStringList().join(QChar(0x1F));
        if (!m_keyColumns.isEmpty() && m_shownKeys.contains(key)) continue;
        if (!m_keyColumns.isEmpty() && fresh == m_pageSize) {
            m_hasMore = true;
            break;
        }
        m_shownKeys.insert(key);
        rows << row;
        ++fresh;
    }
    m_rows = Recordset(page.fieldNames(), rows);
    show(shown);
}

QVariantList PagedList::keyOf(const QVariantList& row) const {
    QVariantList key;
    for (int c : m_keyColumns) key << row.value(c);
    return key;
}

void PagedList::clear() {
    m_fetch = nullptr;
    m_rows = Recordset();
    m_shownKeys.clear();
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

QString rowsAfter(const QStringList& terms, const QVariantList& after, QVariantList& params) {
    if (after.isEmpty()) return {};
    QStringList either;
    for (int i = 0; i < terms.size(); ++i) {
        QStringList all;
        for (int j = 0; j <= i; ++j) {
            const QVariant& v = after.value(j);
            const QVariant value = v.isNull() ? QVariant(QStringLiteral("")) : v;
            // A text in its column's type, so the server compares it by the rules it sorts the column by.
            all << terms[j] + (j < i ? QStringLiteral(" = ") : QStringLiteral(" > ")) + valueMark(value);
            params << value;
        }
        either << u'(' + all.join(QStringLiteral(" AND ")) + u')';
    }
    return QStringLiteral(" AND (") + either.join(QStringLiteral(" OR ")) + u')';
}

PagedList::Fetch PagedQuery::fetch() const {
    return [q = *this](int maxRows, const QVariantList& after) {
        QVariantList bound = q.values;
        const QString sql = q.select.arg(maxRows) + rowsAfter(q.order, after, bound) + QStringLiteral(" ORDER BY ") +
                            q.order.join(QStringLiteral(", "));
        return db().open(sql, bound);
    };
}

}  // namespace tablora
