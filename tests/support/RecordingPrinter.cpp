#include "support/RecordingPrinter.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "reports/engine/LabelPrinter.h"

#include <zbar.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

namespace tablora::test {

namespace {

QString writtenTo(const QTemporaryDir& dir, const QByteArray& pdf) {
    QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(pdf);
    return path;
}

}  // namespace

RecordingPrinter::RecordingPrinter(int dots, const QPageSize& loaded) : m_dots(dots), m_loaded(loaded) {
    setPrinterQueue(this);
    LabelPrinter::current().selectPrinter(QString::fromLatin1(kName));
}

RecordingPrinter::~RecordingPrinter() { setPrinterQueue(nullptr); }

PrinterPaper RecordingPrinter::paper(const QString&) { return {m_dots, m_loaded, {}}; }

HandOver RecordingPrinter::take(const PrintJob& job) {
    if (++m_offered == m_refused) throw AppError(kPrintFault, QStringLiteral("Printer"), m_reason);
    QFile spool(job.file);
    Job taken{job, {}, 0, int(Prompt::shown().size())};
    if (spool.open(QIODevice::ReadOnly)) taken.pdf = spool.readAll();
    taken.pages = pdfInfo(taken.pdf, QStringLiteral("Pages")).toInt();
    jobs << taken;
    return {};
}

void RecordingPrinter::refuseJob(int n, const QString& reason) {
    m_refused = n;
    m_reason = reason;
}

QPageSize labelPaper() { return QPageSize(QSizeF(4 * 72, 2 * 72), QPageSize::Point, QStringLiteral("Label 4 x 2")); }

QString pdfInfo(const QByteArray& pdf, const QString& field) {
    const QTemporaryDir dir;
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {writtenTo(dir, pdf)});
    info.waitForFinished(30000);
    const QRegularExpressionMatch value = QRegularExpression(
                                              u'^' + QRegularExpression::escape(field) + QStringLiteral(":\\s+(.*)$"),
                                              QRegularExpression::MultilineOption)
                                              .match(QString::fromLatin1(info.readAllStandardOutput()));
    return value.captured(1).trimmed();
}

QList<QImage> rasterised(const QByteArray& pdf, int dotsPerInch) {
    const QTemporaryDir dir;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-gray"), writtenTo(dir, pdf),
                  dir.filePath(QStringLiteral("page"))});
    render.waitForFinished(60000);
    QList<QImage> pages;
    const QDir folder(dir.path());
    for (const QString& name : folder.entryList({QStringLiteral("page*.pgm")}, QDir::Files, QDir::Name))
        pages << QImage(folder.filePath(name));
    return pages;
}

QStringList scannedCodes(const QImage& image) {
    using namespace zbar;  // its C interface, declared in a namespace of its own for C++
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray luminance;
    for (int y = 0; y < grey.height(); ++y)
        luminance.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    const std::unique_ptr<zbar_image_scanner_t, decltype(&zbar_image_scanner_destroy)> scanner(
        zbar_image_scanner_create(), zbar_image_scanner_destroy);
    const std::unique_ptr<zbar_image_t, decltype(&zbar_image_destroy)> scanned(zbar_image_create(), zbar_image_destroy);
    zbar_image_set_format(scanned.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(scanned.get(), unsigned(grey.width()), unsigned(grey.height()));
    zbar_image_set_data(scanned.get(), luminance.constData(), unsigned(luminance.size()), nullptr);
    QStringList codes;
    if (zbar_scan_image(scanner.get(), scanned.get()) <= 0) return codes;
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(scanned.get()); symbol;
         symbol = zbar_symbol_next(symbol))
        codes << QString::fromLatin1(zbar_symbol_get_data(symbol), int(zbar_symbol_get_data_length(symbol)));
    return codes;
}

QStringList scannedCodes(const QByteArray& pdf, int dotsPerInch) {
    QStringList codes;
    for (const QImage& page : rasterised(pdf, dotsPerInch)) codes << scannedCodes(page);
    return codes;
}

}  // namespace tablora::test
