/*
 * Runs blocking libcups calls on a worker thread while the calling thread handles events and
 * watches for a Cancel. The constructor connects, then run() takes one step at a time and records
 * why the link stopped; after that it refuses further steps, and fault() puts the reason into
 * words. Both go through execute(), which shares its state with the worker in LinkExchange. ask()
 * and lastAnswer() are meant to be called inside a step, because libcups keeps its last error per
 * thread.
 */
#include "reports/engine/PrintServerLink.h"
#include "platform/TaskProgress.h"
#include "reports/engine/PrinterQueue.h"

#include <sys/socket.h>
#include <QCoreApplication>
#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

namespace tablora {

namespace {

PrintServerLimits& chosenLimits() {
    static PrintServerLimits chosen;
    return chosen;
}

// libcups asks once it waited a whole answer's limit for a word from the server: it waits no longer.
int giveUp(http_t*, void* data) {
    auto* exchange = static_cast<LinkExchange*>(data);
    // A wait that ends because of a Cancel must not be told as a silent server. Returning 0 makes
    // libcups give up the wait.
    if (!exchange->cancelled) exchange->silent = true;
    return 0;
}

bool answeredStatus(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

}  // namespace

PrintServerAddress PrintServerAddress::current() { return {cupsServer(), ippPort()}; }

QString waitingForPrintServer() { return QStringLiteral("Waiting for the print server..."); }

Refusal printingCancelled() { return Refusal(QStringLiteral("The printing was cancelled. Nothing was printed.")); }

QString printServerBroke() { return QStringLiteral("The print server broke off the connection"); }

PrintServerLimits printServerLimits() { return chosenLimits(); }

void setPrintServerLimits(const PrintServerLimits& chosen) { chosenLimits() = chosen; }

ServerLink::ServerLink(TaskProgress& progress, PrintServerAddress address)
    : m_progress(progress), m_address(std::move(address)) {
    // libcups keeps the server's name per thread: the link names its own.
    const QByteArray host = m_address.host;
    const int port = m_address.port;
    const http_encryption_t encryption = cupsEncryption();
    const int connectMs = chosenLimits().connectMs;
    execute(
        [&] {
            m_http = httpConnect2(host.constData(), port, nullptr, AF_UNSPEC, encryption, 1, connectMs,
                                  &m_cancelConnect);
        },
        0);
    // The connection is also null when the Cancel came before the step began, so the cancelled
    // flag decides between the two reasons.
    if (!m_http) {
        m_stop = m_exchange.cancelled ? Stop::Cancelled : Stop::Away;
        return;
    }
    m_connected = true;
    httpSetTimeout(m_http, chosenLimits().answerMs / 1000.0, giveUp, &m_exchange);
    // A Cancel can arrive just as the connection succeeds; the open connection is then left to the
    // destructor.
    if (m_exchange.cancelled) m_stop = Stop::Cancelled;
}

ServerLink::~ServerLink() { httpClose(m_http); }

bool ServerLink::run(const std::function<bool(http_t*)>& step, int at) {
    if (m_stop != Stop::None) return false;
    bool heard = false;
    execute([&] { heard = step(m_http); }, at);
    // Cancelled is tested first because closing the socket also makes the step fail, which would
    // otherwise read as Broken.
    if (m_exchange.cancelled)
        m_stop = Stop::Cancelled;
    else if (!heard)
        m_stop = m_exchange.silent || httpError(m_http) == ETIMEDOUT ? Stop::Silent : Stop::Broken;
    return m_stop == Stop::None;
}

QString ServerLink::fault() const {
    switch (m_stop) {
    case Stop::Cancelled: throw printingCancelled();
    case Stop::Away: return printServerAway();
    case Stop::Silent: return printServerSilent();
    case Stop::Broken: return printServerBroke();
    case Stop::None: break;
    }
    return {};
}

ipp_t* ServerLink::request(ipp_op_t operation, const QByteArray& queue) const {
    // The request belongs to the caller until cupsDoRequest() takes it, which frees it.
    ipp_t* asked = ippNewRequest(operation);
    if (!queue.isEmpty()) {
        char uri[HTTP_MAX_URI];
        // The URI names localhost whatever host the link is connected to; only the port comes from
        // the address. HTTP_URI_CODING_ALL escapes special characters in the queue's name.
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", m_address.port,
                         "/printers/%s", queue.constData());
        ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    }
    ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return asked;
}

void ServerLink::execute(const std::function<void()>& step, int at) {
    if (!m_progress.advance(at)) {
        cancel();
        return;
    }
    // Still true from the step before, it would end waitFor() at once.
    m_exchange.done = false;
    std::thread worker([&] {
        step();
        // Setting done under the mutex keeps the wake-up from falling between the waiter's check
        // and its sleep.
        const std::lock_guard<std::mutex> lock(m_exchange.mutex);
        m_exchange.done = true;
        m_exchange.ended.notify_all();
    });
    waitFor(at);
    // The step refers to the caller's locals and m_http, so execute() must not return while the
    // worker runs, even after a Cancel.
    worker.join();
}

void ServerLink::waitFor(int at) {
    std::unique_lock<std::mutex> lock(m_exchange.mutex);
    while (!m_exchange.ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return m_exchange.done; })) {
        // Event handling may take long; the worker needs the mutex meanwhile to report its end.
        lock.unlock();
        // A click before the progress window shows waits for it, which alone takes it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // After a Cancel the loop goes on until the step has ended, but cancels only once.
        if (!m_exchange.cancelled && !m_progress.advance(at)) cancel();
        lock.lock();
    }
}

// The step under way stops at once: its connection closed under it.
void ServerLink::cancel() {
    m_exchange.cancelled = true;
    m_cancelConnect = 1;
    // Shutting the socket down wakes the worker yet keeps the descriptor valid under it; while
    // still connecting, m_cancelConnect does the work instead.
    if (m_connected) ::shutdown(httpGetFd(m_http), SHUT_RDWR);
}

bool ServerAnswer::ok() const { return heard && answeredStatus(status); }

ServerAnswer lastAnswer(const ipp_t* response) {
    const ipp_status_t status = cupsLastError();
    // An HTTP refusal (not found, forbidden) has no IPP body, but the server said it; any other status without
    // an answer is libcups' own, or left from an earlier request.
    const bool refused = status >= IPP_STATUS_ERROR_BAD_REQUEST && status < IPP_STATUS_ERROR_INTERNAL;
    // A null response with IPP_STATUS_ERROR_NOT_FOUND therefore counts as heard, one with
    // IPP_STATUS_ERROR_INTERNAL does not.
    return {status, QString::fromLocal8Bit(cupsLastErrorString()), response != nullptr || refused};
}

ipp_t* ask(http_t* http, const ServerLink& link, const std::function<ipp_t*()>& question, const char* resource) {
    ipp_t* response = cupsDoRequest(http, question(), resource);
    // The tests run in order, so the reconnect is tried only when all the others allow a second
    // question. question() must build a new request each time, as the first was freed by sending
    // it. The caller frees the response.
    if (response || cupsLastError() != IPP_STATUS_ERROR_INTERNAL || httpError(http) == ETIMEDOUT || link.cancelled() ||
        httpReconnect2(http, chosenLimits().connectMs, nullptr) != 0)
        return response;
    return cupsDoRequest(http, question(), resource);
}

}  // namespace tablora
