#include "reports/engine/ReportLayout.h"
#include "platform/Currency.h"
#include "platform/Numbers.h"
#include "platform/Refusal.h"
#include "platform/TaskProgress.h"
#include "platform/VbDate.h"
#include "reports/engine/ReportReading.h"
#include "reports/engine/ReportService.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <utility>

namespace tablora {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
const QString kPageToken = QStringLiteral("\x01PAGE\x01");
const QString kPagesToken = QStringLiteral("\x01PAGES\x01");

const QRegularExpression& placeholder() {
    static const QRegularExpression re(QStringLiteral("\\{([^{}:]+)(?::([^{}:]*))?(?::([^{}]*))?\\}"));
    return re;
}

// The fields a footer sums that the rows have: upper-cased name and position.
using SummedFields = QVector<std::pair<QString, int>>;

// Running sums of the fields a footer names, for one group or the whole report.
class Totals {
public:
    explicit Totals(const SummedFields& fields) : m_fields(&fields), m_sums(fields.size()) {}
    // The sum of the field of that upper-cased name; none when the rows have no such field.
    Currency sum(const QString& field) const {
        for (qsizetype i = 0; i < m_fields->size(); ++i)
            if (m_fields->at(i).first == field) return m_sums.at(i);
        return {};
    }
    int count() const { return m_count; }

    // The current row's figures, read once for both totals they go to.
    static void addRow(const Recordset& rows, Totals& report, Totals& group) {
        ++report.m_count;
        ++group.m_count;
        for (qsizetype i = 0; i < report.m_fields->size(); ++i) {
            const Currency figure = Currency::fromVariant(rows.value(report.m_fields->at(i).second));
            report.m_sums[i] += figure;
            group.m_sums[i] += figure;
        }
    }

private:
    const SummedFields* m_fields;
    QVector<Currency> m_sums;  // by summed field
    int m_count = 0;
};

class Resolver {
public:
    Resolver(const Report& report, const Recordset& rows) : m_report(report), m_rows(rows) {}

    QString resolve(const QString& text, bool withRow, const Totals* totals) const {
        QString out;
        qsizetype last = 0;
        auto it = placeholder().globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            out += text.mid(last, m.capturedStart() - last);
            out += one(m.captured(1).trimmed(), m.captured(2).trimmed(), m.captured(3).trimmed(), withRow, totals);
            last = m.capturedEnd();
        }
        return out + text.mid(last);
    }

private:
    QString one(const QString& name, const QString& arg, const QString& mask, bool withRow,
                const Totals* totals) const {
        const QString upper = name.toUpper();
        if (upper == QLatin1String("SUM") && totals)
            return formatNumber(totals->sum(arg.toUpper()).toDouble(),
                                mask.isEmpty() ? QStringLiteral("#,##0.00") : mask);
        if (upper == QLatin1String("COUNT") && totals) return QString::number(totals->count());
        if (upper == QLatin1String("PAGE")) return kPageToken;
        if (upper == QLatin1String("PAGES")) return kPagesToken;
        if (upper == QLatin1String("HEADER1")) return m_report.headerText(1);
        if (upper == QLatin1String("HEADER2")) return m_report.headerText(2);
        if (withRow && !m_rows.eof() && m_rows.hasField(name)) return reportValueText(m_rows.value(name), arg);
        const int p = m_report.parameterIndex(name);
        const QString given = p >= 0 ? reportValueText(m_report.value(p), arg) : QString();
        return given.isEmpty() ? listed(name, arg) : given;
    }

    // A value the caller left empty comes from the data rows (a slip's buffer carries its station and dispenser):
    // the current row, or the last one once the rows are done.
    QString listed(const QString& name, const QString& mask) const {
        const int field = m_rows.fieldIndex(name);
        if (field < 0 || m_rows.isEmpty()) return {};
        const int row = qBound(0, m_rows.position(), m_rows.RecordCount() - 1);
        return reportValueText(m_rows.rows().at(row).value(field), mask);
    }

    const Report& m_report;
    const Recordset& m_rows;
};

QSet<QString> summedFields(const ReportTemplate& t) {
    QSet<QString> fields;
    for (const Band* band : {&t.groupFooter, &t.reportFooter})
        for (const BandLine& line : *band)
            for (const BandCell& cell : line.cells) {
                auto it = placeholder().globalMatch(cell.text);
                while (it.hasNext()) {
                    const auto m = it.next();
                    if (m.captured(1).trimmed().compare(QLatin1String("sum"), Qt::CaseInsensitive) == 0)
                        fields.insert(m.captured(2).trimmed());
                }
            }
    return fields;
}

QPageSize::PageSizeId pageSizeId(const QString& name) {
    static const QHash<QString, QPageSize::PageSizeId> ids{{QStringLiteral("A4"), QPageSize::A4},
                                                           {QStringLiteral("A5"), QPageSize::A5},
                                                           {QStringLiteral("LETTER"), QPageSize::Letter},
                                                           {QStringLiteral("LEGAL"), QPageSize::Legal}};
    return ids.value(name.toUpper(), QPageSize::A4);
}

// A picture file: a relative name is looked for where the templates are.
QImage reportPicture(const QString& file) {
    if (file.trimmed().isEmpty()) return {};
    const QString path = QFileInfo(file).isAbsolute() ? file : findReportFile(file);
    return path.isEmpty() ? QImage() : QImage(path);
}

// The current row's values of a group's keys (their fields' positions, -1 for none), as one text.
QString groupKey(const Recordset& rows, const QVector<int>& keys) {
    QString key;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i > 0) key += QChar(0x1f);
        if (keys[i] >= 0) key += reportValueText(rows.value(keys[i]));
    }
    return key;
}

// Walks the rows once, giving each band line and row in print order, as the task's next part: a task of more
// than a second shows its progress, and its Cancel stops it with a Refusal.
template <typename Sink>
void walk(const Report& report, Recordset& rows, Sink& sink, TaskProgress& progress) {
    const ReportTemplate& t = report.definition();
    const Resolver resolver(report, rows);
    SummedFields sumFields;
    for (const QString& f : summedFields(t))
        if (const int index = rows.fieldIndex(f); index >= 0) sumFields.append({f.toUpper(), index});
    Totals reportTotals(sumFields), groupTotals(sumFields);
    auto band = [&](const Band& b, bool withRow, const Totals* totals, bool groupHeader = false) {
        for (const BandLine& line : b) sink.line(line, resolver, withRow, totals, groupHeader);
    };
    QVector<int> keys;
    for (const QString& key : t.groupBy) keys << rows.fieldIndex(key);
    QString currentGroup;
    bool inGroup = false;
    progress.nextPart(preparingLabel(report), rows.RecordCount());
    rows.MoveFirst();
    for (; !rows.eof(); rows.MoveNext()) {
        if (!progress.advance(rows.position())) throw reportCancelled();
        if (!t.groupBy.isEmpty()) {
            const QString key = groupKey(rows, keys);
            if (!inGroup || key != currentGroup) {
                if (inGroup) {
                    rows.MovePrevious();
                    band(t.groupFooter, true, &groupTotals);
                    rows.MoveNext();
                }
                groupTotals = Totals(sumFields);
                currentGroup = key;
                inGroup = true;
                band(t.groupHeader, true, nullptr, true);
            }
        }
        sink.row(rows);
        Totals::addRow(rows, reportTotals, groupTotals);
    }
    if (inGroup) {
        rows.MoveLast();
        band(t.groupFooter, true, &groupTotals);
        rows.setPosition(rows.RecordCount());
    }
    band(t.reportFooter, false, &reportTotals);
}

// The texts of the detail cells, by column. Numbers repeat down a column: each
// distinct value is formatted once. A text most often repeats the row before's
// (a slip's number, its day, its patient): it is shown as that one was.
class CellTexts {
public:
    CellTexts(const QVector<ColumnDef>& columns, const Recordset& rows) {
        m_columns.reserve(columns.size());
        for (const ColumnDef& c : columns) m_columns.append({rows.fieldIndex(c.field), c.format, {}, {}, {}});
    }

    QString text(const Recordset& rows, qsizetype column) {
        Column& c = m_columns[column];
        const QVariant value = c.field < 0 ? QVariant() : rows.value(c.field);
        if (value.typeId() == QMetaType::QString && !value.isNull()) return textShown(c, value);
        if (c.format.isEmpty() || !isNumber(value)) return reportValueText(value, c.format);
        QHash<quint64, QString>& known = c.formatted;
        const double number = value.toDouble();
        quint64 bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        auto it = known.constFind(bits);
        if (it == known.constEnd()) it = known.insert(bits, reportValueText(value, c.format));
        return *it;
    }

    static bool isNumber(const QVariant& v) {
        const int type = v.typeId();
        return !v.isNull() && (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int ||
                               type == QMetaType::LongLong);
    }

private:
    struct Column {
        int field;  // its position in the rows, -1 for none
        QString format;
        QHash<quint64, QString> formatted;
        QString lastRead, lastShown;  // the text of the row before, and as it was shown
    };

    static QString textShown(Column& c, const QVariant& value) {
        QString read = value.toString();
        if (c.lastRead.isNull() || read != c.lastRead) {
            c.lastShown = reportValueText(value, c.format);
            c.lastRead = std::move(read);
        }
        return c.lastShown;
    }

    QVector<Column> m_columns;
};

// Whether texts fit a width on one line. Shaping moves a text from the sum of
// its characters' own advances only by its pairs' kerning and rounding, a small
// part of a character each: a text of the first 256 printable characters whose
// advances leave room for a widest character (a sixteenth of one per character
// in a longer text) fits without measuring; any other is measured, once per
// distinct text and font of the first few thousand.
class LineFit {
public:
    bool fits(const QString& text, double size, bool bold, double width) {
        if (text.contains(u'\n')) return false;
        Font& font = fontOf(size, bold);
        const double room = font.widest * std::max(1.0, double(text.size()) / kCharactersPerWidestRoom);
        if (advancesWithin(font, text, width - room)) return true;
        if (const auto known = font.widths.constFind(text); known != font.widths.constEnd()) return *known <= width;
        const double measured = font.metrics.horizontalAdvance(text);
        // Texts of their own (a date, a reference) would only fill it: it keeps the first few thousand.
        if (font.widths.size() < kMostKept) font.widths.insert(text, measured);
        return measured <= width;
    }

private:
    static constexpr int kMostKept = 4096;
    static constexpr double kCharactersPerWidestRoom = 16;
    static constexpr char16_t kFirstPrintable = 0x20, kPastLatin1 = 0x100;
    struct Font {
        QFontMetricsF metrics;
        std::array<double, kPastLatin1> advances{};  // of the printable ones
        double widest = 0;
        QHash<QString, double> widths;
    };

    // Whether the text's characters are all printable Latin-1 ones whose advances add up to no more than `width`.
    static bool advancesWithin(const Font& font, const QString& text, double width) {
        double sum = 0;
        for (const QChar c : text) {
            if (c.unicode() < kFirstPrintable || c.unicode() >= kPastLatin1) return false;
            sum += font.advances[c.unicode()];
            if (sum > width) return false;
        }
        return true;
    }

    Font& fontOf(double size, bool bold) {
        auto it = m_fonts.find({size, bold});
        if (it == m_fonts.end()) {
            Font font{reportFontMetrics(size, bold), {}, 0, {}};
            for (char16_t c = kFirstPrintable; c < kPastLatin1; ++c) {
                font.advances[c] = font.metrics.horizontalAdvance(QChar(c));
                font.widest = std::max(font.widest, font.advances[c]);
            }
            it = m_fonts.emplace(std::pair{size, bold}, std::move(font)).first;
        }
        return it->second;
    }

    std::map<std::pair<double, bool>, Font> m_fonts;
};

class Paginator {
public:
    Paginator(const Report& report, const Recordset& rows)
        : m_t(report.definition()), m_resolver(report, rows), m_cells(m_t.columns, rows) {
        const QSizeF mm = QPageSize(pageSizeId(m_t.pageSize)).size(QPageSize::Millimeter);
        m_doc.pageSize = m_t.landscape ? QSizeF(mm.height(), mm.width()) * kPointsPerMm : mm * kPointsPerMm;
        m_margin = m_t.marginMm * kPointsPerMm;
        m_width = m_doc.pageSize.width() - 2 * m_margin;
        m_footerHeight = bandHeight(m_t.pageFooter);
    }

    void line(const BandLine& line, const Resolver& resolver, bool withRow, const Totals* totals, bool groupHeader) {
        ensureRoom(lineHeight(line));
        place(line, resolver, withRow, totals, groupHeader);
    }

    // A text longer than its column wraps onto more lines; the row grows to the tallest cell.
    void row(const Recordset& rows) {
        QVector<PageItem>& cells = m_rowCells;
        cells.clear();
        double height = rowHeight(), x = m_margin;
        for (qsizetype column = 0; column < m_t.columns.size(); ++column) {
            const ColumnDef& c = m_t.columns[column];
            const double w = m_width * c.widthPercent / 100.0;
            PageItem item;
            item.text = m_cells.text(rows, column);
            item.setAlign(c.align);
            item.size = float(m_t.fontSize);
            item.oneLine = m_fit.fits(item.text, item.size, false, w);
            item.wrap = !item.oneLine;
            item.setRect(QRectF(x, 0, w, rowHeight()));
            if (item.wrap) height = std::max(height, wrappedHeight(item));
            cells.append(std::move(item));
            x += w;
        }
        ensureRoom(height);
        for (PageItem& item : cells) {
            item.setRect(QRectF(item.rect().x(), m_y, item.rect().width(), height));
            page().items.append(std::move(item));
        }
        m_y += height;
    }

    ReportDocument finish() {
        if (m_doc.pages.isEmpty()) startPage();
        closePage();
        const QString total = QString::number(m_doc.pages.size());
        // Only a band's text holds the tokens, which start with a character no other text has.
        for (int p = 0; p < m_doc.pages.size(); ++p)
            for (PageItem& item : m_doc.pages[p].items)
                if (item.text.contains(kPageToken.front()))
                    item.text.replace(kPageToken, QString::number(p + 1)).replace(kPagesToken, total);
        return std::move(m_doc);
    }

private:
    // A picture keeps its height on the line whether it is drawn or not, so the page does not shift.
    double lineHeight(const BandLine& line) const {
        if (line.kind == BandLine::Kind::Rule) return m_t.fontSize * 0.8;
        double size = m_t.fontSize, picture = 0;
        for (const BandCell& c : line.cells) {
            if (c.isPicture())
                picture = std::max(picture, c.pictureMm.height() * kPointsPerMm);
            else
                size = std::max(size, c.size > 0 ? c.size : m_t.fontSize);
        }
        return std::max(size * 1.45, picture);
    }
    double rowHeight() const { return m_t.fontSize * 1.45; }
    // The lines the text needs, with the padding of a one-line row.
    double wrappedHeight(const PageItem& item) const {
        const QFontMetricsF metrics = reportFontMetrics(item.size, item.bold);
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, item.rect().width(), 1e6), Qt::TextWordWrap, item.text);
        return needed.height() + rowHeight() - metrics.height();
    }
    double bandHeight(const Band& band) const {
        double h = 0;
        for (const BandLine& l : band) h += lineHeight(l);
        return h;
    }
    ReportPage& page() { return m_doc.pages.last(); }

    void place(const BandLine& line, const Resolver& resolver, bool withRow, const Totals* totals,
               bool groupHeader = false) {
        const double h = lineHeight(line);
        if (line.kind == BandLine::Kind::Rule) {
            PageItem item;
            item.rule = true;
            item.setRect(QRectF(m_margin, m_y + h / 2, m_width, 0));
            page().items.append(item);
        }
        for (const BandCell& c : line.cells) {
            if (c.isPicture()) {
                placePicture(c, resolver, withRow, totals);
                continue;
            }
            PageItem item;
            item.setRect(QRectF(m_margin, m_y, m_width, h));
            item.text = resolver.resolve(c.text, withRow, totals);
            item.setAlign(c.align);
            item.bold = c.bold;
            item.size = float(c.size > 0 ? c.size : m_t.fontSize);
            item.groupHeader = groupHeader;
            if (!item.text.isEmpty()) page().items.append(std::move(item));
        }
        m_y += h;
    }

    // Drawn within its size at the cell's alignment, when its field holds and its file reads as a picture.
    void placePicture(const BandCell& c, const Resolver& resolver, bool withRow, const Totals* totals) {
        if (!c.shownIf.isEmpty() && !toBool(resolver.resolve(u'{' + c.shownIf + u'}', withRow, totals))) return;
        const QImage image = reportPicture(resolver.resolve(c.text, withRow, totals));
        if (image.isNull()) return;
        const QSizeF box = c.pictureMm * kPointsPerMm;
        const QSizeF size = QSizeF(image.size()).scaled(box, Qt::KeepAspectRatio);
        double x = m_margin;
        if (c.align & Qt::AlignRight)
            x += m_width - size.width();
        else if (c.align & Qt::AlignHCenter)
            x += (m_width - size.width()) / 2;
        page().pictures.append({QRectF(QPointF(x, m_y + (box.height() - size.height()) / 2), size), image});
    }

    void startPage() {
        // A page holds about as many items as the one before it.
        const qsizetype expected = m_doc.pages.isEmpty() ? 0 : m_doc.pages.last().items.size();
        m_doc.pages.append(ReportPage());
        page().items.reserve(expected);
        m_y = m_margin;
        for (const BandLine& l : m_t.pageHeader) place(l, m_resolver, false, nullptr);
        if (m_t.columns.isEmpty()) return;
        double x = m_margin;
        for (const ColumnDef& c : m_t.columns) {
            const double w = m_width * c.widthPercent / 100.0;
            PageItem item;
            item.setRect(QRectF(x, m_y, w, rowHeight()));
            item.text = c.caption;
            item.setAlign(c.align);
            item.bold = true;
            item.size = float(m_t.fontSize);
            page().items.append(item);
            x += w;
        }
        m_y += rowHeight();
        BandLine rule;
        rule.kind = BandLine::Kind::Rule;
        place(rule, m_resolver, false, nullptr);
    }

    void closePage() {
        m_y = m_doc.pageSize.height() - m_margin - m_footerHeight;
        for (const BandLine& l : m_t.pageFooter) place(l, m_resolver, false, nullptr);
        // A page is done growing: it gives back the room its list kept for more.
        page().items.squeeze();
    }

    void ensureRoom(double height) {
        if (m_doc.pages.isEmpty()) {
            startPage();
            return;
        }
        if (m_y + height <= m_doc.pageSize.height() - m_margin - m_footerHeight) return;
        closePage();
        startPage();
    }

    const ReportTemplate& m_t;
    Resolver m_resolver;
    CellTexts m_cells;
    QVector<PageItem> m_rowCells;  // the row being placed
    // Most cells need no wrapping layout: their text is one line narrower than the column.
    LineFit m_fit;
    ReportDocument m_doc;
    double m_margin = 0, m_width = 0, m_footerHeight = 0, m_y = 0;
};

// A value as an export cell holds it: a number is the decimal the report prints (its column's mask, or
// the four places a number without one shows), as the double nearest to it; anything else as it is.
QVariant exportedValue(const QVariant& value, const QString& mask) {
    const bool number = CellTexts::isNumber(value);
    if (!number && (mask.isEmpty() || value.typeId() != QMetaType::QString || !isNumericText(value.toString())))
        return value;
    const double figure = number ? value.toDouble() : numericValue(value.toString());
    return mask.isEmpty() ? Currency::fromDouble(figure).toDouble() : roundedToMask(figure, mask);
}

// A total a footer prints: the text before it and its value as printed, under the report's column of
// the field it sums; a count, or the sum of a field no column shows, has none (-1).
struct Figure {
    QString label;
    int column = -1;
    double value = 0;
    QString mask;
};

class ExportCollector {
public:
    explicit ExportCollector(const ReportTemplate& t) : m_t(t) {}
    // Pictures are not exported; a line of pictures only gives no row. A line of totals gives a row
    // per total: its value under its column, its label in the cell beside it.
    void line(const BandLine& line, const Resolver& resolver, bool withRow, const Totals* totals, bool) {
        if (line.kind != BandLine::Kind::Cells) return;
        ExportRow row;
        QVector<Figure> figures;
        for (const BandCell& c : line.cells) {
            if (c.isPicture()) continue;
            row.bold = row.bold || c.bold;
            QString rest = c.text;
            const qsizetype before = figures.size();
            if (totals && !m_t.columns.isEmpty()) figures += figuresIn(rest, resolver, withRow, *totals);
            QString text = resolver.resolve(rest, withRow, totals);
            // What follows a cell's last total, if anything, stays a text of its own.
            if (figures.size() > before) {
                text = text.trimmed();
                if (text.isEmpty()) continue;
            }
            row.cells << text;
            row.formats << QString();
        }
        if (!row.cells.isEmpty()) rows.append(row);
        for (const Figure& figure : figures) rows.append(figureRow(figure, row.bold));
    }
    void row(const Recordset& data) {
        ExportRow row;
        for (const ColumnDef& c : m_t.columns) {
            row.cells << exportedValue(data.valueOr(c.field, QVariant()), c.format);
            row.formats << c.format;
        }
        rows.append(row);
    }
    QVector<ExportRow> rows;

private:
    // The totals a footer's text prints, each with the text before it; `text` keeps what follows the last.
    QVector<Figure> figuresIn(QString& text, const Resolver& resolver, bool withRow, const Totals& totals) const {
        QVector<Figure> found;
        qsizetype last = 0;
        for (auto it = placeholder().globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const QString name = m.captured(1).trimmed();
            Figure figure;
            if (name.compare(QLatin1String("sum"), Qt::CaseInsensitive) == 0) {
                const QString field = m.captured(2).trimmed();
                figure.mask = m.captured(3).trimmed().isEmpty() ? QStringLiteral("#,##0.00") : m.captured(3).trimmed();
                figure.value = roundedToMask(totals.sum(field.toUpper()).toDouble(), figure.mask);
                figure.column = columnOf(field);
            } else if (name.compare(QLatin1String("count"), Qt::CaseInsensitive) == 0) {
                figure.value = totals.count();
            } else {
                continue;
            }
            figure.label = resolver.resolve(text.mid(last, m.capturedStart() - last), withRow, &totals).trimmed();
            found << figure;
            last = m.capturedEnd();
        }
        text = text.mid(last);
        return found;
    }

    int columnOf(const QString& field) const {
        for (int i = 0; i < m_t.columns.size(); ++i)
            if (m_t.columns[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }

    // The label sits in the cell left of its value (right of a value in the first column); a total
    // no column shows (a count) stands in the second.
    ExportRow figureRow(const Figure& figure, bool bold) const {
        const int columns = std::max<int>(2, int(m_t.columns.size()));
        const int at = figure.column < 0 ? 1 : figure.column;
        const int labelAt = at == 0 ? 1 : at - 1;
        ExportRow row;
        row.bold = bold;
        for (int c = 0; c < columns; ++c) {
            row.cells << (c == at ? QVariant(figure.value) : c == labelAt ? QVariant(figure.label) : QVariant());
            row.formats << (c == at ? figure.mask : QString());
        }
        return row;
    }

    const ReportTemplate& m_t;
};

}  // namespace

QFontMetricsF metricsInPoints(const QFont& font) {
    // A device of 72 dots per inch: one point of the layout is one unit of the measure.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(72 / 0.0254));
        image.setDotsPerMeterY(qRound(72 / 0.0254));
        return image;
    }();
    return QFontMetricsF(font, &device);
}

QFontMetricsF reportFontMetrics(double size, bool bold) { return metricsInPoints(reportFont(size, bold)); }

QFont reportFont(double points, bool bold) {
    QFont font(QStringLiteral("Segoe UI"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QString reportValueText(const QVariant& value, const QString& mask) {
    if (value.isNull() || !value.isValid()) return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: return shownDate(value);
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return mask.isEmpty() ? Currency::fromVariant(value).toString() : formatNumber(value.toDouble(), mask);
    default: {
        QString text = value.toString();
        if (!mask.isEmpty() && isNumericText(text)) return formatNumber(numericValue(text), mask);
        // The embedded files keep a date as stored text: it prints as the server's date value does.
        const QString date = shownDate(text);
        return date.isEmpty() ? text : date;
    }
    }
}

QString ReportDocument::pageText(int index) const {
    std::map<int, std::map<int, QString>> lines;  // top -> left -> text
    for (const PageItem& item : pages.at(index).items) {
        if (item.rule || item.text.isEmpty()) continue;
        const QRectF rect = item.rect();
        QString& cell = lines[qRound(rect.top())][qRound(rect.left())];
        cell += cell.isEmpty() ? item.text : QStringLiteral("  ") + item.text;
    }
    QStringList out;
    for (const auto& [top, cells] : lines) {
        QStringList parts;
        for (const auto& [left, text] : cells) parts << text;
        out << parts.join(QStringLiteral("  "));
    }
    return out.join(u'\n');
}

QString ReportDocument::text() const {
    QStringList out;
    for (int i = 0; i < pages.size(); ++i) out << pageText(i);
    return out.join(QStringLiteral("\n\f"));
}

ReportDocument layOutReport(const Report& report, Recordset rows, TaskProgress& progress) {
    Paginator paginator(report, rows);
    walk(report, rows, paginator, progress);
    return paginator.finish();
}

QVector<ExportRow> exportRowsOf(const Report& report, Recordset rows, TaskProgress& progress) {
    const ReportTemplate& t = report.definition();
    ExportCollector collector(t);
    const Resolver resolver(report, rows);
    for (const BandLine& l : t.pageHeader) collector.line(l, resolver, false, nullptr, false);
    ExportRow captions;
    captions.bold = true;
    for (const ColumnDef& c : t.columns) {
        captions.cells << c.caption;
        captions.formats << QString();
    }
    if (!t.columns.isEmpty()) collector.rows.append(captions);
    walk(report, rows, collector, progress);
    for (ExportRow& r : collector.rows)
        for (QVariant& v : r.cells)
            if (v.typeId() == QMetaType::QString)
                v = v.toString().replace(kPageToken, QStringLiteral("1")).replace(kPagesToken, QStringLiteral("1"));
    return collector.rows;
}

}  // namespace tablora
