#pragma once
// The report engine's own talk with the print server (CUPS through libcups): a connection whose every
// answer keeps to the limits, and the questions the printer queue and the jobs left to cancel share.
#include "platform/Refusal.h"

#include <cups/cups.h>
#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace tablora {

class TaskProgress;

// Where a print server listens, as libcups names it: a host or a local socket's path, and its port.
struct PrintServerAddress {
    QByteArray host;
    int port = 0;
    // The server the program's prints go to now.
    static PrintServerAddress current();
    bool operator==(const PrintServerAddress& other) const { return host == other.host && port == other.port; }
};

// What a print server wait's window says.
QString waitingForPrintServer();
Refusal printingCancelled();
QString printServerBroke();

// What a step of the connection's thread and this thread share.
struct LinkExchange {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::atomic<bool> cancelled{false};
    // libcups waited the whole answer's limit without a word from the server.
    std::atomic<bool> silent{false};
};

// A connection of its own to a print server. Each step runs on a thread of
// its own while this thread keeps every window painted and its timers
// running, and shows the wait's progress with a Cancel (user input reaches
// only that window). libcups' own wait is the limit, on each answer, so an
// answer is read whole however its parts are spaced; a Cancel closes the
// connection under the step.
class ServerLink {
public:
    enum class Stop { None, Away, Silent, Broken, Cancelled };

    explicit ServerLink(TaskProgress& progress, PrintServerAddress address = PrintServerAddress::current());
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // Runs the step on the connection, its progress at `at`; the step says whether the server's answer was
    // heard. False once the link stopped, before or during it: an answer not heard stops it, and so does a
    // Cancel (a step heard before the Cancel reached it stands).
    bool run(const std::function<bool(http_t*)>& step, int at = 0);
    Stop stop() const { return m_stop; }
    bool cancelled() const { return m_exchange.cancelled; }
    // Why nothing more goes over the link; a Cancel is the user's, thrown as a Refusal.
    QString fault() const;
    const PrintServerAddress& address() const { return m_address; }
    // A request of the operation about the queue (none: about the server), as the program's user.
    ipp_t* request(ipp_op_t operation, const QByteArray& queue = {}) const;

private:
    void execute(const std::function<void()>& step, int at);
    void waitFor(int at);
    void cancel();

    TaskProgress& m_progress;
    PrintServerAddress m_address;
    LinkExchange m_exchange;
    http_t* m_http = nullptr;
    // libcups reads it while it connects.
    int m_cancelConnect = 0;
    bool m_connected = false;
    Stop m_stop = Stop::None;
};

// What the server said to a request, read on the thread that asked. An answer not heard (the connection
// broke, the server went silent) is libcups' own status, never the server's word.
struct ServerAnswer {
    ipp_status_t status = IPP_STATUS_OK;
    QString said;
    bool heard = false;
    bool ok() const;
};
ServerAnswer lastAnswer(const ipp_t* response);

// A question that changes nothing, asked once more on a new connection when the connection broke
// before the server answered (a kept connection the server closed as the question went out). Never
// after the answer's time limit or a Cancel.
ipp_t* ask(http_t* http, const ServerLink& link, const std::function<ipp_t*()>& question, const char* resource = "/");

}  // namespace tablora
