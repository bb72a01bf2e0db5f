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

class SystemPrinters : public PrinterQueue {
public:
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

    // The options a Qt print would have given the job: its paper, orientation and copies.
    void take(const PrintJob& job) override {
        const Destination dest(job.printer);
        cups_option_t* options = nullptr;
        int count = 0;
        const QByteArray media = job.pageSize.key().toLatin1();
        if (job.pageSize.isValid()) count = cupsAddOption("media", media.constData(), count, &options);
        if (job.landscape) count = cupsAddOption("landscape", "", count, &options);
        const QByteArray copies = QByteArray::number(job.copies);
        if (job.copies > 1) {
            count = cupsAddOption("copies", copies.constData(), count, &options);
            count = cupsAddOption("Collate", "True", count, &options);
        }
        const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest.queue().constData(), job.file.toLocal8Bit().constData(),
                                      job.title.toLocal8Bit().constData(), count, options);
        cupsFreeOptions(count, options);
        if (id == 0)
            throw AppError(kPrintFault, QStringLiteral("Report"),
                           QStringLiteral("The printer %1 did not take the printout: %2")
                               .arg(job.printer, QString::fromLocal8Bit(cupsLastErrorString())));
    }
};

PrinterQueue*& chosenQueue() {
    static PrinterQueue* queue = nullptr;
    return queue;
}

}  // namespace

PrinterQueue& printerQueue() {
    static SystemPrinters system;
    PrinterQueue* chosen = chosenQueue();
    return chosen ? *chosen : system;
}

void setPrinterQueue(PrinterQueue* queue) { chosenQueue() = queue; }

}  // namespace tablora
