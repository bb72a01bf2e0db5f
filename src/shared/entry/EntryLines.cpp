/*
 * Keeps the lines of an entry window in a table model and answers questions about them as a whole:
 * whether they can be saved, which items repeat and what they total. Callers count rows from 1
 * with the header as row 0, while m_lines and the Qt indexes count from 0, so methods taking a row
 * subtract one. Changes to the lines emit the matching model signal, which is how attached views
 * learn of them. The save checks and the total rest on each line's own rules in EntryLine.
 */
#include "shared/entry/EntryLines.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"

#include <QStringList>

namespace tablora {

EntryLines::EntryLines(EntryColumns columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_lines(1) {}

// If a window shows a field in two columns, the leftmost is returned.
int EntryLines::columnOf(EntryField field) const {
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field == field) return c;
    return -1;
}

const EntryLine& EntryLines::line(int row) const {
    // A row out of range throws here and in the editing methods, while text, picture and
    // removeLine accept one quietly. The returned reference points into m_lines, so it should not
    // be held across a change to the list.
    if (!isLine(row)) throw AppError(9, QStringLiteral("EntryLines"), QStringLiteral("Subscript out of range"));
    return m_lines[row - 1];
}

void EntryLines::edit(int row, const std::function<void(EntryLine&)>& change) {
    if (!isLine(row)) throw AppError(9, QStringLiteral("EntryLines"), QStringLiteral("Subscript out of range"));
    // The callback works on the stored line itself, so it must not add or remove lines. If it
    // throws, no signal goes out and whatever it had already changed stays.
    change(m_lines[row - 1]);
    emit dataChanged(index(row - 1, 0), index(row - 1, columnCount() - 1));
}

void EntryLines::setPosted(int row, bool posted) {
    if (!isLine(row)) throw AppError(9, QStringLiteral("EntryLines"), QStringLiteral("Subscript out of range"));
    m_lines[row - 1].posted = posted;
    // dataChanged takes one continuous range, so the span runs from the first to the last column
    // with the mark: with the mark in columns 3 and 7, it covers 3 to 7.
    int first = -1, last = -1;
    for (int c = 0; c < columnCount(); ++c)
        if (m_columns[c].field == EntryField::Posted) {
            if (first < 0) first = c;
            last = c;
        }
    if (first < 0) {
        first = 0;
        last = columnCount() - 1;
    }
    emit dataChanged(index(row - 1, first), index(row - 1, last));
}

void EntryLines::setLine(int row, const EntryLine& line) {
    edit(row, [&line](EntryLine& l) { l = line; });
}

// A negative count is treated as zero, which leaves the model without any line, not even a blank
// one.
void EntryLines::reset(int blankLines) { setLines(QVector<EntryLine>(qMax(0, blankLines))); }

int EntryLines::append(const EntryLine& line) {
    // The old size is both the Qt index of the new line and, plus one, the row returned: with one
    // line present, the index is 1 and the row 2. Qt needs the begin call before the list changes.
    const int at = int(m_lines.size());
    beginInsertRows({}, at, at);
    m_lines.append(line);
    endInsertRows();
    return at + 1;
}

void EntryLines::setLines(const QVector<EntryLine>& lines) {
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

void EntryLines::removeLine(int row) {
    // Removing a row that does not exist does nothing. The last remaining line can be removed too;
    // no blank one takes its place.
    if (!isLine(row)) return;
    beginRemoveRows({}, row - 1, row - 1);
    m_lines.removeAt(row - 1);
    endRemoveRows();
}

bool EntryLines::allBlank() const {
    for (const EntryLine& l : m_lines)
        if (!l.isBlank()) return false;
    return true;
}

bool EntryLines::canSave(bool checkBarcode) const {
    // An entirely blank window passes, as does one without lines. Once one line is filled, a blank
    // line among the others makes the result false.
    if (allBlank()) return true;
    for (const EntryLine& l : m_lines)
        if (!l.canSave(checkBarcode)) return false;
    return true;
}

QString EntryLines::saveBlockedText(bool checkBarcode) const {
    for (int row = 1; row < Rows(); ++row) {
        const EntryLine& l = line(row);
        const QString missing = l.missingForSave(checkBarcode);
        if (missing.isEmpty()) continue;
        const QString name = l.description.trimmed();
        return QStringLiteral("Line %1%2 needs %3 before the request can be saved.")
            .arg(row)
            .arg(name.isEmpty() ? QString() : QStringLiteral(" (") + name + u')')
            .arg(missing);
    }
    return {};
}

// Withdrawn lines are found as well, unlike in hasDuplicateItems, and a blank code matches the
// first line without an item. The default exceptRow of 0 excludes nothing, since lines start at 1.
int EntryLines::findItem(const QString& code, int exceptRow) const {
    const QString wanted = code.trimmed();
    for (int row = 1; row < Rows(); ++row)
        if (row != exceptRow && m_lines[row - 1].itemCode.trimmed() == wanted) return row;
    return 0;
}

bool EntryLines::hasDuplicateItems() const {
    for (int i = 0; i < m_lines.size(); ++i) {
        const EntryLine& a = m_lines[i];
        if (a.itemCode.isEmpty() || a.isWithdrawn()) continue;
        // Starting after i compares each pair once and keeps a line from matching itself.
        for (int j = i + 1; j < m_lines.size(); ++j)
            if (m_lines[j].itemCode == a.itemCode && !m_lines[j].isWithdrawn()) return true;
    }
    return false;
}

Currency EntryLines::total() const {
    // Adds up in Currency and leaves the conversion to double to the text methods, so no binary
    // rounding builds up over the lines.
    Currency sum;
    for (const EntryLine& l : m_lines)
        if (!l.isWithdrawn()) sum += l.amountValue();
    return sum;
}

QString EntryLines::totalText() const { return formatNumber(total().toDouble(), QStringLiteral("###0.00")); }

QString EntryLines::headerTotalText() const {
    const Currency sum = total();
    // A total of zero gets the leading blank too, as only a negative one goes without.
    return (sum < Currency() ? QString() : QStringLiteral(" ")) + plainNumber(sum.toDouble());
}

// A valid parent means a cell is being asked for children; a flat table has to answer 0 to that.
int EntryLines::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_lines.size()); }

int EntryLines::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant EntryLines::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return text(index.row() + 1, index.column());
}

QVariant EntryLines::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return {};
    // Headers are read as Latin-1, so a character outside ASCII must be stored as one Latin-1 byte
    // in the column table.
    return QString::fromLatin1(m_columns[section].header);
}

QString EntryLines::text(int row, int column) const {
    if (column < 0 || column >= m_columns.size()) return {};
    if (row == 0) return QString::fromLatin1(m_columns[column].header);
    return isLine(row) ? m_lines[row - 1].text(m_columns[column].field) : QString();
}

CellPicture EntryLines::picture(int row, int column) const {
    if (!isLine(row) || column < 0 || column >= m_columns.size()) return CellPicture::None;
    return m_lines[row - 1].picture(m_columns[column].field);
}

QString lineList(const QList<int>& rows) {
    QStringList numbers;
    for (int row : rows) numbers << QString::number(row);
    // With one number there is nothing to join with "and", and takeLast below must not run on an
    // empty list.
    if (numbers.size() < 2) return numbers.join(QString());
    const QString last = numbers.takeLast();
    return numbers.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

}  // namespace tablora
