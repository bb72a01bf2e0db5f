#include "reports/engine/PrinterQueue.h"
#include "platform/AppError.h"
#include "platform/Refusal.h"
#include "platform/TaskProgress.h"

#include <cups/cups.h>
#include <sys/socket.h>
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

// A printout goes to the server in parts this large; each is an answer waited for.
constexpr qint64 kPartBytes = qint64{64} * 1024;

PrintServerLimits& limits() {
    static PrintServerLimits chosen;
    return chosen;
}

const QString kWaiting = QStringLiteral("Waiting for the print server...");

Refusal printingCancelled() { return Refusal(QStringLiteral("The printing was cancelled. Nothing was printed.")); }

QString printServerBroke() { return QStringLiteral("The print server broke off the connection"); }

// What a step of the connection's thread and this thread share.
struct Exchange {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::atomic<bool> cancelled{false};
    // libcups waited the whole answer's limit without a word from the server.
    std::atomic<bool> silent{false};
};

// libcups asks once it waited a whole answer's limit for a word from the server: it waits no longer.
int giveUp(http_t*, void* data) {
    auto* exchange = static_cast<Exchange*>(data);
    if (!exchange->cancelled) exchange->silent = true;
    return 0;
}

// A connection of its own to the print server. Each step runs on a thread of
// its own while this thread keeps every window painted and its timers
// running, and shows the wait's progress with a Cancel (user input reaches
// only that window). libcups' own wait is the limit, on each answer, so an
// answer is read whole however its parts are spaced; a Cancel closes the
// connection under the step.
class ServerLink {
public:
    enum class Stop { None, Away, Silent, Broken, Cancelled };

    explicit ServerLink(TaskProgress& progress) : m_progress(progress) {
        // libcups keeps the server's name per thread: this thread's is the one the program set.
        const QByteArray server = cupsServer();
        const int port = ippPort();
        const http_encryption_t encryption = cupsEncryption();
        const int connectMs = limits().connectMs;
        execute(
            [&] {
                m_http = httpConnect2(server.constData(), port, nullptr, AF_UNSPEC, encryption, 1, connectMs,
                                      &m_cancelConnect);
            },
            0);
        if (!m_http) {
            m_stop = m_exchange.cancelled ? Stop::Cancelled : Stop::Away;
            return;
        }
        m_connected = true;
        httpSetTimeout(m_http, limits().answerMs / 1000.0, giveUp, &m_exchange);
        if (m_exchange.cancelled) m_stop = Stop::Cancelled;
    }
    ~ServerLink() { httpClose(m_http); }
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // Runs the step on the connection, its progress at `at`; the step says whether the server's answer was
    // heard. False once the link stopped, before or during it: an answer not heard stops it, and so does a
    // Cancel (a step heard before the Cancel reached it stands).
    bool run(const std::function<bool(http_t*)>& step, int at = 0) {
        if (m_stop != Stop::None) return false;
        bool heard = false;
        execute([&] { heard = step(m_http); }, at);
        if (m_exchange.cancelled)
            m_stop = Stop::Cancelled;
        else if (!heard)
            m_stop = m_exchange.silent || httpError(m_http) == ETIMEDOUT ? Stop::Silent : Stop::Broken;
        return m_stop == Stop::None;
    }
    Stop stop() const { return m_stop; }
    bool cancelled() const { return m_exchange.cancelled; }
    // Why nothing more goes over the link; a Cancel is the user's, thrown as a Refusal.
    QString fault() const {
        switch (m_stop) {
        case Stop::Cancelled: throw printingCancelled();
        case Stop::Away: return printServerAway();
        case Stop::Silent: return printServerSilent();
        case Stop::Broken: return printServerBroke();
        case Stop::None: break;
        }
        return {};
    }

private:
    void execute(const std::function<void()>& step, int at) {
        if (!m_progress.advance(at)) {
            cancel();
            return;
        }
        m_exchange.done = false;
        std::thread worker([&] {
            step();
            const std::lock_guard<std::mutex> lock(m_exchange.mutex);
            m_exchange.done = true;
            m_exchange.ended.notify_all();
        });
        waitFor(at);
        worker.join();
    }

    void waitFor(int at) {
        std::unique_lock<std::mutex> lock(m_exchange.mutex);
        while (!m_exchange.ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return m_exchange.done; })) {
            lock.unlock();
            // A click before the progress window shows waits for it, which alone takes it.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!m_exchange.cancelled && !m_progress.advance(at)) cancel();
            lock.lock();
        }
    }

    // The step under way stops at once: its connection closed under it.
    void cancel() {
        m_exchange.cancelled = true;
        m_cancelConnect = 1;
        if (m_connected) ::shutdown(httpGetFd(m_http), SHUT_RDWR);
    }

    TaskProgress& m_progress;
    Exchange m_exchange;
    http_t* m_http = nullptr;
    // libcups reads it while it connects.
    int m_cancelConnect = 0;
    bool m_connected = false;
    Stop m_stop = Stop::None;
};

// A printer of the system by its name, "queue" or "queue/instance" as Qt lists it: its queue.
QByteArray queueOf(const QString& printer) { return printer.section(u'/', 0, 0).toLocal8Bit(); }

bool answered(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// What the server said to a request, read on the thread that asked. An answer not heard (the connection
// broke, the server went silent) is libcups' own status, never the server's word.
struct Answer {
    ipp_status_t status = IPP_STATUS_OK;
    QString said;
    bool heard = false;
    bool ok() const { return heard && answered(status); }
};
Answer lastAnswer(const ipp_t* response) {
    const ipp_status_t status = cupsLastError();
    // An HTTP refusal (not found, forbidden) has no IPP body, but the server said it; any other status without
    // an answer is libcups' own, or left from an earlier request.
    const bool refused = status >= IPP_STATUS_ERROR_BAD_REQUEST && status < IPP_STATUS_ERROR_INTERNAL;
    return {status, QString::fromLocal8Bit(cupsLastErrorString()), response != nullptr || refused};
}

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
// after the answer's time limit or a Cancel.
ipp_t* ask(http_t* http, const ServerLink& link, const std::function<ipp_t*()>& question, const char* resource = "/") {
    ipp_t* response = cupsDoRequest(http, question(), resource);
    if (response || cupsLastError() != IPP_STATUS_ERROR_INTERNAL || httpError(http) == ETIMEDOUT || link.cancelled() ||
        httpReconnect2(http, limits().connectMs, nullptr) != 0)
        return response;
    return cupsDoRequest(http, question(), resource);
}

// Whether the server lists any printer itself: libcups' list can come back empty for a reason of its own
// (a browse of the network that failed).
Answer askForPrinters(http_t* http, const ServerLink& link) {
    ipp_t* response = ask(http, link, [] {
        static const char* const name[] = {"printer-name"};
        ipp_t* asked = request(IPP_OP_CUPS_GET_PRINTERS);
        ippAddInteger(asked, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", 1);
        ippAddStrings(asked, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, name);
        return asked;
    });
    const Answer answer = lastAnswer(response);
    ippDelete(response);
    return answer;
}

// The server's own default printer, or why it did not say.
struct ServerDefault {
    QString name;
    QString fault;
    bool heard = false;
};
ServerDefault askDefault(http_t* http, const ServerLink& link) {
    ipp_t* response = ask(http, link, [] { return request(IPP_OP_CUPS_GET_DEFAULT); });
    ServerDefault found;
    const Answer answer = lastAnswer(response);
    found.heard = answer.heard;
    if (answer.ok()) {
        if (ipp_attribute_t* name = ippFindAttribute(response, "printer-name", IPP_TAG_NAME))
            found.name = QString::fromLocal8Bit(ippGetString(name, 0, nullptr));
    } else if (answer.status != IPP_STATUS_ERROR_NOT_FOUND) {
        found.fault = QStringLiteral("The print server did not say which printer is its default: ") + answer.said;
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

PrinterPaper askPaper(http_t* http, const ServerLink& link, const QByteArray& queue, bool& heard) {
    ipp_t* response = ask(http, link, [&queue] {
        static const char* const asked[] = {"printer-resolution-default", "media-default"};
        ipp_t* attributes = request(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
        ippAddStrings(attributes, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(asked)),
                      nullptr, asked);
        return attributes;
    });
    heard = lastAnswer(response).heard;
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

// A job the program gave up on while the server did not answer: cancelled once the server answers, if it is
// still held (never let go, it never prints). One whose making was not answered has no id yet: it is found
// by its title among the user's held jobs that hold no printout.
struct LeftJob {
    QByteArray server;  // as cupsServer() names it: another server's ids are not this one's
    QByteArray queue;
    int id = 0;
    QByteArray title;
};
QList<LeftJob>& leftJobs() {
    static QList<LeftJob> left;
    return left;
}

// What the server says of a job: its state, 0 when it was not heard or knows no such job.
struct JobState {
    int state = 0;
    bool heard = false;
};
JobState askJobState(http_t* http, const ServerLink& link, const QByteArray& queue, int id) {
    ipp_t* response = ask(http, link, [&] {
        static const char* const asked[] = {"job-state"};
        ipp_t* question = request(IPP_OP_GET_JOB_ATTRIBUTES, queue);
        ippAddInteger(question, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
        ippAddStrings(question, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, asked);
        return question;
    });
    JobState found;
    found.heard = lastAnswer(response).heard;
    if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        found.state = ippGetInteger(state, 0);
    ippDelete(response);
    return found;
}

// The ids of the user's jobs held on the queue under the title that hold no printout.
QList<int> heldUnderTitle(http_t* http, const ServerLink& link, const LeftJob& left, bool& heard) {
    ipp_t* response = ask(http, link, [&] {
        static const char* const asked[] = {"job-id", "job-name", "job-state", "number-of-documents"};
        ipp_t* question = request(IPP_OP_GET_JOBS, left.queue);
        ippAddBoolean(question, IPP_TAG_OPERATION, "my-jobs", 1);
        ippAddStrings(question, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(asked)),
                      nullptr, asked);
        return question;
    });
    heard = lastAnswer(response).heard;
    QList<int> ids;
    int id = 0, documents = 0, state = 0;
    QByteArray name;
    const auto keep = [&] {
        if (id > 0 && state == IPP_JSTATE_HELD && documents == 0 && name == left.title) ids << id;
        id = documents = state = 0;
        name.clear();
    };
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        const char* attribute = ippGetName(a);
        if (!attribute) {
            keep();
            continue;
        }
        const QByteArray key(attribute);
        if (key == "job-id") id = ippGetInteger(a, 0);
        if (key == "job-state") state = ippGetInteger(a, 0);
        if (key == "number-of-documents") documents = ippGetInteger(a, 0);
        if (key == "job-name") name = ippGetString(a, 0, nullptr);
    }
    keep();
    ippDelete(response);
    return ids;
}

bool cancelJob(http_t* http, const QByteArray& queue, int id) {
    ipp_t* cancel = request(IPP_OP_CANCEL_JOB, queue);
    ippAddInteger(cancel, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ipp_t* response = cupsDoRequest(http, cancel, "/jobs/");
    const bool heard = lastAnswer(response).heard;
    ippDelete(response);
    return heard;
}

// The jobs left on the server cancelled where still held, over a link that answers; those it could not
// settle stay for the next.
void settleLeftJobs(ServerLink& link) {
    QList<LeftJob>& all = leftJobs();
    const QByteArray server = cupsServer();
    QList<LeftJob> left;
    for (auto it = all.begin(); it != all.end();) {
        if (it->server == server) {
            left << *it;
            it = all.erase(it);
        } else {
            ++it;
        }
    }
    while (!left.isEmpty() && link.stop() == ServerLink::Stop::None) {
        const LeftJob job = left.first();
        link.run([&](http_t* http) {
            bool heard = false;
            if (job.id == 0) {
                const QList<int> held = heldUnderTitle(http, link, job, heard);
                for (const int id : held) heard = heard && cancelJob(http, job.queue, id);
                return heard;
            }
            const JobState state = askJobState(http, link, job.queue, job.id);
            if (state.heard && state.state == IPP_JSTATE_HELD) return cancelJob(http, job.queue, job.id);
            return state.heard;
        });
        if (link.stop() == ServerLink::Stop::None) left.removeFirst();
    }
    all << left;
}

// A job held on the print server until its printout is whole: let go, it prints; cancelled, nothing of it does.
class HeldJob {
public:
    HeldJob(const PrintJob& job, ServerLink& link)
        : m_job(job), m_link(link), m_queue(queueOf(job.printer)), m_title(job.title.toLocal8Bit()) {}

    HandOver handOver(QFile& printout, int parts) {
        const JobOptions options(m_job);
        Answer made;
        m_link.run(
            [&](http_t* http) {
                made = create(http, options);
                return made.heard;
            },
            1);
        // A job made whose making was not heard is held on the server without its id.
        if (!made.heard) return withdrawn();
        if (m_id == 0) return refused(made);
        const Answer sent = send(printout, parts);
        if (!sent.heard || m_link.stop() != ServerLink::Stop::None) return withdrawn();
        if (!sent.ok()) {
            withdraw();
            return refused(sent);
        }
        Answer letGo;
        m_link.run(
            [&](http_t* http) {
                letGo = release(http);
                return letGo.heard;
            },
            parts + 3);
        // Let go but not heard: the server may be printing it.
        if (!letGo.heard) return unconfirmed();
        if (!letGo.ok()) {
            withdraw();
            return refused(letGo);
        }
        return {};
    }

private:
    // The printout in parts, then its end: what the server said of it.
    Answer send(QFile& printout, int parts) {
        http_status_t sending = HTTP_STATUS_ERROR;
        Answer ended;
        bool whole = m_link.run(
            [&](http_t* http) {
                sending = cupsStartDocument(http, m_queue.constData(), m_id, m_title.constData(), CUPS_FORMAT_AUTO, 1);
                return sending != HTTP_STATUS_ERROR;
            },
            2);
        for (int part = 0; whole && part < parts && sending == HTTP_STATUS_CONTINUE; ++part) {
            const QByteArray bytes = printout.read(kPartBytes);
            whole = m_link.run(
                [&](http_t* http) {
                    sending = cupsWriteRequestData(http, bytes.constData(), size_t(bytes.size()));
                    return sending != HTTP_STATUS_ERROR;
                },
                part + 2);
        }
        if (!whole) return ended;
        m_link.run(
            [&](http_t* http) {
                ipp_t* response = cupsGetResponse(http, ("/printers/" + m_queue).constData());
                ended = lastAnswer(response);
                ippDelete(response);
                return ended.heard;
            },
            parts + 2);
        return ended;
    }

    // The job made on the connection itself (libcups' own asks the default connection for the queue first).
    Answer create(http_t* http, const JobOptions& options) {
        ipp_t* asked = request(IPP_OP_CREATE_JOB, m_queue);
        ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, m_title.constData());
        cupsEncodeOptions2(asked, options.count(), options.options(), IPP_TAG_OPERATION);
        cupsEncodeOptions2(asked, options.count(), options.options(), IPP_TAG_JOB);
        ipp_t* response = cupsDoRequest(http, asked, ("/printers/" + m_queue).constData());
        const Answer made = lastAnswer(response);
        if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER)) m_id = ippGetInteger(id, 0);
        ippDelete(response);
        return made;
    }

    Answer release(http_t* http) const {
        ipp_t* letGo = request(IPP_OP_RELEASE_JOB, m_queue);
        ippAddInteger(letGo, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", m_id);
        ipp_t* response = cupsDoRequest(http, letGo, "/jobs/");
        const Answer answer = lastAnswer(response);
        ippDelete(response);
        return answer;
    }

    // The job, never let go, is cancelled by its id: now when the server answers, else once it answers again
    // (a job whose making was not heard is found by its title).
    void withdraw() const {
        leftJobs().append({cupsServer(), m_queue, m_id, m_title});
        // A silent server is not waited for twice.
        if (m_link.stop() == ServerLink::Stop::Silent) return;
        TaskProgress progress(kWaiting, 0);
        ServerLink again(progress);
        settleLeftJobs(again);
    }
    HandOver withdrawn() const {
        withdraw();
        return {m_link.fault(), false};
    }

    // The release was sent and its answer lost: the server, asked again, says whether it took the job. Still
    // held, it never had the release and is cancelled; not heard, the job may print.
    HandOver unconfirmed() const {
        TaskProgress progress(kWaiting, 0);
        ServerLink again(progress);
        JobState state;
        again.run([&](http_t* http) {
            state = askJobState(http, again, m_queue, m_id);
            return state.heard;
        });
        switch (state.state) {
        case IPP_JSTATE_PENDING:
        case IPP_JSTATE_PROCESSING:
        case IPP_JSTATE_STOPPED:
        case IPP_JSTATE_COMPLETED: return {};
        case IPP_JSTATE_HELD: withdraw(); return {m_link.fault(), false};
        case IPP_JSTATE_CANCELED: return {QStringLiteral("The print server cancelled the printout"), false};
        case IPP_JSTATE_ABORTED: return {QStringLiteral("The print server stopped the printout"), false};
        default: break;
        }
        // Asked later, a job still held is cancelled: it never prints after the pharmacist was told to reprint.
        leftJobs().append({cupsServer(), m_queue, m_id, m_title});
        return {m_link.stop() == ServerLink::Stop::Silent
                    ? QStringLiteral("The print server stopped answering once it held the whole printout, and may "
                                     "still print it when it answers again")
                    : QStringLiteral("The print server was lost once it held the whole printout, and may still print "
                                     "it when it answers again"),
                true};
    }

    // The printer's refusal, in the server's words.
    HandOver refused(const Answer& answer) const {
        QString said = answer.said.trimmed();
        // The reason goes on in the message: its own full stop would end it.
        while (said.endsWith(u'.')) said.chop(1);
        return {QStringLiteral("The printer %1 did not take the printout: %2").arg(m_job.printer, said), false};
    }

    const PrintJob& m_job;
    ServerLink& m_link;
    QByteArray m_queue;
    QByteArray m_title;
    int m_id = 0;
};

class SystemPrinters : public PrinterQueue {
public:
    InstalledPrinters installed() override {
        TaskProgress progress(kWaiting, 0);
        ServerLink link(progress);
        Destinations dests;
        Answer listed;
        // libcups asks two questions here; each answer keeps to the limit.
        if (!link.run([&](http_t* http) {
                dests.count = cupsGetDests2(http, &dests.list);
                listed = lastAnswer(nullptr);
                return dests.count > 0 || listed.heard;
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
        if (!link.run([&](http_t* http) {
                serverDefault = askDefault(http, link);
                return serverDefault.heard;
            }))
            return {{}, {}, link.fault()};
        if (!serverDefault.fault.isEmpty()) return {{}, {}, serverDefault.fault};
        if (found.names.contains(serverDefault.name)) found.defaultName = serverDefault.name;
        return found;
    }

    // A server that lists no printer has none installed; one whose list was lost says why.
    static InstalledPrinters emptyList(ServerLink& link, const Answer& listed) {
        Answer server;
        if (!link.run([&](http_t* http) {
                server = askForPrinters(http, link);
                return server.heard;
            }))
            return {{}, {}, link.fault()};
        if (server.status == IPP_STATUS_ERROR_NOT_FOUND) return {};
        return {{},
                {},
                QStringLiteral("The print server did not list its printers: ") +
                    (server.ok() && listed.heard ? listed : server).said};
    }

    PrinterPaper paper(const QString& printer) override {
        TaskProgress progress(kWaiting, 0);
        ServerLink link(progress);
        PrinterPaper found;
        const QByteArray queue = queueOf(printer);
        if (!link.run([&](http_t* http) {
                bool heard = false;
                found = askPaper(http, link, queue, heard);
                return heard;
            }))
            return {0, {}, link.fault()};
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
        // Jobs given up on while the server was silent are settled first, once it answers.
        settleLeftJobs(link);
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
