#include "reports/engine/ReportTemplate.h"
#include "platform/AppError.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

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
            if (k == QLatin1String("by"))
                t.groupBy = value;
            else if (k == QLatin1String("header"))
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
