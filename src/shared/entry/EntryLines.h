#pragma once
#include "shared/entry/EntryLine.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVector>

#include <functional>

namespace tablora {

// One column of an entry grid: its header, width in twips (0 hides it) and
// the line value it shows.
struct EntryColumn {
    const char* header;
    int widthTwips;
    EntryField field;
};
using EntryColumns = QVector<EntryColumn>;

// The lines of an entry window. Rows count from 1, as the grid's lines do;
// a fresh model holds one blank line. The grid (EntryGrid) shows the model,
// and every edit goes through it, so the rules on lines need no widget.
class EntryLines : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit EntryLines(EntryColumns columns, QObject* parent = nullptr);

    const EntryColumns& columns() const { return m_columns; }
    // The column showing a field; -1 when the window does not show it.
    int columnOf(EntryField field) const;

    // Lines plus the header row, as the grid counts its rows.
    int Rows() const { return int(m_lines.size()) + 1; }
    bool isLine(int row) const { return row >= 1 && row < Rows(); }
    const EntryLine& line(int row) const;
    // Changes one line and tells the views.
    void edit(int row, const std::function<void(EntryLine&)>& change);
    void setLine(int row, const EntryLine& line);
    // Marks a line posted or takes the mark back; the views rewrite only the
    // cells showing the mark (the whole line when no column shows it).
    void setPosted(int row, bool posted);
    // Empties the model to the given number of blank lines.
    void reset(int blankLines = 1);
    // Adds a line at the end and returns its row.
    int append(const EntryLine& line);
    // Replaces every line at once (a load).
    void setLines(const QVector<EntryLine>& lines);
    void removeLine(int row);

    bool allBlank() const;
    // Every line blank, or every line savable.
    bool canSave(bool checkBarcode) const;
    // Names the first line that keeps the save back and what it lacks; empty when none.
    QString saveBlockedText(bool checkBarcode) const;
    // The first line whose item is the code (trimmed), other than exceptRow; 0 when none.
    int findItem(const QString& code, int exceptRow = 0) const;
    // Two lines that still post the same item.
    bool hasDuplicateItems() const;
    // Sum of the lines' amounts; withdrawn lines count nothing.
    Currency total() const;
    // The total as the charges label shows it after an edit ("###0.00").
    QString totalText() const;
    // The total as the header shows it after a load: plain, a blank before a value not negative.
    QString headerTotalText() const;

    // QAbstractTableModel: texts of the window's columns.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The cell text of a grid row and column (row 0 is the header).
    QString text(int row, int column) const;
    CellPicture picture(int row, int column) const;

private:
    EntryColumns m_columns;
    QVector<EntryLine> m_lines;
};

// Line numbers as a message names them: "2", "2 and 5", "2, 3 and 5".
QString lineList(const QList<int>& rows);

}  // namespace tablora
