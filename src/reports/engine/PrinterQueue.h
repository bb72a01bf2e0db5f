#pragma once
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <memory>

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

// Why a print reached no printer when the print server takes no connection.
QString printServerAway();
// Why a print reached no printer when the print server took the connection and went silent.
QString printServerSilent();

// How long the program waits on the print server: to be connected, and for
// each of its answers (a list, a job made, a part of a printout taken). Every
// call to the server keeps to them; tests shorten them.
struct PrintServerLimits {
    int connectMs = 5000;
    int answerMs = 10000;
};
PrintServerLimits printServerLimits();
void setPrintServerLimits(const PrintServerLimits& limits);

// The printers the print server offers, by the names Qt lists them under
// ("queue" or "queue/instance"), and its default (empty when none is). A
// server that did not answer, or did not say which printer is its default,
// says why (`fault`) and lists nothing: its printers are not known to be none.
struct InstalledPrinters {
    QStringList names;
    QString defaultName;
    QString fault;
};

// The printer a print goes to (`name`), or why none takes it (`missing`:
// the print server cannot be reached or does not answer, the chosen printer is gone, none is
// chosen and none is the default). Both are empty when no printer is
// installed at all.
struct PrinterInUse {
    QString name;
    QString missing;
};

// What a printer prints at and on, as the print server says: nothing known,
// and why (`fault`), when the server could not be asked.
struct PrinterPaper {
    int dotsPerInch = 0;  // 0 when it does not say
    QPageSize loaded;     // the paper it is loaded with (a label printer's label); invalid when it does not say
    QString fault;
};

// What became of a job offered to a printer: taken (nothing to say), or why
// not (the printer's refusal only where the server said so). A job let go
// whose answer was lost is asked after; one the server could not say of, or
// that its printer stopped part way, may still print (`mayPrint`); one given
// up on before it was let go never does: it is cancelled once the server
// proves it this print's (LeftPrintJobs.h).
struct HandOver {
    QString notPrinted;
    bool mayPrint = false;
};

// The printers' side of printing: which printers there are, what a printer
// prints at and takes. The system's print queues (CUPS) unless a test puts
// one of its own in place. Every call that waits on the print server keeps
// the windows alive and shows its progress with a Cancel that throws a
// Refusal.
class PrinterQueue {
public:
    virtual ~PrinterQueue() = default;
    virtual InstalledPrinters installed() = 0;
    virtual PrinterPaper paper(const QString& printer) = 0;
    // Hands the job over whole, or says why it was not printed.
    virtual HandOver take(const PrintJob& job) = 0;
};

PrinterQueue& printerQueue();
// Tests: a queue of their own; nullptr restores the system's.
void setPrinterQueue(PrinterQueue* queue);
// The system's print queues as another running copy of the program meets them, its prints marked as its own
// (a second workstation under the same user name, in one test).
std::unique_ptr<PrinterQueue> anotherCopysPrinterQueue();

}  // namespace tablora
