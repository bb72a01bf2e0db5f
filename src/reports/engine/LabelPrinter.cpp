#include "reports/engine/LabelPrinter.h"
#include "platform/AppError.h"
#include "platform/RunState.h"
#include "platform/UserFolders.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/PrintRun.h"
#include "reports/engine/PrinterQueue.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportPainter.h"

#include <QFontInfo>

namespace tablora {
namespace {

constexpr double kTwipsPerPoint = 20.0;
constexpr double kPointsPerInch = 72.0;
// A label saved as a PDF keeps its bars on the dots of the usual label printer.
constexpr int kLabelDotsPerInch = 203;
const QString kTitle = QStringLiteral("Label");

// The page a PDF printer gives the label, as a QPrinter without a printer does (one made here would ask the
// print server for its default, with no limit).
const QPageSize kPdfPage(QPageSize::A4);

}  // namespace

LabelPrinter::LabelPrinter() = default;

LabelPrinter& LabelPrinter::current() {
    static RunInstance<LabelPrinter> printer([] { return new LabelPrinter; });
    return printer.get();
}

QStringList LabelPrinter::installedPrinters() { return printerQueue().installed().names; }

bool LabelPrinter::selectPrinter(const QString& deviceName) { return selectPrinter(deviceName, installedPrinters()); }

bool LabelPrinter::selectPrinter(const QString& deviceName, const QStringList& installed) {
    for (const QString& name : installed) {
        if (name.compare(deviceName, Qt::CaseSensitive) != 0) continue;
        EndDoc();
        m_deviceName = name;
        m_pdfFile.clear();
        return true;
    }
    return false;
}

PrinterInUse LabelPrinter::printerInUse() const {
    // A run of prints that lost its printer keeps the rest without waiting on the print server again.
    if (const PrintRun* run = PrintRun::current(); run && !run->away().isEmpty()) return {{}, run->away()};
    const InstalledPrinters installed = printerQueue().installed();
    if (!installed.fault.isEmpty()) return {{}, installed.fault};
    if (!m_deviceName.isEmpty()) {
        if (installed.names.contains(m_deviceName)) return {m_deviceName, {}};
        // A printer chosen and gone is told: its prints go to no other printer unasked.
        return {{}, QStringLiteral("The printer %1 chosen for printing is no longer installed").arg(m_deviceName)};
    }
    if (!installed.defaultName.isEmpty()) return {installed.defaultName, {}};
    if (installed.names.isEmpty()) return {};
    return {{}, QStringLiteral("No printer is chosen in Printer Setup, and the system has no default printer")};
}

void LabelPrinter::setPdfFile(const QString& path) {
    EndDoc();
    m_pdfFile = path;
}

void LabelPrinter::setFontName(const QString& name) { m_fontName = name; }

QString LabelPrinter::FontName() const {
    if (barcodeKindOf(m_fontName) != BarcodeKind::None) return m_fontName;
    // An unknown font is replaced by the nearest the system has, as a printer driver does.
    return QFontInfo(QFont(m_fontName)).family();
}

void LabelPrinter::setFontSize(double points) { m_fontSize = points; }

bool LabelPrinter::refuse(const QString& why) {
    m_error = why;
    m_page.reset();
    m_x = 0;
    m_y = 0;
    return false;
}

bool LabelPrinter::Print(const QString& text) {
    if (!m_page) m_page.emplace();
    const QPointF at(m_x / kTwipsPerPoint, m_y / kTwipsPerPoint);
    double lineHeight = 0;
    if (const BarcodeKind kind = barcodeKindOf(m_fontName); kind != BarcodeKind::None) {
        // A code the barcode cannot carry is never printed as something else, nor as plain text.
        if (!(m_fontSize > 0))
            return refuse(QStringLiteral("The barcode %1 cannot be printed at a size of %2 points.")
                              .arg(text, QString::number(m_fontSize)));
        if (const QString refused = barcodeRefusal(kind, text); !refused.isEmpty())
            return refuse(QStringLiteral("The barcode %1 cannot be printed in %2: %3.").arg(text, m_fontName, refused));
        m_page->barcodes.append({at, m_fontSize, kind, text});
        lineHeight = m_fontSize;
    } else {
        QFont font(m_fontName);
        const double size = m_fontSize > 0 ? m_fontSize : 10;
        font.setPointSizeF(size);
        const QFontMetricsF metrics = metricsInPoints(font);
        qsizetype family = m_page->fonts.indexOf(m_fontName);
        if (family < 0) {
            m_page->fonts.append(m_fontName);
            family = m_page->fonts.size() - 1;
        }
        PageItem line;
        line.text = text;
        line.size = float(size);
        line.font = quint8(family + 1);
        line.oneLine = true;
        line.setRect(QRectF(at, QSizeF(metrics.horizontalAdvance(text), metrics.height())));
        m_page->items.append(line);
        lineHeight = metrics.height();
    }
    m_x = 0;
    m_y += lineHeight * kTwipsPerPoint;
    return true;
}

void LabelPrinter::printPage(ReportDocument& document) const {
    PrinterInUse inUse = m_pdfFile.isEmpty() ? printerInUse() : PrinterInUse{};
    document.pageSize = kPdfPage.size(QPageSize::Point);
    int dots = kLabelDotsPerInch;
    if (!inUse.name.isEmpty()) {
        const PrinterPaper paper = printerQueue().paper(inUse.name);
        if (!paper.fault.isEmpty()) {
            // A print server that could not say what the printer is loaded with keeps the label as a PDF.
            inUse = {{}, paper.fault};
        } else {
            // A label printer's page is the label it is loaded with.
            if (paper.loaded.isValid()) document.pageSize = paper.loaded.size(QPageSize::Point);
            dots = spoolDotsPerInch(paper);
        }
    }
    // A barcode cut by the label's edge scans as nothing: it is told instead of printed.
    for (const PageBarcode& barcode : document.pages.first().barcodes) {
        const double width = barcodeWidth(barcode.kind, barcode.text, barcode.points, dots / kPointsPerInch);
        const double room = document.pageSize.width() - barcode.topLeft.x();
        if (width > room)
            throw AppError(
                kPrintFault, QStringLiteral("Label"),
                QStringLiteral("The barcode %1 at %2 points does not fit on the label: it is %3 inches "
                               "wide, and the label has %4 inches beside it")
                    .arg(barcode.text, QString::number(barcode.points), QString::number(width / kPointsPerInch, 'f', 2),
                         QString::number(room / kPointsPerInch, 'f', 2)));
    }
    if (!m_pdfFile.isEmpty()) return writeDocumentPdf(document, m_pdfFile, kTitle, kLabelDotsPerInch);
    printOnPrinterInUse(document, kTitle, inUse,
                        {labelsFolder(), QStringLiteral("label-"), QStringLiteral("label-*.pdf"),
                         QStringLiteral("label"), kLabelDotsPerInch});
}

bool LabelPrinter::EndDoc() {
    m_x = 0;
    m_y = 0;
    if (!m_page) return true;
    ReportDocument document;
    document.pages.append(std::move(*m_page));
    m_page.reset();
    try {
        printPage(document);
        return true;
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        m_error = printFailureReason() + u'.';
        return false;
    }
}

}  // namespace tablora
