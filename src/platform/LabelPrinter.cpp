#include "platform/LabelPrinter.h"
#include "platform/PrintoutNotice.h"
#include "platform/RunState.h"
#include "platform/UniqueFile.h"
#include "platform/UserFolders.h"
#include "platform/WholePdf.h"

#include <zint.h>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tablora {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kPointsPerInch = 72.0;
// A barcode font's narrow bar is about a twenty-fourth of its em.
constexpr double kModulesPerEm = 24.0;

std::function<QStringList()>& printersSource() {
    static std::function<QStringList()> source;
    return source;
}

QString normalised(const QString& fontName) {
    QString n = fontName.toUpper();
    n.remove(u' ');
    return n;
}

// Encodes the text; the caller frees the symbol. Null when it cannot be encoded.
zint_symbol* encode(BarcodeKind kind, const QString& text) {
    if (kind == BarcodeKind::None) return nullptr;
    QString data = text;
    if (kind == BarcodeKind::Code39) {
        // The start and stop asterisks of a 3-of-9 font are the symbology's own.
        while (data.startsWith(u'*')) data.remove(0, 1);
        while (data.endsWith(u'*')) data.chop(1);
        data = data.toUpper();
    }
    if (data.isEmpty()) return nullptr;
    zint_symbol* symbol = ZBarcode_Create();
    if (!symbol) return nullptr;
    symbol->symbology = kind == BarcodeKind::Code39 ? BARCODE_CODE39 : BARCODE_CODE128;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    const QByteArray bytes = data.toLatin1();
    const int rc = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   int(bytes.size()));
    if (rc >= ZINT_ERROR || ZBarcode_Buffer_Vector(symbol, 0) >= ZINT_ERROR || !symbol->vector ||
        symbol->vector->width <= 0 || symbol->vector->height <= 0) {
        ZBarcode_Delete(symbol);
        return nullptr;
    }
    return symbol;
}

double barcodeWidthPx(const zint_symbol* symbol, double fontPoints, double dpi) {
    return symbol->width * fontPoints / kModulesPerEm * dpi / kPointsPerInch;
}

}  // namespace

BarcodeKind barcodeKindOf(const QString& fontName) {
    const QString n = normalised(fontName);
    if (n.contains(QStringLiteral("3OF9")) || n.contains(QStringLiteral("HC39")) ||
        n.contains(QStringLiteral("CODE39")))
        return BarcodeKind::Code39;
    if (n.contains(QStringLiteral("CODE128"))) return BarcodeKind::Code128;
    return BarcodeKind::None;
}

bool paintBarcode(QPainter& painter, BarcodeKind kind, const QString& text, double x, double y, double fontPoints,
                  double deviceDpi) {
    if (fontPoints <= 0) return false;
    zint_symbol* symbol = encode(kind, text);
    if (!symbol) return false;
    const double width = barcodeWidthPx(symbol, fontPoints, deviceDpi);
    const double height = fontPoints * deviceDpi / kPointsPerInch;
    const double sx = width / symbol->vector->width;
    const double sy = height / symbol->vector->height;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        painter.drawRect(QRectF(x + r->x * sx, y + r->y * sy, r->width * sx, r->height * sy));
    painter.restore();
    ZBarcode_Delete(symbol);
    return true;
}

QImage barcodeImage(BarcodeKind kind, const QString& text, double fontPoints, double dpi) {
    zint_symbol* symbol = encode(kind, text);
    if (!symbol || fontPoints <= 0) {
        if (symbol) ZBarcode_Delete(symbol);
        return {};
    }
    const int width = int(barcodeWidthPx(symbol, fontPoints, dpi)) + 1;
    const int height = int(fontPoints * dpi / kPointsPerInch) + 1;
    ZBarcode_Delete(symbol);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintBarcode(painter, kind, text, 0, 0, fontPoints, dpi);
    return image;
}

LabelPrinter::LabelPrinter() { m_deviceName = QPrinterInfo::defaultPrinterName(); }

LabelPrinter::~LabelPrinter() {
    if (m_painter && m_painter->isActive()) m_painter->end();
    dropPdf();
}

LabelPrinter& LabelPrinter::current() {
    static RunInstance<LabelPrinter> printer([] { return new LabelPrinter; });
    return printer.get();
}

QStringList LabelPrinter::installedPrinters() {
    if (printersSource()) return printersSource()();
    return QPrinterInfo::availablePrinterNames();
}

void LabelPrinter::setInstalledPrintersSource(std::function<QStringList()> source) {
    printersSource() = std::move(source);
}

bool LabelPrinter::selectPrinter(const QString& deviceName) {
    for (const QString& name : installedPrinters()) {
        if (name.compare(deviceName, Qt::CaseSensitive) != 0) continue;
        EndDoc();
        m_deviceName = name;
        m_pdfFile.clear();
        return true;
    }
    return false;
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

QString LabelPrinter::fallbackPdfFile() const {
    const QString folder = labelsFolder();
    const QString prefix = QStringLiteral("label-");
    const QString suffix = QStringLiteral(".pdf");
    makePrivateFolder(folder, {prefix + u'*' + suffix});
    return createUniqueFile(folder, prefix, suffix);
}

bool LabelPrinter::beginDocument() {
    if (m_painter && m_painter->isActive()) return true;
    m_error.clear();
    m_pdf.reset();
    m_printer.reset();
    QPaintDevice* device = nullptr;
    if (!m_pdfFile.isEmpty() || m_deviceName.isEmpty()) {
        m_pdfPath = m_pdfFile.isEmpty() ? fallbackPdfFile() : m_pdfFile;
        if (m_pdfPath.isEmpty()) {
            m_error = QStringLiteral("No printer is installed, and the label could not be saved in %1.")
                          .arg(QDir::toNativeSeparators(labelsFolder()));
            return false;
        }
        // The page and resolution a PDF printer would have given the label.
        const QPrinter pdfPrinter(QPrinter::HighResolution);
        m_pdf = std::make_unique<WholePdf>(m_pdfPath);
        if (const QString failed = m_pdf->openFailure(); !failed.isEmpty()) {
            m_error = QStringLiteral("The file %1 could not be written: %2.").arg(m_pdfPath, failed);
            dropPdf();
            return false;
        }
        m_pdf->writer().setResolution(pdfPrinter.resolution());
        m_pdf->writer().setPageLayout(pdfPrinter.pageLayout());
        device = &m_pdf->writer();
        m_dpi = pdfPrinter.resolution();
    } else {
        m_printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(m_deviceName), QPrinter::HighResolution);
        device = m_printer.get();
        m_dpi = m_printer->resolution();
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(device)) {
        m_error = m_pdf ? QStringLiteral("The file %1 could not be written.").arg(m_pdfPath)
                        : QStringLiteral("The printer %1 could not be opened.").arg(m_deviceName);
        m_painter.reset();
        dropPdf();
        m_printer.reset();
        return false;
    }
    return true;
}

double LabelPrinter::deviceUnits(double twipsValue) const { return twipsValue * m_dpi / kTwipsPerInch; }

bool LabelPrinter::Print(const QString& text) {
    if (!beginDocument()) return false;
    const double dpi = m_dpi;
    const double x = deviceUnits(m_x);
    const double y = deviceUnits(m_y);
    double lineHeight = 0;
    const BarcodeKind kind = barcodeKindOf(m_fontName);
    if (kind != BarcodeKind::None && paintBarcode(*m_painter, kind, text, x, y, m_fontSize, dpi)) {
        lineHeight = m_fontSize * dpi / kPointsPerInch;
    } else {
        QFont font(m_fontName);
        font.setPointSizeF(m_fontSize > 0 ? m_fontSize : 10);
        m_painter->setFont(font);
        const QFontMetricsF metrics(font, m_painter->device());
        m_painter->setPen(Qt::black);
        m_painter->drawText(QPointF(x, y + metrics.ascent()), text);
        lineHeight = metrics.height();
    }
    m_x = 0;
    m_y += lineHeight * kTwipsPerInch / dpi;
    return true;
}

bool LabelPrinter::EndDoc() {
    m_x = 0;
    m_y = 0;
    if (!m_painter) return true;
    const bool ok = m_painter->end();
    m_painter.reset();
    m_printer.reset();
    if (!m_pdf) {
        if (!ok) m_error = QStringLiteral("The page could not be sent to the printer.");
        return ok;
    }
    const QString failed = ok ? m_pdf->commit() : QStringLiteral("the page could not be drawn");
    const bool fallback = m_pdfFile.isEmpty();
    if (failed.isEmpty()) {
        m_pdf.reset();
        if (fallback) notePdfPrintout(m_pdfPath);
        return true;
    }
    m_error = fallback ? QStringLiteral("No printer is installed, and the label could not be saved in %1: %2.")
                             .arg(QDir::toNativeSeparators(labelsFolder()), failed)
                       : QStringLiteral("The file %1 could not be written: %2.").arg(m_pdfPath, failed);
    dropPdf();
    return false;
}

void LabelPrinter::dropPdf() {
    if (!m_pdf) return;
    m_pdf.reset();
    // The name the fallback took is given back: no empty file passes for a label.
    if (m_pdfFile.isEmpty()) QFile::remove(m_pdfPath);
}

}  // namespace tablora
