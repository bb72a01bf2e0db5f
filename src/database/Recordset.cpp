/*
 * Reads a materialised result through a cursor that runs from -1, before the first row, to the
 * number of rows, which is eof. Reads by name go through fieldIndex() and then the checked read by
 * position; failures carry ADO's own error numbers, 3265 for an unknown field and 3021 for no
 * current row.
 */
#include "database/Recordset.h"
#include "platform/AppError.h"

namespace tablora {

Recordset::Recordset(QStringList fields, QVector<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows)) {}

int Recordset::fieldIndex(const QString& name) const {
    // When two columns share a name, the first one answers.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Recordset::value(const QString& name) const {
    // The name is looked up before the cursor is checked, so an unknown field gives 3265 even on
    // an empty result.
    const int i = fieldIndex(name);
    if (i < 0)
        throw AppError(
            3265, QStringLiteral("ADODB.Recordset"),
            QStringLiteral(
                "Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)")
                .arg(name));
    return value(i);
}

QVariant Recordset::value(int index) const {
    if (eof() || m_pos < 0)
        throw AppError(3021, QStringLiteral("ADODB.Recordset"),
                       QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested "
                                      "operation requires a current record."));
    if (index < 0 || index >= m_fields.size())
        throw AppError(
            3265, QStringLiteral("ADODB.Recordset"),
            QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    // A row shorter than the field list gives an invalid QVariant here.
    return m_rows[m_pos].value(index);
}

QString Recordset::text(const QString& name) const {
    const QVariant v = value(name);
    return v.isNull() ? QString() : v.toString();
}

QVariant Recordset::valueOr(const QString& name, const QVariant& fallback) const {
    const int i = fieldIndex(name);
    // Past the last row the default is returned, where value() would throw 3021.
    if (i < 0 || eof()) return fallback;
    const QVariant v = m_rows[m_pos].value(i);
    return v.isNull() ? fallback : v;
}

}  // namespace tablora
