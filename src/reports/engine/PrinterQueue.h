#pragma once
#include <QPageSize>
#include <QString>
#include <QStringList>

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

// Why a print reached no printer when the print server does not answer.
QString printServerAway();

// The printers the print server offers, by the names Qt lists them under
// ("queue" or "queue/instance"), and its default (empty when none is). A
// server that did not answer says why (`fault`) and lists nothing: its
// printers are not known to be none.
struct InstalledPrinters {
    QStringList names;
    QString defaultName;
    QString fault;
};

// The printer a print goes to (`name`), or why none takes it (`missing`:
// the print server cannot be reached, the chosen printer is gone, none is
// chosen and none is the default). Both are empty when no printer is
// installed at all.
struct PrinterInUse {
    QString name;
    QString missing;
};

// The printers' side of printing: which printers there are, what a printer
// prints at and takes. The system's print queues (CUPS) unless a test puts
// one of its own in place.
class PrinterQueue {
public:
    virtual ~PrinterQueue() = default;
    virtual InstalledPrinters installed() = 0;
    // The dots per inch the printer prints at; 0 when it does not say.
    virtual int dotsPerInch(const QString& printer) = 0;
    // The page the printer is loaded with (a label printer's label); invalid when it does not say.
    virtual QPageSize loadedPage(const QString& printer) = 0;
    // Hands the job over whole; false when the print server cannot be reached
    // (nothing was handed over), an AppError with the printer's reason when it
    // does not take the job.
    virtual bool take(const PrintJob& job) = 0;
};

PrinterQueue& printerQueue();
// Tests: a queue of their own; nullptr restores the system's.
void setPrinterQueue(PrinterQueue* queue);

}  // namespace tablora
