#include "reports/engine/ReportPainter.h"
#include "platform/AppError.h"
#include "platform/HeapReuse.h"
#include "platform/PrintSpool.h"
#include "platform/PrintoutNotice.h"
#include "platform/PrivateFile.h"
#include "platform/Refusal.h"
#include "platform/TaskProgress.h"
#include "platform/UniqueFile.h"
#include "platform/UserFolders.h"
#include "platform/WholePdf.h"
#include "reports/engine/LabelPrinter.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/PrintRun.h"
#include "reports/engine/PrinterQueue.h"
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
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextLayout>
#include <map>
#include <tuple>

namespace tablora {

namespace {

PrintSink& sink() {
    static PrintSink s;
    return s;
}

// A landscape page is its paper turned ("A4" across), not a paper of its own
// as wide as A4 is tall, which Qt would turn once more; a paper of no standard
// size (a label) is taken as it is.
QPageLayout pageLayoutOf(const ReportDocument& document) {
    const QSizeF size = document.pageSize;
    const QPageSize turned(size.transposed(), QPageSize::Point);
    if (size.width() > size.height() && turned.id() != QPageSize::Custom)
        return QPageLayout(turned, QPageLayout::Landscape, QMarginsF());
    return QPageLayout(QPageSize(size, QPageSize::Point), QPageLayout::Portrait, QMarginsF());
}

// The fonts of one device and their texts. A text placed by its width (a
// number at the right of its column, a caption in the middle) is shaped once
// per font and drawn from its glyphs: a report repeats few fonts and many such
// texts (quantities, prices).
class DeviceText {
public:
    explicit DeviceText(QPaintDevice* device) : m_device(device) {}

    void draw(QPainter& painter, const PageItem& item, const QString& family) {
        Font& font = fontOf(item.size, item.bold, family);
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

    Font& fontOf(double size, bool bold, const QString& family) {
        const std::tuple key{size, bold, family};
        auto it = m_fonts.find(key);
        if (it == m_fonts.end()) {
            // One window unit is one point: the font is sized in those units.
            QFont font = reportFont(size * 72.0 / m_device->logicalDpiY(), bold);
            if (!family.isEmpty()) font.setFamily(family);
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
    std::map<std::tuple<double, bool, QString>, Font> m_fonts;
};

// A paint cancelled midway: what was painted stays in the file, which its caller drops.
[[noreturn]] void stopPainting(QPainter& painter) {
    painter.end();
    throw Refusal(QStringLiteral("The printing was cancelled. Nothing was printed."));
}

void paintItems(QPainter& painter, const ReportPage& page, DeviceText& texts) {
    for (const PagePicture& picture : page.pictures) painter.drawImage(picture.rect, picture.image);
    for (const PageBarcode& barcode : page.barcodes)
        paintBarcode(painter, barcode.kind, barcode.text, barcode.topLeft, barcode.points);
    painter.setPen(Qt::black);
    for (const PageItem& item : page.items) {
        if (item.rule) {
            painter.setPen(QPen(Qt::black, 0.5));
            painter.drawLine(item.rect().topLeft(), item.rect().topRight());
            painter.setPen(Qt::black);
            continue;
        }
        texts.draw(painter, item, item.font > 0 ? page.fonts.value(item.font - 1) : QString());
    }
}

QString notSavedIn(const PrintoutFile& file, const QString& why) {
    return QStringLiteral("%1, and the %2 could not be saved in %3")
        .arg(why, file.what, QDir::toNativeSeparators(file.folder));
}

// The printout written whole as a PDF of its own in its folder; its path. An
// AppError, "<why>, and the <printout> could not be saved in <folder>", when it cannot be.
QString writePrintout(const ReportDocument& document, const QString& title, const PrintoutFile& file,
                      const QString& why) {
    // Workstations printing at the same moment each get their own file.
    QString path = makePrivateFolder(file.folder, {file.ownFiles})
                       ? createUniqueFile(file.folder, file.name, QStringLiteral(".pdf"))
                       : QString();
    if (path.isEmpty()) throw AppError(kPrintFault, QStringLiteral("Report"), notSavedIn(file, why) + u'.');
    QString failed;
    try {
        WholePdf pdf(path);
        pdf.writer().setTitle(title);
        pdf.writer().setResolution(file.dotsPerInch);
        paintReport(document, pdf.writer());
        failed = pdf.commit();
    } catch (...) {
        removePrivateFile(path);
        throw;
    }
    if (!failed.isEmpty()) {
        // The name taken for it is given back: no empty file passes for the printout.
        removePrivateFile(path);
        throw AppError(kPrintFault, QStringLiteral("Report"),
                       notSavedIn(file, why) + QStringLiteral(": ") + failed + u'.');
    }
    return path;
}

// Where a print goes that no printer takes. On a workstation without any
// printer (nothing to say why) each copy is a PDF, told once per run and
// folder. A print a printer should have taken is kept once and fails, naming
// the file; in a run of prints the run tells it with the others.
void saveAsPrintout(const ReportDocument& document, const QString& title, const PrintoutFile& file, const HandOver& why,
                    int copies) {
    if (why.notPrinted.isEmpty()) {
        for (int i = 0; i < copies; ++i)
            notePdfPrintout(writePrintout(document, title, file, QStringLiteral("No printer is installed")));
        return;
    }
    if (why.mayPrint) {
        // Told as perhaps printed whatever becomes of its file: the file's own failure is told beside it.
        noteUnconfirmedPrint();
        if (PrintRun* run = PrintRun::current()) run->mayHavePrinted();
    }
    const QString kept = writePrintout(document, title, file, why.notPrinted);
    if (PrintRun* run = PrintRun::current()) return run->kept(why.notPrinted, kept);
    throw AppError(kPrintFault, QStringLiteral("Report"),
                   QStringLiteral("%1; the %2 was kept as the PDF file %3")
                       .arg(why.notPrinted, file.what, QDir::toNativeSeparators(kept)));
}

void printOnCurrentPrinter(Report& report, int copies) {
    QString name = report.definition().title.isEmpty() ? QStringLiteral("Report") : report.definition().title;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _.-]")), QStringLiteral("_"));
    printOnPrinterInUse(report.document(), report.definition().title, LabelPrinter::current().printerInUse(),
                        {printoutsFolder(), name + u' ', QStringLiteral("*.pdf"), QStringLiteral("printout"), 1200},
                        copies);
}

}  // namespace

void paintPage(QPainter& painter, const ReportPage& page) {
    DeviceText texts(painter.device());
    paintItems(painter, page, texts);
}

void paintReport(const ReportDocument& document, QPdfWriter& writer) {
    writer.setPageLayout(pageLayoutOf(document));
    QPainter painter;
    if (!painter.begin(&writer))
        throw AppError(kPrintFault, QStringLiteral("Report"), QStringLiteral("The printer could not be started."));
    const QRect full = painter.viewport();
    reuseFreedHeapMemory();
    DeviceText texts(painter.device());
    const int pages = int(document.pages.size());
    TaskProgress progress(QStringLiteral("Printing the report..."), pages);
    for (int i = 0; i < pages; ++i) {
        if (!progress.advance(i)) stopPainting(painter);
        if (i > 0) writer.newPage();
        painter.setViewport(full);
        painter.setWindow(QRectF(QPointF(0, 0), document.pageSize).toRect());
        paintItems(painter, document.pages[i], texts);
    }
    // A Cancel pressed while the last page was painted is heard before anything is handed on.
    if (!progress.advance(pages)) stopPainting(painter);
    painter.end();
}

HandOver printOnPrinter(const ReportDocument& document, const QString& printer, const QString& title, int copies) {
    PrinterQueue& queue = printerQueue();
    const PrinterPaper paper = queue.paper(printer);
    if (!paper.fault.isEmpty()) return {paper.fault, false};
    QTemporaryFile spool;
    const auto notReady = [&] {
        return AppError(kPrintFault, QStringLiteral("Report"),
                        QStringLiteral("The printout could not be made ready for the printer %1: %2")
                            .arg(printer, spool.errorString()));
    };
    if (!openSpool(spool)) throw notReady();
    {
        QPdfWriter writer(&spool);
        writer.setTitle(title);
        writer.setResolution(spoolDotsPerInch(paper));
        paintReport(document, writer);
    }
    if (!spool.flush() || spool.error() != QFileDevice::NoError) throw notReady();
    // A page of the paper the printer is loaded with (a label) is sent under the printer's own name for it.
    const QPageLayout layout = pageLayoutOf(document);
    if (paper.loaded.isValid() && paper.loaded.size(QPageSize::Point) == document.pageSize)
        return queue.take({printer, title, spool.fileName(), paper.loaded, false, copies});
    return queue.take(
        {printer, title, spool.fileName(), layout.pageSize(), layout.orientation() == QPageLayout::Landscape, copies});
}

void printOnPrinterInUse(const ReportDocument& document, const QString& title, const PrinterInUse& printer,
                         const PrintoutFile& file, int copies) {
    const HandOver outcome = printer.name.isEmpty() ? HandOver{printer.missing, false}
                                                    : printOnPrinter(document, printer.name, title, copies);
    if (printer.name.isEmpty() || !outcome.notPrinted.isEmpty()) saveAsPrintout(document, title, file, outcome, copies);
    if (PrintRun* run = PrintRun::current(); run && outcome.notPrinted.isEmpty()) run->printed();
}

int spoolDotsPerInch(const PrinterPaper& paper) { return paper.dotsPerInch > 0 ? paper.dotsPerInch : 1200; }

void writeDocumentPdf(const ReportDocument& document, const QString& path, const QString& title, int dotsPerInch) {
    WholePdf pdf(path);
    pdf.writer().setResolution(dotsPerInch);
    pdf.writer().setTitle(title);
    paintReport(document, pdf.writer());
    const QString failed = pdf.commit();
    if (!failed.isEmpty())
        throw AppError(
            kPrintFault, QStringLiteral("Report"),
            QStringLiteral("The file %1 could not be written: %2.").arg(QDir::toNativeSeparators(path), failed));
}

void writeReportPdf(Report& report, const QString& path) {
    writeDocumentPdf(report.document(), path, report.definition().title, 300);
}

void PrintOut(Report& report, int copies) {
    if (!sink()) return printOnCurrentPrinter(report, copies);
    for (int i = 0; i < copies; ++i) sink()(report);
}

void setPrintSink(PrintSink s) { sink() = std::move(s); }

}  // namespace tablora
