#include "reports/engine/PrinterQueue.h"
#include "platform/AppError.h"
#include "platform/TaskProgress.h"
#include "reports/engine/LeftPrintJobs.h"
#include "reports/engine/PrintServerLink.h"

#include <cups/cups.h>
#include <QFile>
#include <QRandomGenerator>
#include <QSizeF>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>

namespace tablora {
namespace {

// A printout goes to the server in parts this large; each is an answer waited for.
constexpr qint64 kPartBytes = qint64{64} * 1024;
// IPP's longest name, in bytes.
constexpr qsizetype kMaxJobName = 255;

// A printer of the system by its name, "queue" or "queue/instance" as Qt lists it: its queue.
QByteArray queueOf(const QString& printer) { return printer.section(u'/', 0, 0).toLocal8Bit(); }

// Whether the server lists any printer itself: libcups' list can come back empty for a reason of its own
// (a browse of the network that failed).
ServerAnswer askForPrinters(http_t* http, const ServerLink& link) {
    ipp_t* response = ask(http, link, [&link] {
        static const char* const name[] = {"printer-name"};
        ipp_t* asked = link.request(IPP_OP_CUPS_GET_PRINTERS);
        ippAddInteger(asked, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", 1);
        ippAddStrings(asked, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, name);
        return asked;
    });
    const ServerAnswer answer = lastAnswer(response);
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
    ipp_t* response = ask(http, link, [&link] { return link.request(IPP_OP_CUPS_GET_DEFAULT); });
    ServerDefault found;
    const ServerAnswer answer = lastAnswer(response);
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
    ipp_t* response = ask(http, link, [&link, &queue] {
        static const char* const asked[] = {"printer-resolution-default", "media-default"};
        ipp_t* attributes = link.request(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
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

// What the server says of a job asked after by its id: its state, 0 when it knows no such job.
struct JobState {
    int state = 0;
    bool heard = false;
    bool unknown = false;  // the server answered that it knows no such job
};
JobState askJobState(http_t* http, const ServerLink& link, const QByteArray& queue, int id) {
    ipp_t* response = ask(http, link, [&] {
        static const char* const asked[] = {"job-state"};
        ipp_t* question = link.request(IPP_OP_GET_JOB_ATTRIBUTES, queue);
        ippAddInteger(question, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
        ippAddStrings(question, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, asked);
        return question;
    });
    JobState found;
    const ServerAnswer answer = lastAnswer(response);
    found.heard = answer.heard;
    found.unknown = answer.heard && answer.status == IPP_STATUS_ERROR_NOT_FOUND;
    if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        found.state = ippGetInteger(state, 0);
    ippDelete(response);
    return found;
}

// The name a job is made under: its title as the pharmacist reads it on the printer's queue, then the
// print's own mark, which no other print of any copy of the program shares.
QByteArray markedName(const QString& title, const QByteArray& mark) {
    const QByteArray tail = " [" + mark + ']';
    QString shown = title;
    while (!shown.isEmpty() && shown.toUtf8().size() + tail.size() > kMaxJobName) shown.chop(1);
    return shown.toUtf8() + tail;
}

// A job held on the print server until its printout is whole: let go, it prints; cancelled, nothing of it does.
// It is made under a name no other print shares, and given up on, it is kept to be cancelled by that name.
class HeldJob {
public:
    HeldJob(const PrintJob& job, ServerLink& link, QByteArray name)
        : m_job(job),
          m_link(link),
          m_queue(queueOf(job.printer)),
          m_title(job.title.toUtf8()),
          m_name(std::move(name)),
          m_user(cupsUser()) {}

    HandOver handOver(QFile& printout, int parts) {
        const JobOptions options(m_job);
        ServerAnswer made;
        m_link.run(
            [&](http_t* http) {
                made = create(http, options);
                return made.heard;
            },
            1);
        // A job made whose making was not heard is held on the server without its id.
        if (!made.heard) return withdrawn();
        if (m_id == 0) return refused(made);
        const ServerAnswer sent = send(printout, parts);
        if (!sent.heard || m_link.stop() != ServerLink::Stop::None) return withdrawn();
        if (!sent.ok()) {
            withdraw();
            return refused(sent);
        }
        ServerAnswer letGo;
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
    ServerAnswer send(QFile& printout, int parts) {
        http_status_t sending = HTTP_STATUS_ERROR;
        ServerAnswer ended;
        // From here on the job may hold the printout.
        m_documents = 1;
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
    ServerAnswer create(http_t* http, const JobOptions& options) {
        ipp_t* asked = m_link.request(IPP_OP_CREATE_JOB, m_queue);
        ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, m_name.constData());
        cupsEncodeOptions2(asked, options.count(), options.options(), IPP_TAG_OPERATION);
        cupsEncodeOptions2(asked, options.count(), options.options(), IPP_TAG_JOB);
        ipp_t* response = cupsDoRequest(http, asked, ("/printers/" + m_queue).constData());
        const ServerAnswer made = lastAnswer(response);
        if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER)) m_id = ippGetInteger(id, 0);
        ippDelete(response);
        return made;
    }

    ServerAnswer release(http_t* http) const {
        ipp_t* letGo = m_link.request(IPP_OP_RELEASE_JOB, m_queue);
        ippAddInteger(letGo, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", m_id);
        ipp_t* response = cupsDoRequest(http, letGo, "/jobs/");
        const ServerAnswer answer = lastAnswer(response);
        ippDelete(response);
        return answer;
    }

    LeftPrintJob left(bool mayPrint) const {
        const PrintServerAddress& server = m_link.address();
        return {server.host, server.port, m_queue,       m_id,        m_name,
                m_user,      m_documents, m_job.printer, m_job.title, mayPrint};
    }

    // The job, never let go, is cancelled once proven this print's: now when the server answers, else once it
    // answers again, at this program's next start if need be.
    void withdraw() const {
        // A silent server is not waited for twice.
        if (m_link.stop() == ServerLink::Stop::Silent) {
            keepLeftPrintJob(left(false));
            return;
        }
        TaskProgress progress(waitingForPrintServer(), 0);
        ServerLink again(progress, m_link.address());
        cancelOn(again);
    }
    // Kept first, so a link lost while it cancels leaves it to the next print or start.
    void cancelOn(ServerLink& link) const {
        keepLeftPrintJob(left(false));
        settleLeftJobs(link);
    }
    HandOver withdrawn() const {
        withdraw();
        return {m_link.fault(), false};
    }

    // The release was sent and its answer lost: the server, asked again, says whether it took the job. Still
    // held, it never had the release and is cancelled; not heard, the job may print.
    HandOver unconfirmed() const {
        TaskProgress progress(waitingForPrintServer(), 0);
        ServerLink again(progress, m_link.address());
        JobState state;
        again.run([&](http_t* http) {
            state = askJobState(http, again, m_queue, m_id);
            return state.heard;
        });
        // A server that keeps no record of a job once done cannot say whether it printed.
        if (state.unknown)
            return {QStringLiteral("The print server's answer was lost once it held the whole printout, and it keeps "
                                   "no record of a printout once it is done: whether it printed cannot be known"),
                    true};
        switch (state.state) {
        case IPP_JSTATE_PENDING:
        case IPP_JSTATE_PROCESSING:
        case IPP_JSTATE_COMPLETED: return {};
        case IPP_JSTATE_STOPPED:
            return {QStringLiteral("The printer %1 stopped part way through the printout, and may print it when it "
                                   "is started again")
                        .arg(m_job.printer),
                    true};
        // Cancelled on the link that just answered, however the first one stopped.
        case IPP_JSTATE_HELD: cancelOn(again); return {m_link.fault(), false};
        case IPP_JSTATE_CANCELED: return {QStringLiteral("The print server cancelled the printout"), false};
        case IPP_JSTATE_ABORTED: return {QStringLiteral("The print server stopped the printout"), false};
        default: break;
        }
        // Asked later, a job still held is cancelled: it never prints after the pharmacist was told to reprint.
        keepLeftPrintJob(left(true));
        return {m_link.stop() == ServerLink::Stop::Silent
                    ? QStringLiteral("The print server stopped answering once it held the whole printout, and may "
                                     "still print it when it answers again")
                    : QStringLiteral("The print server was lost once it held the whole printout, and may still print "
                                     "it when it answers again"),
                true};
    }

    // The printer's refusal, in the server's words.
    HandOver refused(const ServerAnswer& answer) const {
        QString said = answer.said.trimmed();
        // The reason goes on in the message: its own full stop would end it.
        while (said.endsWith(u'.')) said.chop(1);
        return {QStringLiteral("The printer %1 did not take the printout: %2").arg(m_job.printer, said), false};
    }

    const PrintJob& m_job;
    ServerLink& m_link;
    QByteArray m_queue;
    QByteArray m_title;
    QByteArray m_name;
    QByteArray m_user;
    int m_id = 0;
    int m_documents = 0;
};

class SystemPrinters : public PrinterQueue {
public:
    // Each running copy marks its prints with a number of its own, drawn at random, and counts them.
    SystemPrinters()
        : m_copy(QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0')) {}

    InstalledPrinters installed() override {
        TaskProgress progress(waitingForPrintServer(), 0);
        ServerLink link(progress);
        Destinations dests;
        ServerAnswer listed;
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
    static InstalledPrinters emptyList(ServerLink& link, const ServerAnswer& listed) {
        ServerAnswer server;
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
        TaskProgress progress(waitingForPrintServer(), 0);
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
        return HeldJob(job, link, markedName(job.title, m_copy + '-' + QByteArray::number(++m_prints)))
            .handOver(printout, parts);
    }

private:
    QByteArray m_copy;
    qint64 m_prints = 0;
};

PrinterQueue*& chosenQueue() {
    static PrinterQueue* queue = nullptr;
    return queue;
}

}  // namespace

QString printServerAway() { return QStringLiteral("The print server cannot be reached"); }

QString printServerSilent() { return QStringLiteral("The print server does not answer"); }

PrinterQueue& printerQueue() {
    static SystemPrinters system;
    PrinterQueue* chosen = chosenQueue();
    return chosen ? *chosen : system;
}

void setPrinterQueue(PrinterQueue* queue) { chosenQueue() = queue; }

std::unique_ptr<PrinterQueue> anotherCopysPrinterQueue() { return std::make_unique<SystemPrinters>(); }

}  // namespace tablora
