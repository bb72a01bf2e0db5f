#pragma once
#include <QPageSize>
#include <QString>

namespace tablora {

// The code of a print's failure (application base + 4).
constexpr qint64 kPrintFault = -2147221500;

// A print as it reaches a printer: one PDF holding every page, handed over
// only once the last page was painted into it.
struct PrintJob {
    QString printer;
    QString title;
    QString file;  // lives while the printer takes it
    QPageSize pageSize;
    bool landscape = false;
    int copies = 1;
};

// The printers' side of printing: what a printer prints at and takes. The
// system's print queues (CUPS) unless a test puts one of its own in place.
class PrinterQueue {
public:
    virtual ~PrinterQueue() = default;
    // The dots per inch the printer prints at; 0 when it does not say.
    virtual int dotsPerInch(const QString& printer) = 0;
    // The page the printer is loaded with (a label printer's label); invalid when it does not say.
    virtual QPageSize loadedPage(const QString& printer) = 0;
    // Hands the job over whole; an AppError with the printer's reason when it does not take it.
    virtual void take(const PrintJob& job) = 0;
};

PrinterQueue& printerQueue();
// Tests: a queue of their own; nullptr restores the system's.
void setPrinterQueue(PrinterQueue* queue);

}  // namespace tablora
