#include "reports/engine/ReportTemplate.h"
#include "platform/AppError.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace tablora {

namespace {

constexpr qint64 kTemplateFault = -2147221502;  // application base + 2

[[noreturn]] void fault(const QString& file, int line, const QString& what) {
    throw AppError(kTemplateFault, QStringLiteral("Report"),
                   QStringLiteral("Report template %1, line %2: %3").arg(file).arg(line).arg(what));
}

Qt::Alignment alignFromWord(const QString& w) {
    if (w == QLatin1String("center")) return Qt::AlignHCenter;
    if (w == QLatin1String("right")) return Qt::AlignRight;
    return Qt::AlignLeft;
}

bool isAlignWord(const QString& w) {
    return w == QLatin1String("left") || w == QLatin1String("center") || w == QLatin1String("right");
}

// "50x15": a picture's width and height in millimetres; empty when the word is no size.
QSizeF pictureSize(const QString& word) {
    static const QRegularExpression size(QStringLiteral("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)$"));
    const auto m = size.match(word);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// "center bold 12 | text" -> one cell; "right picture 50x15 if FIELD | file" -> a picture cell.
BandCell parseCell(const QString& spec, const QString& file, int line) {
    const int bar = spec.indexOf(u'|');
    if (bar < 0) fault(file, line, QStringLiteral("a cell needs \"style | text\""));
    BandCell cell;
    bool picture = false;
    const QStringList words = spec.left(bar).simplified().split(u' ', Qt::SkipEmptyParts);
    for (int i = 0; i < words.size(); ++i) {
        const QString w = words[i].toLower();
        bool isNumber = false;
        const double size = w.toDouble(&isNumber);
        if (isAlignWord(w))
            cell.align = alignFromWord(w);
        else if (w == QLatin1String("bold"))
            cell.bold = true;
        else if (isNumber && size > 0)
            cell.size = size;
        else if (w == QLatin1String("picture"))
            picture = true;
        else if (!pictureSize(w).isEmpty())
            cell.pictureMm = pictureSize(w);
        else if (w == QLatin1String("if") && i + 1 < words.size())
            cell.shownIf = words[++i];
        else
            fault(file, line, QStringLiteral("unknown style \"%1\"").arg(words[i]));
    }
    if (picture != cell.isPicture())
        fault(file, line, QStringLiteral("a picture cell needs \"picture\" and its size in mm (\"50x15\")"));
    if (!cell.shownIf.isEmpty() && !picture) fault(file, line, QStringLiteral("only a picture cell takes \"if\""));
    cell.text = spec.mid(bar + 1).trimmed();
    return cell;
}

BandLine parseBandLine(const QString& text, const QString& file, int line) {
    BandLine out;
    if (text == QLatin1String("rule")) {
        out.kind = BandLine::Kind::Rule;
        return out;
    }
    if (text == QLatin1String("blank")) {
        out.kind = BandLine::Kind::Blank;
        return out;
    }
    for (const QString& part : text.split(QStringLiteral("||"))) out.cells.append(parseCell(part, file, line));
    return out;
}

ColumnDef parseColumn(const QString& text, const QString& file, int line) {
    const QStringList p = text.split(u'|');
    if (p.size() < 3) fault(file, line, QStringLiteral("a column needs \"field | caption | width\""));
    ColumnDef c;
    c.field = p[0].trimmed();
    c.caption = p[1].trimmed();
    bool ok = false;
    c.widthPercent = p[2].trimmed().toDouble(&ok);
    if (!ok || c.widthPercent <= 0) fault(file, line, QStringLiteral("bad column width"));
    if (p.size() > 3) {
        const QString a = p[3].trimmed().toLower();
        if (!isAlignWord(a)) fault(file, line, QStringLiteral("unknown alignment \"%1\"").arg(a));
        c.align = alignFromWord(a);
    }
    if (p.size() > 4) c.format = p[4].trimmed();
    return c;
}

QPair<QString, QString> keyValue(const QString& text, const QString& file, int line) {
    const int eq = text.indexOf(u'=');
    if (eq < 0) fault(file, line, QStringLiteral("expected \"name = value\""));
    return {text.left(eq).trimmed(), text.mid(eq + 1).trimmed()};
}

// A parameter's name as written: "\" NAME \"" keeps the blanks inside its quotes.
QString fieldName(const QString& written) {
    if (written.size() >= 2 && written.startsWith(u'"') && written.endsWith(u'"'))
        return written.mid(1, written.size() - 2);
    return written;
}

// The query with whatever stands inside brackets or quotes blanked, so that the clauses
// and commas of the statement itself can be found at the same places as in the query.
QString outerLevel(const QString& query) {
    QString outer = query;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < outer.size(); ++i) {
        const QChar c = query[i];
        const bool wasInside = quoted || depth > 0;
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++depth;
        else if (!quoted && c == u')')
            --depth;
        if (wasInside || quoted || depth > 0) outer[i] = u' ';
    }
    return outer;
}

// The parts of an outer-level list between its own commas, as written.
QStringList outerParts(const QString& text, const QString& outer) {
    QStringList parts;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= outer.size(); ++i)
        if (i == outer.size() || outer[i] == u',') {
            parts << text.mid(from, i - from).simplified();
            from = i + 1;
        }
    return parts;
}

// The terms of the statement's own ORDER BY, without ASC or DESC.
QStringList sortOrder(const QString& query) {
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression direction(QStringLiteral("\\s+(ASC|DESC)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString outer = outerLevel(query);
    QRegularExpressionMatch m;
    if (outer.lastIndexOf(orderBy, -1, &m) < 0) return {};
    QStringList terms = outerParts(query.mid(m.capturedEnd()), outer.mid(m.capturedEnd()));
    for (QString& term : terms) term.remove(direction);
    return terms;
}

// The expression of each column the statement's (first) select list names, by upper-cased name.
QHash<QString, QString> selectedColumns(const QString& query) {
    static const QRegularExpression select(QStringLiteral("\\bSELECT\\s+(DISTINCT\\s+)?(TOP\\s+\\d+\\s+)?"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression from(QStringLiteral("\\bFROM\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression named(QStringLiteral("(?<=\\s)AS\\s+(\\w+)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString outer = outerLevel(query);
    const auto head = select.match(outer);
    if (!head.hasMatch()) return {};
    const qsizetype end = outer.indexOf(from, head.capturedEnd());
    const qsizetype length = end < 0 ? -1 : end - head.capturedEnd();
    const QStringList items = outerParts(query.mid(head.capturedEnd(), length), outer.mid(head.capturedEnd(), length));
    QHash<QString, QString> columns;
    for (const QString& item : items) {
        const auto m = named.match(outerLevel(item));
        const QString name = m.hasMatch() ? m.captured(1) : item.section(u'.', -1);
        columns.insert(name.toUpper(), m.hasMatch() ? item.left(m.capturedStart()).trimmed() : item);
    }
    return columns;
}

// Whether an ORDER BY term sorts by a group key: the key, the expression the select list
// names it with, or the column that expression reads ("s.IdNum" for ISNULL(s.IdNum, '') AS IdNum).
bool sortsBy(const QString& term, const QString& key, const QHash<QString, QString>& selected) {
    static const QRegularExpression column(QStringLiteral("^\\w+\\.\\w+$"));
    if (term.compare(key, Qt::CaseInsensitive) == 0) return true;
    const bool keysColumn = column.match(term).hasMatch() &&
                            term.section(u'.', -1).compare(key, Qt::CaseInsensitive) == 0;
    const auto named = selected.constFind(key.toUpper());
    if (named == selected.constEnd()) return keysColumn;
    if (term.compare(*named, Qt::CaseInsensitive) == 0) return true;
    const QRegularExpression reads(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(term)),
                                   QRegularExpression::CaseInsensitiveOption);
    return keysColumn && reads.match(*named).hasMatch();
}

// "PatientName, IdNum": a group's keys.
QStringList groupKeys(const QString& written) {
    QStringList keys;
    for (const QString& key : written.split(u',', Qt::SkipEmptyParts)) keys << key.trimmed();
    return keys;
}

// Refuses a group whose keys do not head the query's sort order, naming them both.
void checkGroupIsSorted(const ReportTemplate& t, int line) {
    const QStringList order = t.query.isEmpty() ? QStringList() : sortOrder(t.query);
    const QHash<QString, QString> selected = selectedColumns(t.query);
    QSet<QString> sorted;
    for (qsizetype i = 0; i < qMin(order.size(), t.groupBy.size()); ++i)
        for (const QString& key : t.groupBy)
            if (sortsBy(order[i], key, selected)) sorted.insert(key.toUpper());
    if (sorted.size() == t.groupBy.size()) return;
    fault(t.fileName, line,
          QStringLiteral("the rows are grouped by %1 but sorted by %2; the sort order must begin with the group's keys")
              .arg(t.groupBy.join(QStringLiteral(", ")),
                   order.isEmpty() ? QStringLiteral("nothing") : order.join(QStringLiteral(", "))));
}

}  // namespace

ParamKind paramKindFromName(const QString& name, bool* ok) {
    static const QHash<QString, ParamKind> kinds{{QStringLiteral("text"), ParamKind::Text},
                                                 {QStringLiteral("number"), ParamKind::Number},
                                                 {QStringLiteral("integer"), ParamKind::Integer},
                                                 {QStringLiteral("boolean"), ParamKind::Boolean},
                                                 {QStringLiteral("date"), ParamKind::Date}};
    *ok = kinds.contains(name.toLower());
    return kinds.value(name.toLower(), ParamKind::Text);
}

ReportTemplate parseReportTemplate(const QString& text, const QString& fileName) {
    ReportTemplate t;
    t.fileName = fileName;
    QString section;
    QStringList queryLines;
    int groupLine = 0;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int n = i + 1;
        const QString& raw = lines[i];
        const QString line = raw.trimmed();
        if (section == QLatin1String("query") && !line.startsWith(u'[')) {
            queryLines << raw;
            continue;
        }
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        if (section == QLatin1String("report")) {
            const auto [key, value] = keyValue(line, fileName, n);
            const QString k = key.toLower();
            if (k == QLatin1String("title"))
                t.title = value;
            else if (k == QLatin1String("page")) {
                const QStringList w = value.split(u' ', Qt::SkipEmptyParts);
                t.pageSize = w.value(0);
                t.landscape = w.value(1).compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0;
            } else if (k == QLatin1String("margins"))
                t.marginMm = value.toDouble();
            else if (k == QLatin1String("font"))
                t.fontSize = value.toDouble();
            else
                fault(fileName, n, QStringLiteral("unknown setting \"%1\"").arg(key));
        } else if (section == QLatin1String("parameters")) {
            const auto [name, spec] = keyValue(line, fileName, n);
            const int blank = spec.indexOf(u' ');
            bool ok = false;
            ParamField f;
            f.name = fieldName(name);
            f.kind = paramKindFromName(blank < 0 ? spec : spec.left(blank), &ok);
            if (!ok) fault(fileName, n, QStringLiteral("unknown kind \"%1\"").arg(spec));
            if (blank >= 0) f.defaultValue = spec.mid(blank + 1).trimmed();
            t.parameters.append(f);
        } else if (section == QLatin1String("tables")) {
            const auto [name, location] = keyValue(line, fileName, n);
            t.tables.append({name, location});
        } else if (section == QLatin1String("procedure")) {
            const auto [key, value] = keyValue(line, fileName, n);
            if (key.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
                t.procedure = value;
            else
                t.procedureArgs.append({key, value});
        } else if (section == QLatin1String("columns")) {
            t.columns.append(parseColumn(line, fileName, n));
        } else if (section == QLatin1String("group")) {
            const auto [key, value] = keyValue(line, fileName, n);
            const QString k = key.toLower();
            if (k == QLatin1String("by")) {
                t.groupBy = groupKeys(value);
                groupLine = n;
            } else if (k == QLatin1String("header"))
                t.groupHeader.append(parseBandLine(value, fileName, n));
            else if (k == QLatin1String("footer"))
                t.groupFooter.append(parseBandLine(value, fileName, n));
            else
                fault(fileName, n, QStringLiteral("unknown group setting \"%1\"").arg(key));
        } else if (section == QLatin1String("pageheader")) {
            t.pageHeader.append(parseBandLine(line, fileName, n));
        } else if (section == QLatin1String("reportfooter")) {
            t.reportFooter.append(parseBandLine(line, fileName, n));
        } else if (section == QLatin1String("pagefooter")) {
            t.pageFooter.append(parseBandLine(line, fileName, n));
        } else {
            fault(fileName, n, QStringLiteral("text outside a known section"));
        }
    }
    t.query = queryLines.join(u'\n').trimmed();
    if (!t.query.isEmpty() && !t.procedure.isEmpty())
        fault(fileName, 0, QStringLiteral("a report has a query or a procedure, not both"));
    if (!t.groupBy.isEmpty()) checkGroupIsSorted(t, groupLine);
    return t;
}

ReportTemplate loadReportTemplate(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw AppError(kTemplateFault, QStringLiteral("Report"),
                       QStringLiteral("Unable to open report template %1.").arg(path));
    return parseReportTemplate(QString::fromUtf8(file.readAll()), QFileInfo(path).fileName());
}

}  // namespace tablora
