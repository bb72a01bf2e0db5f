#include "reports/engine/ReportPainter.h"
#include "platform/AppError.h"
#include "platform/HeapReuse.h"
#include "platform/LabelPrinter.h"
#include "platform/PrintoutNotice.h"
#include "platform/Refusal.h"
#include "platform/TaskProgress.h"
#include "platform/UniqueFile.h"
#include "platform/UserFolders.h"
#include "platform/WholePdf.h"
#include "reports/engine/ReportLayout.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTextLayout>
#include <map>

namespace tablora {

namespace {

constexpr qint64 kPrintFault = -2147221500;  // application base + 4

PrintSink& sink() {
    static PrintSink s;
    return s;
}

QString notSavedIn(const QString& folder) {
    return QStringLiteral("No printer is installed, and the printout could not be saved in %1")
        .arg(QDir::toNativeSeparators(folder));
}

// A workstation without any printer still gets its slip: a PDF in the
// documents folder, told as saved only once it was written whole.
void printToPdfFile(Report& report) {
    const QString folder = printoutsFolder();
    QString name = report.definition().title.isEmpty() ? QStringLiteral("Report") : report.definition().title;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _.-]")), QStringLiteral("_"));
    // Workstations printing at the same moment each get their own file.
    const QString path = makePrivateFolder(folder, {QStringLiteral("*.pdf")})
                             ? createUniqueFile(folder, name + u' ', QStringLiteral(".pdf"))
                             : QString();
    if (path.isEmpty()) throw AppError(kPrintFault, QStringLiteral("Report"), notSavedIn(folder) + u'.');
    QString failed;
    try {
        WholePdf pdf(path);
        pdf.writer().setTitle(report.definition().title);
        paintReport(report.document(), pdf.writer());
        failed = pdf.commit();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    if (!failed.isEmpty()) {
        // The name taken for it is given back: no empty file passes for the slip.
        QFile::remove(path);
        throw AppError(kPrintFault, QStringLiteral("Report"),
                       notSavedIn(folder) + QStringLiteral(": ") + failed + u'.');
    }
    notePdfPrintout(path);
}

void printOnDefaultPrinter(Report& report) {
    // The printer chosen in "Printer Setup" is the program's default.
    const QString chosen = LabelPrinter::current().DeviceName();
    QPrinterInfo target = chosen.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(chosen);
    if (target.isNull()) target = QPrinterInfo::defaultPrinter();
    if (target.isNull()) return printToPdfFile(report);
    QPrinter printer(target, QPrinter::HighResolution);
    printer.setDocName(report.definition().title);
    paintReport(report.document(), printer);
}

// The fonts of one device and their texts. A text placed by its width (a
// number at the right of its column, a caption in the middle) is shaped once
// per font and drawn from its glyphs: a report repeats few fonts and many such
// texts (quantities, prices).
class DeviceText {
public:
    explicit DeviceText(QPaintDevice* device) : m_device(device) {}

    void draw(QPainter& painter, const PageItem& item) {
        Font& font = fontOf(item.size, item.bold);
        const QRectF rect = item.rect();
        if (item.wrap || item.text.contains(u'\n')) return drawInRect(painter, font, item, item.text, Qt::TextWordWrap);
        if (item.oneLine && (item.align() & Qt::AlignLeft)) {
            // A cell the layout found to fit, at its left edge: drawn as it is, its text shaped once there.
            if (painter.font() != font.font) painter.setFont(font.font);
            const double top = rect.top() + (rect.height() - font.metrics.height()) / 2;
            painter.drawText(QPointF(rect.left(), top + font.metrics.ascent()), item.text);
            return;
        }
        const Shaped& text = shaped(font, item.text);
        // A text the layout did not measure is cut to its width.
        if (!item.oneLine && text.width > rect.width())
            return drawInRect(painter, font, item, font.metrics.elidedText(item.text, Qt::ElideRight, rect.width()), 0);
        // One line: placed by its shaped width, drawn from its shaped glyphs.
        double x = rect.left();
        if (item.align() & Qt::AlignRight)
            x = rect.right() - text.width;
        else if (item.align() & Qt::AlignHCenter)
            x += (rect.width() - text.width) / 2;
        const QPointF topLeft(x, rect.top() + (rect.height() - text.height) / 2);
        for (const QGlyphRun& run : text.runs) painter.drawGlyphRun(topLeft, run);
    }

private:
    struct Shaped {
        QList<QGlyphRun> runs;
        double width = 0, height = 0;
    };
    struct Font {
        QFont font;
        QFontMetricsF metrics;
        QHash<QString, Shaped> texts;
    };

    void drawInRect(QPainter& painter, const Font& font, const PageItem& item, const QString& text, int flags) {
        if (painter.font() != font.font) painter.setFont(font.font);
        painter.drawText(item.rect(), int(item.align() | Qt::AlignVCenter) | flags, text);
    }

    Font& fontOf(double size, bool bold) {
        const std::pair key{size, bold};
        auto it = m_fonts.find(key);
        if (it == m_fonts.end()) {
            // One window unit is one point: the font is sized in those units.
            const QFont font = reportFont(size * 72.0 / m_device->logicalDpiY(), bold);
            it = m_fonts.emplace(key, Font{font, QFontMetricsF(font, m_device), {}}).first;
        }
        return it->second;
    }

    const Shaped& shaped(Font& font, const QString& text) {
        if (const auto known = font.texts.constFind(text); known != font.texts.constEnd()) return *known;
        QTextLayout layout(text, font.font, m_device);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);  // no text of a report is that long: one line
        layout.endLayout();
        return *font.texts.insert(text, Shaped{layout.glyphRuns(), line.naturalTextWidth(), line.height()});
    }

    QPaintDevice* m_device;
    std::map<std::pair<double, bool>, Font> m_fonts;
};

// A print cancelled midway: a printer's job is dropped, so no page of it comes out.
[[noreturn]] void stopPainting(QPainter& painter, QPagedPaintDevice& device) {
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
    painter.end();
    throw Refusal(QStringLiteral("The printing was cancelled. Nothing was printed."));
}

void paintItems(QPainter& painter, const ReportPage& page, DeviceText& texts) {
    for (const PagePicture& picture : page.pictures) painter.drawImage(picture.rect, picture.image);
    painter.setPen(Qt::black);
    for (const PageItem& item : page.items) {
        if (item.rule) {
            painter.setPen(QPen(Qt::black, 0.5));
            painter.drawLine(item.rect().topLeft(), item.rect().topRight());
            painter.setPen(Qt::black);
            continue;
        }
        texts.draw(painter, item);
    }
}

}  // namespace

void paintPage(QPainter& painter, const ReportPage& page) {
    DeviceText texts(painter.device());
    paintItems(painter, page, texts);
}

void paintReport(const ReportDocument& document, QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(
        QPageSize(document.pageSize, QPageSize::Point),
        document.pageSize.width() > document.pageSize.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        throw AppError(kPrintFault, QStringLiteral("Report"), QStringLiteral("The printer could not be started."));
    const QRect full = painter.viewport();
    reuseFreedHeapMemory();
    DeviceText texts(painter.device());
    TaskProgress progress(QStringLiteral("Printing the report..."), int(document.pages.size()));
    for (int i = 0; i < document.pages.size(); ++i) {
        if (!progress.advance(i)) stopPainting(painter, device);
        if (i > 0) device.newPage();
        painter.setViewport(full);
        painter.setWindow(QRectF(QPointF(0, 0), document.pageSize).toRect());
        paintItems(painter, document.pages[i], texts);
    }
    painter.end();
}

void writeReportPdf(Report& report, const QString& path) {
    WholePdf pdf(path);
    pdf.writer().setResolution(300);
    pdf.writer().setTitle(report.definition().title);
    paintReport(report.document(), pdf.writer());
    const QString failed = pdf.commit();
    if (!failed.isEmpty())
        throw AppError(
            kPrintFault, QStringLiteral("Report"),
            QStringLiteral("The file %1 could not be written: %2.").arg(QDir::toNativeSeparators(path), failed));
}

void PrintOut(Report& report) {
    if (sink())
        sink()(report);
    else
        printOnDefaultPrinter(report);
}

void setPrintSink(PrintSink s) { sink() = std::move(s); }

}  // namespace tablora
