#include "reports/engine/PrinterQueue.h"
#include "platform/AppError.h"
#include "platform/Refusal.h"
#include "platform/TaskProgress.h"

#include <cups/cups.h>
#include <QCoreApplication>
#include <QFile>
#include <QSizeF>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>

namespace tablora {
namespace {

using Clock = std::chrono::steady_clock;

// libcups asks whether to wait on after each pause this long without a word from the server.
constexpr double kPauseSeconds = 0.05;
// A printout goes to the server in parts this large; each is an answer waited for.
constexpr qint64 kPartBytes = qint64{64} * 1024;
// A job's cancel sent to a silent server is not waited for: it lands when the server wakes.
constexpr int kCancelSentMs = 500;

PrintServerLimits& limits() {
    static PrintServerLimits chosen;
    return chosen;
}

const QString kWaiting = QStringLiteral("Waiting for the print server...");

Refusal printingCancelled() { return Refusal(QStringLiteral("The printing was cancelled. Nothing was printed.")); }

// What a step of the connection's thread and this thread share.
struct Exchange {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::atomic<bool> cancelled{false};
    // Why libcups was told to stop waiting: the Cancel, or the answer's limit.
    std::atomic<bool> interrupted{false};
    std::atomic<bool> silent{false};
    std::atomic<Clock::rep> askedAt{0};
    int answerMs = 0;
};

// libcups asks after each pause of a wait whether to wait on: not past the answer's limit, nor after a Cancel.
int waitOn(http_t*, void* data) {
    auto* exchange = static_cast<Exchange*>(data);
    if (exchange->cancelled) {
        exchange->interrupted = true;
        return 0;
    }
    const Clock::time_point asked{Clock::duration(exchange->askedAt.load())};
    if (Clock::now() - asked < std::chrono::milliseconds(exchange->answerMs)) return 1;
    exchange->silent = true;
    return 0;
}

// A connection of its own to the print server. Each step runs on a thread of
// its own while this thread keeps every window painted and its timers
// running, and shows the wait's progress with a Cancel (user input reaches
// only that window); no step waits past the limits.
class ServerLink {
public:
    enum class Stop { None, Away, Silent, Cancelled };

    ServerLink(TaskProgress& progress, int answerMs = limits().answerMs) : m_progress(progress) {
        m_exchange.answerMs = answerMs;
        // libcups keeps the server's name per thread: this thread's is the one the program set.
        const QByteArray server = cupsServer();
        const int port = ippPort();
        const http_encryption_t encryption = cupsEncryption();
        const int connectMs = limits().connectMs;
        execute(
            [&] {
                m_http = httpConnect2(server.constData(), port, nullptr, AF_UNSPEC, encryption, 1, connectMs, nullptr);
            },
            0);
        if (!m_http) {
            if (m_stop == Stop::None) m_stop = Stop::Away;
            return;
        }
        httpSetTimeout(m_http, kPauseSeconds, waitOn, &m_exchange);
    }
    ~ServerLink() { httpClose(m_http); }
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // Runs the step on the connection, its progress at `at`; false once the link stopped, before or during it.
    bool run(const std::function<void(http_t*)>& step, int at = 0) {
        if (m_stop != Stop::None) return false;
        execute([&] { step(m_http); }, at);
        return m_stop == Stop::None;
    }
    Stop stop() const { return m_stop; }
    // Why nothing more goes over the link; a Cancel is the user's, thrown as a Refusal.
    QString fault() const {
        if (m_stop == Stop::Cancelled) throw printingCancelled();
        if (m_stop == Stop::Away) return printServerAway();
        if (m_stop == Stop::Silent) return printServerSilent();
        return {};
    }

private:
    void execute(const std::function<void()>& step, int at) {
        if (!m_progress.advance(at)) {
            m_stop = Stop::Cancelled;
            return;
        }
        m_exchange.done = false;
        m_exchange.askedAt = Clock::now().time_since_epoch().count();
        std::thread worker([&] {
            step();
            const std::lock_guard<std::mutex> lock(m_exchange.mutex);
            m_exchange.done = true;
            m_exchange.ended.notify_all();
        });
        waitFor(at);
        worker.join();
        // A step that ended before the Cancel reached it stands; the Cancel stops the next one.
        if (m_exchange.interrupted)
            m_stop = Stop::Cancelled;
        else if (m_exchange.silent)
            m_stop = Stop::Silent;
    }

    void waitFor(int at) {
        std::unique_lock<std::mutex> lock(m_exchange.mutex);
        while (!m_exchange.ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return m_exchange.done; })) {
            lock.unlock();
            // A click before the progress window shows waits for it, which alone takes it.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!m_progress.advance(at)) m_exchange.cancelled = true;
            lock.lock();
        }
    }

    TaskProgress& m_progress;
    Exchange m_exchange;
    http_t* m_http = nullptr;
    Stop m_stop = Stop::None;
};

// A printer of the system by its name, "queue" or "queue/instance" as Qt lists it: its queue.
QByteArray queueOf(const QString& printer) { return printer.section(u'/', 0, 0).toLocal8Bit(); }

QString lastError() { return QString::fromLocal8Bit(cupsLastErrorString()); }

bool answered(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// What the server said to a request, read on the thread that asked.
struct Answer {
    ipp_status_t status = IPP_STATUS_OK;
    QString said;
    bool ok() const { return answered(status); }
};
Answer lastAnswer() { return {cupsLastError(), lastError()}; }

// A request of the operation about the queue (none: about the server), as the program's user.
ipp_t* request(ipp_op_t operation, const QByteArray& queue = {}) {
    ipp_t* asked = ippNewRequest(operation);
    if (!queue.isEmpty()) {
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                         queue.constData());
        ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    }
    ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return asked;
}

// A question that changes nothing, asked once more on a new connection when the connection broke
// before the server answered (a kept connection the server closed as the question went out). Never
// after the answer's time limit or a Cancel, which end the wait as a time-out.
ipp_t* ask(http_t* http, const std::function<ipp_t*()>& question, const char* resource = "/") {
    ipp_t* response = cupsDoRequest(http, question(), resource);
    if (response || cupsLastError() != IPP_STATUS_ERROR_INTERNAL || httpError(http) == ETIMEDOUT ||
        httpReconnect2(http, limits().connectMs, nullptr) != 0)
        return response;
    return cupsDoRequest(http, question(), resource);
}

// Whether the server lists any printer itself: libcups' list can come back empty for a reason of its own
// (a browse of the network that failed).
Answer askForPrinters(http_t* http) {
    ippDelete(ask(http, [] {
        static const char* const name[] = {"printer-name"};
        ipp_t* asked = request(IPP_OP_CUPS_GET_PRINTERS);
        ippAddInteger(asked, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", 1);
        ippAddStrings(asked, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, name);
        return asked;
    }));
    return lastAnswer();
}

// The server's own default printer, or why it did not say.
struct ServerDefault {
    QString name;
    QString fault;
};
ServerDefault askDefault(http_t* http) {
    ipp_t* response = ask(http, [] { return request(IPP_OP_CUPS_GET_DEFAULT); });
    ServerDefault found;
    const ipp_status_t status = cupsLastError();
    if (answered(status)) {
        if (ipp_attribute_t* name = ippFindAttribute(response, "printer-name", IPP_TAG_NAME))
            found.name = QString::fromLocal8Bit(ippGetString(name, 0, nullptr));
    } else if (status != IPP_STATUS_ERROR_NOT_FOUND) {
        found.fault = QStringLiteral("The print server did not say which printer is its default: ") + lastError();
    }
    ippDelete(response);
    return found;
}

// The printers libcups lists, freed with it.
struct Destinations {
    Destinations() = default;
    ~Destinations() { cupsFreeDests(count, list); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;
    cups_dest_t* list = nullptr;
    int count = 0;
};

PrinterPaper askPaper(http_t* http, const QByteArray& queue) {
    ipp_t* response = ask(http, [&queue] {
        static const char* const asked[] = {"printer-resolution-default", "media-default"};
        ipp_t* attributes = request(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
        ippAddStrings(attributes, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(asked)),
                      nullptr, asked);
        return attributes;
    });
    PrinterPaper paper;
    if (ipp_attribute_t* resolution = ippFindAttribute(response, "printer-resolution-default", IPP_TAG_RESOLUTION)) {
        int down = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int across = ippGetResolution(resolution, 0, &down, &units);
        paper.dotsPerInch = units == IPP_RES_PER_CM ? int(std::lround(across * 2.54)) : across;
    }
    if (ipp_attribute_t* media = ippFindAttribute(response, "media-default", IPP_TAG_ZERO)) {
        const char* name = ippGetString(media, 0, nullptr);
        if (const pwg_media_t* size = name ? pwgMediaForPWG(name) : nullptr)
            paper.loaded = QPageSize(QSizeF(size->width / 100.0, size->length / 100.0), QPageSize::Millimeter,
                                     QString::fromLatin1(name));
    }
    ippDelete(response);
    return paper;
}

// The paper as the print server names it: a standard paper by its short name, any other by its size.
QByteArray mediaOf(const QPageSize& page) {
    if (page.id() != QPageSize::Custom) return page.key().toLatin1();
    const QSizeF size = page.size(QPageSize::Millimeter);
    const pwg_media_t* media = pwgMediaForSize(int(std::lround(size.width() * 100)),
                                               int(std::lround(size.height() * 100)));
    return media ? QByteArray(media->pwg) : page.key().toLatin1();
}

// The job's options in the words the print server reads: a landscape page is IPP's orientation-requested 4 (a
// CUPS "landscape" option given no value is sent as false). The job is held until it is whole.
class JobOptions {
public:
    explicit JobOptions(const PrintJob& job) {
        if (job.pageSize.isValid()) add("media", mediaOf(job.pageSize));
        if (job.landscape) add("orientation-requested", "4");
        if (job.copies > 1) {
            add("copies", QByteArray::number(job.copies));
            add("Collate", "True");
        }
        add("job-hold-until", "indefinite");
    }
    ~JobOptions() { cupsFreeOptions(m_count, m_options); }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;
    int count() const { return m_count; }
    cups_option_t* options() const { return m_options; }

private:
    void add(const char* name, const QByteArray& value) {
        m_count = cupsAddOption(name, value.constData(), m_count, &m_options);
    }
    int m_count = 0;
    cups_option_t* m_options = nullptr;
};

// A job held on the print server until its printout is whole: let go, it prints; cancelled, nothing of it does.
class HeldJob {
public:
    HeldJob(const PrintJob& job, ServerLink& link) : m_job(job), m_link(link), m_queue(queueOf(job.printer)) {}

    HandOver handOver(QFile& printout, int parts) {
        const JobOptions options(m_job);
        const QByteArray title = m_job.title.toLocal8Bit();
        Answer made;
        // Unanswered, a job made later holds no printout and never prints.
        if (!m_link.run([&](http_t* http) { made = create(http, title, options); }, 1)) return {m_link.fault(), false};
        if (m_id == 0) return refused(made);
        const Answer sent = send(printout, parts);
        if (m_link.stop() != ServerLink::Stop::None) return withdrawn();
        if (!sent.ok()) {
            withdraw();
            return refused(sent);
        }
        Answer letGo;
        if (!m_link.run([&](http_t* http) { letGo = release(http); }, parts + 3)) {
            if (m_link.stop() == ServerLink::Stop::Silent)
                return {QStringLiteral("The print server stopped answering once it held the whole printout, and may "
                                       "still print it when it answers again"),
                        true};
            return withdrawn();
        }
        if (!letGo.ok()) {
            withdraw();
            return refused(letGo);
        }
        return {};
    }

private:
    // The printout in parts, then its end: what the server said of it.
    Answer send(QFile& printout, int parts) {
        const QByteArray name = m_job.title.toLocal8Bit();
        http_status_t sending = HTTP_STATUS_ERROR;
        Answer ended;
        bool whole = m_link.run(
            [&](http_t* http) {
                sending = cupsStartDocument(http, m_queue.constData(), m_id, name.constData(), CUPS_FORMAT_AUTO, 1);
            },
            2);
        for (int part = 0; whole && part < parts && sending == HTTP_STATUS_CONTINUE; ++part) {
            const QByteArray bytes = printout.read(kPartBytes);
            whole = m_link.run(
                [&](http_t* http) { sending = cupsWriteRequestData(http, bytes.constData(), size_t(bytes.size())); },
                part + 2);
        }
        if (!whole) return ended;
        m_link.run(
            [&](http_t* http) {
                cupsFinishDocument(http, m_queue.constData());
                ended = lastAnswer();
            },
            parts + 2);
        // A part the server broke off is no printout, whatever it answered at the end.
        if (sending != HTTP_STATUS_CONTINUE && ended.ok()) ended = {IPP_STATUS_ERROR_INTERNAL, ended.said};
        return ended;
    }

    // The job made on the connection itself (libcups' own asks the default connection for the queue first).
    Answer create(http_t* http, const QByteArray& title, const JobOptions& options) {
        ipp_t* asked = request(IPP_OP_CREATE_JOB, m_queue);
        ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
        cupsEncodeOptions2(asked, options.count(), options.options(), IPP_TAG_OPERATION);
        cupsEncodeOptions2(asked, options.count(), options.options(), IPP_TAG_JOB);
        ipp_t* response = cupsDoRequest(http, asked, ("/printers/" + m_queue).constData());
        Answer made = lastAnswer();
        if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER)) m_id = ippGetInteger(id, 0);
        ippDelete(response);
        return made;
    }

    Answer release(http_t* http) const {
        ipp_t* letGo = request(IPP_OP_RELEASE_JOB, m_queue);
        ippAddInteger(letGo, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", m_id);
        ippDelete(cupsDoRequest(http, letGo, "/jobs/"));
        return lastAnswer();
    }

    // The job held is cancelled by its id; a silent server finds the cancel when it wakes.
    void withdraw() const {
        const bool silent = m_link.stop() == ServerLink::Stop::Silent;
        TaskProgress progress(kWaiting, 0);
        ServerLink cancel(progress, silent ? kCancelSentMs : limits().answerMs);
        cancel.run([&](http_t* http) {
            if (silent)
                sendCancel(http);
            else
                cupsCancelJob2(http, m_queue.constData(), m_id, 0);
        });
    }
    // The cancel written whole, its answer not waited for. It asks for no "100 Continue": a server that
    // wakes to find the connection closed could not send one, and would drop the request.
    void sendCancel(http_t* http) const {
        ipp_t* cancel = request(IPP_OP_CANCEL_JOB, m_queue);
        ippAddInteger(cancel, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", m_id);
        httpClearFields(http);
        httpSetLength(http, ippLength(cancel));
        httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
        if (httpPost(http, "/jobs/") == 0) {
            ipp_state_t state = IPP_STATE_IDLE;
            while (state != IPP_STATE_DATA && state != IPP_STATE_ERROR) state = ippWrite(http, cancel);
            httpFlushWrite(http);
        }
        ippDelete(cancel);
    }
    HandOver withdrawn() const {
        withdraw();
        return {m_link.fault(), false};
    }

    // The server's refusal is the printer's reason; a server gone meanwhile is out of reach.
    HandOver refused(const Answer& answer) const {
        if (answer.status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return {printServerAway(), false};
        throw AppError(kPrintFault, QStringLiteral("Report"),
                       QStringLiteral("The printer %1 did not take the printout: %2").arg(m_job.printer, answer.said));
    }

    const PrintJob& m_job;
    ServerLink& m_link;
    QByteArray m_queue;
    int m_id = 0;
};

class SystemPrinters : public PrinterQueue {
public:
    InstalledPrinters installed() override {
        TaskProgress progress(kWaiting, 0);
        ServerLink link(progress);
        Destinations dests;
        Answer listed;
        if (!link.run([&](http_t* http) {
                dests.count = cupsGetDests2(http, &dests.list);
                listed = lastAnswer();
            }))
            return {{}, {}, link.fault()};
        if (dests.count == 0) return emptyList(link, listed);
        InstalledPrinters found;
        for (int i = 0; i < dests.count; ++i) {
            QString name = QString::fromLocal8Bit(dests.list[i].name);
            if (dests.list[i].instance) name += u'/' + QString::fromLocal8Bit(dests.list[i].instance);
            found.names << name;
            if (dests.list[i].is_default) found.defaultName = name;
        }
        if (!found.defaultName.isEmpty()) return found;
        // A default that could not be read is the server's failure, never "no default".
        ServerDefault serverDefault;
        if (!link.run([&](http_t* http) { serverDefault = askDefault(http); })) return {{}, {}, link.fault()};
        if (!serverDefault.fault.isEmpty()) return {{}, {}, serverDefault.fault};
        if (found.names.contains(serverDefault.name)) found.defaultName = serverDefault.name;
        return found;
    }

    // A server that lists no printer has none installed; one whose list was lost says why.
    static InstalledPrinters emptyList(ServerLink& link, const Answer& listed) {
        Answer server;
        if (!link.run([&](http_t* http) { server = askForPrinters(http); })) return {{}, {}, link.fault()};
        if (server.status == IPP_STATUS_ERROR_NOT_FOUND) return {};
        if (server.status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return {{}, {}, printServerAway()};
        return {{},
                {},
                QStringLiteral("The print server did not list its printers: ") + (server.ok() ? listed : server).said};
    }

    PrinterPaper paper(const QString& printer) override {
        TaskProgress progress(kWaiting, 0);
        ServerLink link(progress);
        PrinterPaper found;
        const QByteArray queue = queueOf(printer);
        if (!link.run([&](http_t* http) { found = askPaper(http, queue); })) return {0, {}, link.fault()};
        return found;
    }

    HandOver take(const PrintJob& job) override {
        QFile printout(job.file);
        if (!printout.open(QIODevice::ReadOnly))
            throw AppError(kPrintFault, QStringLiteral("Report"),
                           QStringLiteral("The printout for the printer %1 could not be read: %2")
                               .arg(job.printer, printout.errorString()));
        const int parts = int(std::max<qint64>(1, (printout.size() + kPartBytes - 1) / kPartBytes));
        // Steps: connected, the job made, each part, the printout's end, the job let go.
        TaskProgress progress(QStringLiteral("Sending the printout to the printer..."), parts + 3);
        ServerLink link(progress);
        if (link.stop() != ServerLink::Stop::None) return {link.fault(), false};
        return HeldJob(job, link).handOver(printout, parts);
    }
};

PrinterQueue*& chosenQueue() {
    static PrinterQueue* queue = nullptr;
    return queue;
}

}  // namespace

QString printServerAway() { return QStringLiteral("The print server cannot be reached"); }

QString printServerSilent() { return QStringLiteral("The print server does not answer"); }

PrintServerLimits printServerLimits() { return limits(); }

void setPrintServerLimits(const PrintServerLimits& chosen) { limits() = chosen; }

PrinterQueue& printerQueue() {
    static SystemPrinters system;
    PrinterQueue* chosen = chosenQueue();
    return chosen ? *chosen : system;
}

void setPrinterQueue(PrinterQueue* queue) { chosenQueue() = queue; }

}  // namespace tablora
