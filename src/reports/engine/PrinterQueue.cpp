#include "reports/engine/PrinterQueue.h"
#include "platform/AppError.h"

#include <cups/cups.h>
#include <QPrinterInfo>
#include <cmath>

namespace tablora {
namespace {

// A printer of the system by its name, "queue" or "queue/instance" as Qt lists it.
class Destination {
public:
    explicit Destination(const QString& printer) {
        const qsizetype slash = printer.indexOf(u'/');
        m_queue = printer.left(slash).toLocal8Bit();
        const QByteArray instance = slash < 0 ? QByteArray() : printer.mid(slash + 1).toLocal8Bit();
        m_dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, m_queue.constData(),
                                  instance.isEmpty() ? nullptr : instance.constData());
    }
    ~Destination() {
        if (m_dest) cupsFreeDests(1, m_dest);
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    const QByteArray& queue() const { return m_queue; }
    cups_dest_t* get() const { return m_dest; }

private:
    QByteArray m_queue;
    cups_dest_t* m_dest = nullptr;
};

// Why the print server gave nothing: empty when it answered, with none to give.
QString serverFault() {
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return printServerAway();
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND) return {};
    return QStringLiteral("The print server did not list its printers: ") +
           QString::fromLocal8Bit(cupsLastErrorString());
}

// A server gone since its last answer is told by libcups as its own error (the
// connection it kept fails to reopen): it is asked once more, anew.
bool serverAnswers() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (http) httpClose(http);
    return http != nullptr;
}

class SystemPrinters : public PrinterQueue {
public:
    InstalledPrinters installed() override {
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        InstalledPrinters found;
        if (count == 0) found.fault = serverFault();
        for (int i = 0; i < count; ++i) {
            QString name = QString::fromLocal8Bit(dests[i].name);
            if (dests[i].instance) name += u'/' + QString::fromLocal8Bit(dests[i].instance);
            found.names << name;
            if (dests[i].is_default) found.defaultName = name;
        }
        cupsFreeDests(count, dests);
        return found;
    }

    int dotsPerInch(const QString& printer) override {
        const Destination dest(printer);
        if (!dest.get()) return 0;
        cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get());
        if (!info) return 0;
        int dots = 0;
        if (ipp_attribute_t* resolution = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info,
                                                              "printer-resolution")) {
            int down = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            const int across = ippGetResolution(resolution, 0, &down, &units);
            dots = units == IPP_RES_PER_CM ? int(std::lround(across * 2.54)) : across;
        }
        cupsFreeDestInfo(info);
        return dots;
    }

    QPageSize loadedPage(const QString& printer) override {
        return QPrinterInfo::printerInfo(printer).defaultPageSize();
    }

    // The job's paper, orientation and copies, in the words the print server reads: a landscape page is
    // IPP's orientation-requested 4 (a CUPS "landscape" option given no value is sent as false).
    bool take(const PrintJob& job) override {
        const Destination dest(job.printer);
        cups_option_t* options = nullptr;
        int count = 0;
        const QByteArray media = job.pageSize.key().toLatin1();
        if (job.pageSize.isValid()) count = cupsAddOption("media", media.constData(), count, &options);
        if (job.landscape) count = cupsAddOption("orientation-requested", "4", count, &options);
        const QByteArray copies = QByteArray::number(job.copies);
        if (job.copies > 1) {
            count = cupsAddOption("copies", copies.constData(), count, &options);
            count = cupsAddOption("Collate", "True", count, &options);
        }
        const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest.queue().constData(), job.file.toLocal8Bit().constData(),
                                      job.title.toLocal8Bit().constData(), count, options);
        cupsFreeOptions(count, options);
        if (id != 0) return true;
        const QString refused = QString::fromLocal8Bit(cupsLastErrorString());
        if (!serverAnswers()) return false;
        throw AppError(kPrintFault, QStringLiteral("Report"),
                       QStringLiteral("The printer %1 did not take the printout: %2").arg(job.printer, refused));
    }
};

PrinterQueue*& chosenQueue() {
    static PrinterQueue* queue = nullptr;
    return queue;
}

}  // namespace

QString printServerAway() { return QStringLiteral("The print server cannot be reached"); }

PrinterQueue& printerQueue() {
    static SystemPrinters system;
    PrinterQueue* chosen = chosenQueue();
    return chosen ? *chosen : system;
}

void setPrinterQueue(PrinterQueue* queue) { chosenQueue() = queue; }

}  // namespace tablora
