#pragma once
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace tablora {

// The kinds a parameter field holds; a value given to a field is converted to its kind.
enum class ParamKind { Text, Number, Integer, Boolean, Date };

struct ParamField {
    QString name;  // as stored in the template
    ParamKind kind = ParamKind::Text;
    QVariant defaultValue;  // null when the template holds none
};

struct TableDef {
    QString name;      // the name the query writes as {name}
    QString location;  // database.owner.table
};

// One cell of a band line: alignment, weight, size and a text with {placeholders}.
// A picture cell's text names its image file; it is drawn within its size.
struct BandCell {
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
    double size = 0;  // points; 0 = the report's font size
    QString text;
    QSizeF pictureMm;  // empty for a text cell
    QString shownIf;   // a picture shows only when this field holds a true value; empty: always
    bool isPicture() const { return !pictureMm.isEmpty(); }
};

// One printed line of a band: cells side by side, a horizontal rule, or a blank.
struct BandLine {
    enum class Kind { Cells, Rule, Blank };
    Kind kind = Kind::Cells;
    QVector<BandCell> cells;
};
using Band = QVector<BandLine>;

struct ColumnDef {
    QString field;
    QString caption;
    double widthPercent = 10;
    Qt::Alignment align = Qt::AlignLeft;
    QString format;  // number mask ("#,##0.00"); empty prints the value as it stands
};

// A report template: parameters, tables, data source and bands.
struct ReportTemplate {
    QString fileName;
    QString title;
    QString pageSize = QStringLiteral("A4");
    bool landscape = false;
    double marginMm = 10;
    double fontSize = 9;

    QVector<ParamField> parameters;
    QVector<TableDef> tables;
    QString query;                                   // SQL with {table} names and @NAME parameters
    QString procedure;                               // or an (embedded) stored procedure ...
    QVector<QPair<QString, QString>> procedureArgs;  // ... with @ARG = parameter field

    Band pageHeader;
    QVector<ColumnDef> columns;
    QStringList groupBy;  // the group's keys; a group ends when any of them changes
    Band groupHeader;
    Band groupFooter;
    Band reportFooter;
    Band pageFooter;
};

// Reads a template's text; a fault raises an error naming the file and line. A group's keys must
// head its query's ORDER BY: the engine starts a group at each change of key, so rows of one
// group left apart would print as two groups with partial subtotals.
ReportTemplate parseReportTemplate(const QString& text, const QString& fileName);
ReportTemplate loadReportTemplate(const QString& path);

ParamKind paramKindFromName(const QString& name, bool* ok);

}  // namespace tablora
