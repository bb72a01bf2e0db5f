#pragma once
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace tablora {

// A materialised result: rows with named fields (names matched without regard
// to case), read with a cursor as the windows do (eof, MoveNext, RecordCount).
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList fields, QVector<QVariantList> rows);

    bool eof() const { return m_pos >= m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    void MoveNext() {
        if (m_pos < m_rows.size()) ++m_pos;
    }
    void MovePrevious() {
        if (m_pos >= 0) --m_pos;
    }
    void MoveFirst() { m_pos = 0; }
    void MoveLast() { m_pos = m_rows.isEmpty() ? 0 : m_rows.size() - 1; }
    int RecordCount() const { return m_rows.size(); }
    int position() const { return m_pos; }
    void setPosition(int row) { m_pos = row; }

    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    int fieldIndex(const QString& name) const;
    const QStringList& fieldNames() const { return m_fields; }
    int fieldCount() const { return m_fields.size(); }

    // Field of the current row; a missing name raises the database's error.
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    QVariant operator[](const QString& name) const { return value(name); }
    // Field as text, null as "".
    QString text(const QString& name) const;
    // Field or the default when the field is missing or null.
    QVariant valueOr(const QString& name, const QVariant& fallback) const;

    const QVector<QVariantList>& rows() const { return m_rows; }

private:
    QStringList m_fields;
    QVector<QVariantList> m_rows;
    int m_pos = 0;
};

}  // namespace tablora
