/*
 * Turns an opened template and its parameter values into laid-out pages or export rows. Opening
 * seeds one value per parameter and one location per table, in the template's order, and the
 * setters overwrite them by index. A read calls the template's procedure if it names one, else
 * sends its query once table marks and date tests are filled in and each @name has become a bound
 * value. laidOut() keeps its document until a setter drops it, while exportRows() reads the data
 * afresh on every call.
 */
#include "reports/engine/Report.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/PostedLines.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/TaskProgress.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportReading.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <utility>

namespace tablora {

namespace {

constexpr qint64 kValueRefused = -2147221501;  // application base + 3

[[noreturn]] void refuse(const ParamField& field, const QVariant& value) {
    throw AppError(
        kValueRefused, QStringLiteral("Report"),
        QStringLiteral("The value \"%1\" is not valid for the parameter field %2.").arg(value.toString(), field.name));
}

// Only the part before the first blank is tried as a plain day, month before day: "03/05/2024
// 14:30" gives 5 March 2024. A text that fits none of the formats gets a last try as an ISO date
// and time; if that fails too, the caller receives an invalid date.
QDate readDate(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate) return value.toDate();
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    const QString day = text.section(u' ', 0, 0);
    for (const char* format : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(day, QLatin1String(format));
        if (d.isValid()) return d;
    }
    return QDateTime::fromString(text, Qt::ISODate).date();
}

// A missing value does not survive this: a Number would come out as 0 and a Date would be refused.
// Report::open() and clearValue() therefore store an empty QVariant without coming through here.
QVariant convert(const ParamField& field, const QVariant& value) {
    const bool isText = value.typeId() == QMetaType::QString;
    switch (field.kind) {
    case ParamKind::Text: return value.typeId() == QMetaType::Double ? reportValueText(value) : value.toString();
    case ParamKind::Number:
        if (isText && !isNumericText(value.toString())) refuse(field, value);
        return isText ? numericValue(value.toString()) : value.toDouble();
    case ParamKind::Integer: {
        if (isText && !isNumericText(value.toString())) refuse(field, value);
        return toInt32(isText ? numericValue(value.toString()) : value.toDouble());
    }
    case ParamKind::Boolean: return toBool(value);
    case ParamKind::Date: {
        const QDate d = readDate(value);
        if (!d.isValid()) refuse(field, value);
        return d;
    }
    }
    return value;
}

}  // namespace

void PageItem::setRect(const QRectF& rect) {
    m_left = float(rect.left());
    m_top = float(rect.top());
    m_width = float(rect.width());
    m_height = float(rect.height());
}

std::shared_ptr<Report> Report::open(const QString& path) {
    // The constructor is private, out of reach of make_shared.
    std::shared_ptr<Report> report(new Report);
    report->m_template = loadReportTemplate(path);
    report->m_path = path;
    // m_values gets an entry even for a parameter without a default, so a parameter's index fits
    // both lists.
    for (const ParamField& f : report->m_template.parameters)
        report->m_values << (f.defaultValue.isNull() ? QVariant() : convert(f, f.defaultValue));
    for (const TableDef& t : report->m_template.tables) report->m_locations << t.location;
    return report;
}

int fieldIndex(const ReportTemplate& t, const QString& name) {
    // A field stored under the very name wins over one that only matches without its case or blanks.
    const auto find = [&t](const auto& same) {
        for (int i = 0; i < t.parameters.size(); ++i)
            if (same(t.parameters[i].name)) return i;
        return -1;
    };
    // Each rule goes over the whole list before a looser one is tried. With fields "name" and
    // "NAME", a search for "NAME" gives 1; one loop testing all three rules would stop at 0.
    int i = find([&](const QString& field) { return field == name; });
    if (i < 0) i = find([&](const QString& field) { return field.compare(name, Qt::CaseInsensitive) == 0; });
    if (i < 0)
        i = find(
            [&](const QString& field) { return field.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0; });
    return i;
}

int Report::parameterIndex(const QString& name) const { return fieldIndex(m_template, name); }

void Report::setValue(int index, const QVariant& value) {
    // A refused value throws before anything changes, so the old value and the kept document both
    // stay.
    m_values[index] = convert(m_template.parameters.at(index), value);
    invalidate();
}

void Report::clearValue(int index) {
    m_values[index] = QVariant();
    invalidate();
}

void Report::setHeaderText(int which, const QString& text) {
    (which == 1 ? m_header1 : m_header2) = text;
    invalidate();
}

void Report::setTableLocation(int index, const QString& location) {
    m_locations[index] = location;
    invalidate();
}

Recordset Report::read(TaskProgress& progress) const {
    // A report of its values alone reads nothing.
    if (m_template.procedure.isEmpty() && m_template.query.isEmpty()) return fetch();
    Recordset rows;
    readWatched(progress, [&] { rows = fetch(); });
    return rows;
}

Recordset Report::fetch() const {
    if (!m_template.procedure.isEmpty()) {
        NamedValues args;
        for (const auto& [arg, field] : m_template.procedureArgs) {
            const int p = parameterIndex(field);
            // An argument whose field the template lacks goes over as an empty value, whereas
            // boundQuery() throws for an unknown @name.
            args.append(arg, p >= 0 ? m_values.at(p) : QVariant());
        }
        return db().callNamed(m_template.procedure, args);
    }
    if (m_template.query.isEmpty()) return Recordset({}, {QVariantList()});
    QList<int> fields;
    // boundQuery() lists a field once per place it is used, in the order of the text. A name used
    // twice is therefore bound twice, and params lines up with the markers.
    const QString sql = boundQuery(m_template, m_locations, &fields);
    QVariantList params;
    for (const int p : fields) params << m_values.at(p);
    return db().open(sql, params);
}

QString boundQuery(const ReportTemplate& t, const QStringList& locations, QList<int>* fields) {
    const QString sql = serverQuery(t, locations);
    // @NAME names the parameter field "@NAME", else "NAME"; each becomes a bound value.
    static const QRegularExpression named(QStringLiteral("@([A-Za-z_][A-Za-z0-9_]*)"));
    QString bound;
    qsizetype last = 0;
    for (auto it = named.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        int p = fieldIndex(t, m.captured(0));
        if (p < 0) p = fieldIndex(t, m.captured(1));
        if (p < 0)
            throw AppError(kValueRefused, QStringLiteral("Report"),
                           QStringLiteral("The report %1 names no parameter field %2.").arg(t.fileName, m.captured(0)));
        // A text in its column's type: the driver binds it as NVARCHAR.
        bound += sql.mid(last, m.capturedStart() - last) +
                 (t.parameters.at(p).kind == ParamKind::Text ? textKey() : QStringLiteral("?"));
        if (fields) *fields << p;
        last = m.capturedEnd();
    }
    return bound + sql.mid(last);
}

QString serverQuery(const ReportTemplate& t, const QStringList& locations) {
    // Locations pair with the template's tables by position, so there may not be more of them than
    // tables.
    QString sql = t.query;
    for (int i = 0; i < locations.size(); ++i)
        sql.replace(u'{' + t.tables[i].name + u'}', locations[i], Qt::CaseInsensitive);
    // The lines are worked out only for what the report names of them.
    sql.replace(u'{' + QLatin1String(kPostedLinesSource) + u'}', u'(' + postedLinesQuery(t.query) + u')',
                Qt::CaseInsensitive);
    static const QRegularExpression noDate(QStringLiteral("\\{EmptyDate:\\s*([A-Za-z_][A-Za-z0-9_.]*)\\s*\\}"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Each replacement shifts the text, so the search starts over instead of using old offsets. It
    // ends when no mark is left, so emptyDate() must not return one. Running last, it also fills
    // marks that came in with the locations or the posted lines.
    for (auto m = noDate.match(sql); m.hasMatch(); m = noDate.match(sql))
        sql.replace(m.capturedStart(), m.capturedLength(), emptyDate(m.captured(1)));
    return sql;
}

// One progress window for the read and the layout that follows it.
std::shared_ptr<const ReportDocument> Report::laidOut() {
    if (!m_document) {
        TaskProgress progress(readingLabel(*this), TaskProgress::kUncounted);
        Recordset rows = read(progress);
        // Assigned only when read and layout have both finished: a cancelled or failed attempt
        // keeps nothing, and the next call starts again.
        m_document = std::make_shared<const ReportDocument>(layOutReport(*this, std::move(rows), progress));
    }
    return m_document;
}

QVector<ExportRow> Report::exportRows() {
    TaskProgress progress(readingLabel(*this), TaskProgress::kUncounted);
    Recordset rows = read(progress);
    return exportRowsOf(*this, std::move(rows), progress);
}

}  // namespace tablora
