#pragma once
#include "database/Recordset.h"
#include "platform/Barcode.h"
#include "reports/engine/ReportTemplate.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace tablora {

class TaskProgress;

// One laid-out text or rule, in points from the page's top-left corner. A
// report of 50,000 lines holds half a million of them: each keeps its place
// in floats and its flags in bits.
struct PageItem {
    PageItem() : bold(false), rule(false), groupHeader(false), wrap(false), oneLine(false) {}
    QRectF rect() const { return {m_left, m_top, m_width, m_height}; }
    void setRect(const QRectF& rect);
    Qt::Alignment align() const { return Qt::Alignment(m_align); }
    void setAlign(Qt::Alignment align) { m_align = quint16(align.toInt()); }

    QString text;
    float size = 9;

private:
    float m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    quint16 m_align = Qt::AlignLeft;

public:
    quint8 font = 0;  // 0: the report's font; n: the page's fonts[n - 1] (a label's)
    bool bold : 1;
    bool rule : 1;
    bool groupHeader : 1;  // a line of a group's header, listed in the group tree
    bool wrap : 1;         // a detail cell too long for one line: wraps within its rect instead of being cut
    bool oneLine : 1;      // a detail cell measured to fit its width on one line
};

}  // namespace tablora

// A page's list grows and shrinks by moving its items' bytes.
Q_DECLARE_TYPEINFO(tablora::PageItem, Q_RELOCATABLE_TYPE);

namespace tablora {

// A picture drawn filling its rect, kept apart from the texts (a page has few, if any).
struct PagePicture {
    QRectF rect;
    QImage image;
};

// A barcode drawn with its top left at its place (a label's).
struct PageBarcode {
    QPointF topLeft;
    double points = 0;  // the height of its bars, its font's size
    BarcodeKind kind = BarcodeKind::None;
    QString text;
};

struct ReportPage {
    QVector<PageItem> items;
    QVector<PagePicture> pictures;
    QVector<PageBarcode> barcodes;
    QStringList fonts;  // the font families its texts name besides the report's
};

// A report laid out on pages of one size (points).
struct ReportDocument {
    QSizeF pageSize;
    QVector<ReportPage> pages;
    // The texts of a page, line by line from the top, cells of a line split by blanks.
    QString pageText(int index) const;
    QString text() const;
};

// One row of an export: cells typed as the report holds them.
struct ExportRow {
    QVariantList cells;
    QStringList formats;  // number mask per cell, empty for none
    bool bold = false;
};

// An opened report: the template, its parameter values, the two header texts
// and where its tables live. Data is read and laid out on demand.
class Report {
public:
    // Opens a template; a missing or broken file raises its error.
    static std::shared_ptr<Report> open(const QString& path);

    const ReportTemplate& definition() const { return m_template; }
    QString path() const { return m_path; }

    // Parameter fields, in the template's order.
    int parameterCount() const { return m_template.parameters.size(); }
    const ParamField& parameter(int index) const { return m_template.parameters.at(index); }
    // The field a placeholder or query names: the one stored under that very name, else the first that matches
    // without regard to case, then to surrounding blanks; -1 when none.
    int parameterIndex(const QString& name) const;
    bool hasValue(int index) const { return !m_values.at(index).isNull(); }
    QVariant value(int index) const { return m_values.at(index); }
    // Converts the value to the field's kind; a value the kind refuses raises an error.
    void setValue(int index, const QVariant& value);
    void clearValue(int index);

    // The report-level header texts a template prints as {HEADER1} and {HEADER2}.
    QString headerText(int which) const { return which == 1 ? m_header1 : m_header2; }
    void setHeaderText(int which, const QString& text);

    int tableCount() const { return m_locations.size(); }
    QString tableName(int index) const { return m_template.tables.at(index).name; }
    QString tableLocation(int index) const { return m_locations.at(index); }
    void setTableLocation(int index, const QString& location);

    // Reads the data source with the current values.
    Recordset fetch() const;
    // Reads the data and lays it out, one task on one progress window; the result is kept until a value changes.
    const ReportDocument& document() { return *laidOut(); }
    // The same, for a viewer that keeps showing it after a value changed.
    std::shared_ptr<const ReportDocument> laidOut();
    // The same content as rows for the Excel and Rich Text exports.
    QVector<ExportRow> exportRows();

private:
    Report() = default;
    void invalidate() { m_document.reset(); }
    // The data source read as a task's first part: a read the user waits on for more than a second shows its
    // progress, naming the report and its period; its Cancel interrupts the statement and throws a Refusal.
    Recordset read(TaskProgress& progress) const;

    ReportTemplate m_template;
    QString m_path;
    QVariantList m_values;
    QStringList m_locations;
    QString m_header1, m_header2;
    std::shared_ptr<const ReportDocument> m_document;
};

using ReportPtr = std::shared_ptr<Report>;

// A template's query as the server is sent it, before its @names are bound:
// each {table} at its location (one per table of the template, in order),
// {PostedLines} as the shared reading of posted lines and {EmptyDate:column}
// as the test of a date left unset (emptyDate).
QString serverQuery(const ReportTemplate& t, const QStringList& locations);
// The statement the query is sent as: serverQuery with each @name a bound
// value, a text field's in its column's type (textKey()); fields gets the
// parameter field of each ("@NAME", else "NAME"). Throws AppError for a
// name that is no field of the template.
QString boundQuery(const ReportTemplate& t, const QStringList& locations, QList<int>* fields = nullptr);
// The template's parameter field of that name (its very name first, then
// without case, then without blanks); -1 for none.
int fieldIndex(const ReportTemplate& t, const QString& name);

}  // namespace tablora
