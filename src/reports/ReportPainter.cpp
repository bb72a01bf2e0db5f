/*
 * Paints laid-out report documents on printers, PDF files and other paged devices. PrintOut hands
 * the report to an installed sink if there is one; otherwise it tries the chosen printer, then the
 * default printer, then a PDF file. The printer and PDF routes meet in paintReport, which prepares
 * the device and calls paintPage for each page. A device that cannot start painting ends in an
 * AppError.
 */
#include "reports/ReportPainter.h"
#include "platform/AppError.h"
#include "platform/LabelPrinter.h"
#include "platform/PrintoutNotice.h"
#include "platform/UniqueFile.h"
#include "platform/UserFolders.h"
#include "reports/ReportLayout.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace tablora {

namespace {

constexpr qint64 kPrintFault = -2147221500;  // application base + 4

// Returned by reference so that setPrintSink can replace the one shared sink. An empty sink tests
// false in PrintOut, so setting an empty one brings the printer route back.
PrintSink& sink() {
    static PrintSink s;
    return s;
}

// A workstation without any printer still gets its slip: a PDF in the documents folder.
void printToPdfFile(Report& report) {
    const QString folder = printoutsFolder();
    QString name = report.definition().title.isEmpty() ? QStringLiteral("Report") : report.definition().title;
    // The title becomes part of a file name, so other characters turn into underscores: "Slip:
    // A/B" becomes "Slip_ A_B".
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _.-]")), QStringLiteral("_"));
    // Workstations printing at the same moment each get their own file.
    const QString path = QDir().mkpath(folder) ? createUniqueFile(folder, name + u' ', QStringLiteral(".pdf")) : QString();
    if (path.isEmpty())
        throw AppError(kPrintFault, QStringLiteral("Report"), QStringLiteral("No default printer is installed."));
    {
        // The block destroys the writer before the printout is announced, so nothing holds the
        // file open by then.
        QPdfWriter writer(path);
        writer.setTitle(report.definition().title);
        paintReport(report.document(), writer);
    }
    notePdfPrintout(path);
}

void printOnDefaultPrinter(Report& report) {
    // The printer chosen in "Printer Setup" is the program's default.
    const QString chosen = LabelPrinter::current().DeviceName();
    // A chosen name that matches no installed printer gives a null info, so a removed printer
    // falls back to the default one.
    QPrinterInfo target = chosen.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(chosen);
    if (target.isNull()) target = QPrinterInfo::defaultPrinter();
    if (target.isNull()) return printToPdfFile(report);
    QPrinter printer(target, QPrinter::HighResolution);
    printer.setDocName(report.definition().title);
    paintReport(report.document(), printer);
}

}  // namespace

void paintPage(QPainter& painter, const ReportPage& page) {
    for (const PageItem& item : page.items) {
        if (item.rule) {
            painter.setPen(QPen(Qt::black, 0.5));
            painter.drawLine(item.rect.topLeft(), item.rect.topRight());
            continue;
        }
        if (!item.picture.isNull()) {
            painter.drawImage(item.rect, item.picture);
            continue;
        }
        // One window unit is one point: the font is sized in those units.
        const QFont font = reportFont(item.size * 72.0 / painter.device()->logicalDpiY(), item.bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        if (item.wrap) {
            painter.drawText(item.rect, int(item.align | Qt::AlignVCenter | Qt::TextWordWrap), item.text);
            continue;
        }
        // The metrics are made for the same device as the font, so the measured width is
        // comparable with the item's rectangle. Text that is too wide ends in an ellipsis instead
        // of running into the next column.
        const QString text = QFontMetricsF(font, painter.device()).elidedText(item.text, Qt::ElideRight, item.rect.width());
        painter.drawText(item.rect, int(item.align | Qt::AlignVCenter), text);
    }
}

void paintReport(const ReportDocument& document, QPagedPaintDevice& device) {
    // The layout must be set before the painter begins, because beginning opens the first page.
    device.setPageLayout(QPageLayout(QPageSize(document.pageSize, QPageSize::Point),
                                     document.pageSize.width() > document.pageSize.height() ? QPageLayout::Landscape
                                                                                            : QPageLayout::Portrait,
                                     QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        throw AppError(kPrintFault, QStringLiteral("Report"), QStringLiteral("The printer could not be started."));
    const QRect full = painter.viewport();
    for (int i = 0; i < document.pages.size(); ++i) {
        // Only later pages need a new one: three pages make two calls.
        if (i > 0) device.newPage();
        painter.setViewport(full);
        // The window is the page in points and the viewport the whole device area, so item
        // rectangles in points land correctly at any resolution.
        painter.setWindow(QRectF(QPointF(0, 0), document.pageSize).toRect());
        paintPage(painter, document.pages[i]);
    }
    painter.end();
}

void writeReportPdf(Report& report, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setTitle(report.definition().title);
    paintReport(report.document(), writer);
}

void PrintOut(Report& report) {
    if (sink()) sink()(report);
    else printOnDefaultPrinter(report);
}

void setPrintSink(PrintSink s) { sink() = std::move(s); }

}  // namespace tablora
