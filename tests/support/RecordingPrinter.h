#pragma once
// A printer that records what reaches it, and the printed pages read back as
// a scanner and a printer would read them.
#include "reports/engine/PrinterQueue.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QStringList>

namespace tablora::test {

// While it lives it is the workstation's one installed printer and the
// program's current one (a test may list others in `printers`), and every
// print job handed to a printer lands in `jobs` with its spool kept. It
// prints at the dots per inch it is given and may refuse a job. What a real
// print server shows is tried on `test::PrintServer`.
class RecordingPrinter : public PrinterQueue {
public:
    struct Job {
        PrintJob job;
        QByteArray pdf;
        int pages = 0;
        int shownBefore = 0;  // how many prompts had shown when the job arrived
    };

    explicit RecordingPrinter(int dots = 203, const QPageSize& loaded = {});
    ~RecordingPrinter() override;
    RecordingPrinter(const RecordingPrinter&) = delete;
    RecordingPrinter& operator=(const RecordingPrinter&) = delete;

    InstalledPrinters installed() override { return printers; }
    PrinterPaper paper(const QString& printer) override;
    HandOver take(const PrintJob& job) override;

    // The job numbered `n` (from 1) is refused with the reason.
    void refuseJob(int n, const QString& reason);

    static constexpr const char* kName = "Ward Laser";
    InstalledPrinters printers{{QString::fromLatin1(kName)}, QString::fromLatin1(kName), {}};
    QList<Job> jobs;

private:
    int m_dots;
    QPageSize m_loaded;
    int m_offered = 0;
    int m_refused = 0;
    QString m_reason;
};

// The 4 by 2 inch labels a label printer is loaded with.
QPageSize labelPaper();
// A field of what pdfinfo tells of a PDF: "Pages", "Page size".
QString pdfInfo(const QByteArray& pdf, const QString& field);
// The pages of a PDF rasterised in grey at the resolution, as a printer's driver does.
QList<QImage> rasterised(const QByteArray& pdf, int dotsPerInch);
// The codes a barcode decoder (zbar) reads on the image, in the order it finds them.
QStringList scannedCodes(const QImage& image);
// The codes read on every page of the PDF at the resolution.
QStringList scannedCodes(const QByteArray& pdf, int dotsPerInch);

}  // namespace tablora::test
