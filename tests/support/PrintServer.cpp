#include "support/PrintServer.h"
#include "support/RecordingPrinter.h"

#include <cups/cups.h>
#include <grp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <iterator>
#include <vector>

namespace tablora::test {

namespace {

// The scheduler takes no request from elsewhere and asks nobody to sign in.
const char* kSchedulerConfiguration = R"(Listen %1/cups.sock
Browsing No
WebInterface No
LogLevel warn
DefaultAuthType None
MaxJobs 0
PreserveJobHistory %2
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)";

// Its files, logs and programs in the folder; the system's filters and helpers beside the queues' backend.
const char* kFilesConfiguration = R"(ServerRoot %1
ServerBin %1/bin
RequestRoot %1/spool
TempDir %1/tmp
CacheDir %1/cache
StateDir %1/state
ErrorLog %1/log/error_log
AccessLog %1/log/access_log
PageLog %1/log/page_log
SystemGroup %2
)";

// A raw queue's backend that keeps each job it receives as "job-<id>" in the folder its device names.
const char* kKeepingBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct keep "Unknown" "Keeps each job"'; exit 0; fi
cat "${6:-/dev/stdin}" > "${DEVICE_URI#keep:}/job-$1" || exit 1
)";

// Linked from the system's CUPS folder into the server's own bin. The backend folder is left out
// of the list, so the only backend the scheduler finds there is the keeping one.
const char* const kSystemPrograms[] = {"filter", "daemon", "notifier", "monitor", "cgi-bin", "driver"};

// True only when every UTF-8 byte was written and the permissions were set. The comparison is made
// in bytes because a text with accents is longer in UTF-8 than in characters.
bool writeFile(const QString& path, const QString& text, QFile::Permissions permissions) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size() &&
           file.setPermissions(permissions);
}

QString printerEntry(const PrintServer::Queue& queue, const QString& kept) {
    const QString tag = queue.isDefault ? QStringLiteral("DefaultPrinter") : QStringLiteral("Printer");
    // The device names the folder in which the backend stores jobs. With keep:/tmp/x/kept the
    // script strips "keep:" and writes job 7 to /tmp/x/kept/job-7, the path heldJobs reads
    // afterwards.
    QString entry = QStringLiteral("<%1 %2>\nDeviceURI keep:%3\nState Idle\nAccepting %4\nShared No\n")
                        .arg(tag, queue.name, kept, queue.accepting ? QStringLiteral("Yes") : QStringLiteral("No"));
    if (!queue.accepting) entry += QStringLiteral("StateMessage %1\n").arg(QString::fromLatin1(PrintServer::kRefusal));
    return entry + QStringLiteral("</Printer>\n");
}

QString ownGroup() {
    // A group id without an entry in the group database gives null here, and the configuration
    // then names root instead.
    const group* own = ::getgrgid(::getegid());
    return own ? QString::fromLocal8Bit(own->gr_name) : QStringLiteral("root");
}

// libcups reads the server's name once: it is told to read it again.
void pointClientsAt(const QByteArray& server) {
    qputenv("CUPS_SERVER", server);
    cupsSetServer(nullptr);
}

QString text(ipp_attribute_t* attribute) { return QString::fromUtf8(ippGetString(attribute, 0, nullptr)); }

// Reads one job and moves the caller's attribute forward with it. It stops at the first attribute
// outside the job group, which is what separates one job from the next in the answer, so heldJobs
// can carry on from there without skipping or rereading anything. Attributes the server left out
// keep the Job's defaults.
PrintServer::Job jobOf(ipp_t* response, ipp_attribute_t*& attribute) {
    PrintServer::Job job;
    for (; attribute && ippGetGroupTag(attribute) == IPP_TAG_JOB; attribute = ippNextAttribute(response)) {
        const QByteArray name = ippGetName(attribute);
        if (name == "job-id") job.id = ippGetInteger(attribute, 0);
        if (name == "job-printer-uri") job.queue = text(attribute).section(u'/', -1);
        if (name == "job-name") job.title = text(attribute);
        if (name == "job-state")
            job.state = QString::fromLatin1(ippEnumString("job-state", ippGetInteger(attribute, 0)));
        if (name == "copies") job.copies = ippGetInteger(attribute, 0);
        if (name == "media") job.media = text(attribute);
        if (name == "orientation-requested")
            job.orientation = QString::fromLatin1(ippEnumString("orientation-requested", ippGetInteger(attribute, 0)));
        // The server sends this attribute with a "no-value" tag until the job has been processed,
        // so the tag is tested and not the number.
        if (name == "time-at-processing") job.processed = ippGetValueTag(attribute) == IPP_TAG_INTEGER;
    }
    return job;
}

// Whether the process is stopped, as the system lists it ("T").
bool isStopped(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    // The line reads like "123 (cupsd) T 1 ...". The command name may itself hold spaces or
    // brackets, so the last ")" is looked for, and the state letter stands two characters after
    // it.
    const qsizetype name = line.lastIndexOf(')');
    return name >= 0 && line.mid(name + 2, 1) == "T";
}

}  // namespace

WindowTimer::WindowTimer() {
    // The flag is set from the event loop, so it stays false for as long as the thread is blocked.
    // The shot is tied to `owner` and is cancelled if that is destroyed first.
    QTimer::singleShot(100, &owner, [this] { fired = true; });
}

// The limits in force are saved by the initialiser before the body replaces them, and the
// destructor brings them back.
ShortPrintServerWaits::ShortPrintServerWaits() : m_before(printServerLimits()) { setPrintServerLimits({3000, 3000}); }

ShortPrintServerWaits::~ShortPrintServerWaits() { setPrintServerLimits(m_before); }

PrintServer::PrintServer(const QList<Queue>& queues, bool keepsHistory) : m_clientServer(qgetenv("CUPS_SERVER")) {
    const QString root = m_dir.path();
    // From here each step runs only if all before it succeeded, so the first failure skips the
    // rest and is reported once below.
    bool made = m_dir.isValid();
    for (const char* folder : {"spool", "tmp", "cache", "state", "log", "kept", "bin/backend"})
        made = made && QDir(root).mkpath(QString::fromLatin1(folder));
    for (const char* programs : kSystemPrograms)
        made = made && QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(programs),
                                   root + QStringLiteral("/bin/") + QString::fromLatin1(programs));
    // Run by a root scheduler only when no one else may change it.
    made = made && writeFile(root + QStringLiteral("/bin/backend/keep"), QString::fromLatin1(kKeepingBackend),
                             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString printers;
    for (const Queue& queue : queues) printers += printerEntry(queue, root + QStringLiteral("/kept"));
    const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    made = made && writeFile(root + QStringLiteral("/printers.conf"), printers, readable) &&
           writeFile(root + QStringLiteral("/cupsd.conf"),
                     QString::fromLatin1(kSchedulerConfiguration)
                         .arg(root, keepsHistory ? QStringLiteral("Yes") : QStringLiteral("No")),
                     readable) &&
           writeFile(root + QStringLiteral("/cups-files.conf"),
                     QString::fromLatin1(kFilesConfiguration).arg(root, ownGroup()), readable);
    // Returning here leaves the clients on the server they had and no scheduler running. The
    // destructor copes with that, as stop does nothing when the process is not running.
    if (!made) {
        QTest::qFail(qPrintable(QStringLiteral("The print server's folder %1 could not be laid out.").arg(root)),
                     __FILE__, __LINE__);
        return;
    }
    pointClientsAt(QFile::encodeName(root + QStringLiteral("/cups.sock")));
    start();
}

PrintServer::~PrintServer() {
    stop();
    pointClientsAt(m_clientServer);
}

// Does nothing when the scheduler already runs. Otherwise it returns once the socket accepts a
// connection, or fails the test, so a caller may send requests straight afterwards. restartEmptied
// uses it too, with the configuration written by the constructor.
void PrintServer::start() {
    if (m_cupsd.state() != QProcess::NotRunning) return;
    const QString root = m_dir.path();
    m_cupsd.setProgram(QStandardPaths::findExecutable(QStringLiteral("cupsd"),
                                                      {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}));
    // With -f cupsd stays in the foreground. If it went to the background, QProcess would see its
    // child end and could neither signal nor wait for the real scheduler.
    m_cupsd.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                          QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // A test process that dies takes its scheduler with it.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_cupsd.start();
    const QByteArray socket = QFile::encodeName(root + QStringLiteral("/cups.sock"));
    const QDeadlineTimer deadline(30000);
    // A successful connection is the sign of readiness, because a started process may not be
    // listening yet. The state is checked as well, so a scheduler that exits on a bad
    // configuration is reported at once and not after the whole thirty seconds.
    while (m_cupsd.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        if (http_t* http = httpConnect2(socket.constData(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 1000,
                                        nullptr)) {
            httpClose(http);
            return;
        }
        QThread::msleep(20);
    }
    QFile log(root + QStringLiteral("/log/error_log"));
    log.open(QIODevice::ReadOnly);
    QTest::qFail(qPrintable(QStringLiteral("The print server %1 did not start: %2 %3")
                                .arg(m_cupsd.program(), QString::fromLocal8Bit(m_cupsd.readAll()),
                                     QString::fromLocal8Bit(log.readAll()))),
                 __FILE__, __LINE__);
}

void PrintServer::stop() {
    if (m_cupsd.state() == QProcess::NotRunning) return;
    // A process stopped by freeze would not act on the termination signal until it is continued,
    // and the wait below would run out.
    thaw();
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(30000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(30000);
    }
}

// The scheduler has to be down while its files are removed, since it keeps the jobs in memory and
// may write them out again. Both the spooled files and the job cache go, as either would bring
// jobs back. The queues in printers.conf stay.
void PrintServer::restartEmptied() {
    stop();
    QDir spool(m_dir.filePath(QStringLiteral("spool")));
    for (const QString& file : spool.entryList(QDir::Files | QDir::Hidden)) spool.remove(file);
    QFile::remove(m_dir.filePath(QStringLiteral("cache/job.cache")));
    start();
}

// Makes the server fall silent without closing its socket. The kernel still takes connections into
// the listening queue, so a client gets through and then waits for an answer, which differs from
// the refusal it meets after stop.
void PrintServer::freeze() {
    if (m_cupsd.state() == QProcess::NotRunning) return;
    const qint64 pid = m_cupsd.processId();
    ::kill(pid_t(pid), SIGSTOP);
    // Stopped before the test goes on: nothing asked after this is answered.
    const QDeadlineTimer deadline(30000);
    while (!isStopped(pid) && !deadline.hasExpired()) QThread::msleep(1);
    if (!isStopped(pid)) QTest::qFail("The print server did not stop answering.", __FILE__, __LINE__);
}

void PrintServer::thaw() {
    // The signal has no effect on a process that is not stopped, so stop can call this without
    // knowing whether freeze came before.
    if (m_cupsd.state() != QProcess::NotRunning) ::kill(pid_t(m_cupsd.processId()), SIGCONT);
}

void PrintServer::acceptJobs(const QString& queue) { administer(IPP_OP_CUPS_ACCEPT_JOBS, queue); }

void PrintServer::removeQueue(const QString& queue) { administer(IPP_OP_CUPS_DELETE_PRINTER, queue); }

QByteArray PrintServer::socket() const { return QFile::encodeName(m_dir.filePath(QStringLiteral("cups.sock"))); }

namespace {

// The test asks the server itself, never through a socket in front of it.
http_t* connectTo(const QByteArray& socket) {
    return httpConnect2(socket.constData(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 30000, nullptr);
}

}  // namespace

// Sends one administrative request about a queue and waits for its answer. cupsDoRequest frees the
// request it is given, so only the response is deleted here, and the outcome is read from libcups'
// last error.
void PrintServer::administer(int operation, const QString& queue) {
    http_t* http = connectTo(socket());
    ipp_t* asked = ippNewRequest(ipp_op_t(operation));
    const QByteArray uri = "ipp://localhost/printers/" + queue.toUtf8();
    ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoRequest(http, asked, "/admin/"));
    httpClose(http);
    // IPP's success codes run up to this one, so a mere notice such as "ignored attributes" does
    // not fail the test.
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        QTest::qFail(qPrintable(QStringLiteral("The print server did not change the queue %1: %2")
                                    .arg(queue, QString::fromLocal8Bit(cupsLastErrorString()))),
                     __FILE__, __LINE__);
}

// Creates a job that is held from the start and then sends its document on the same connection.
// Because the hold is part of the creation, the queue cannot begin printing before releaseJob is
// called. Returns the job's id, or 0 when the server made no job.
int PrintServer::holdJob(const QString& queue, const QString& title, const QByteArray& printout) {
    http_t* http = connectTo(socket());
    const QByteArray name = queue.toUtf8();
    ipp_t* asked = ippNewRequest(IPP_OP_CREATE_JOB);
    const QByteArray uri = "ipp://localhost/printers/" + name;
    ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.toUtf8().constData());
    ippAddString(asked, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-hold-until", nullptr, "indefinite");
    ipp_t* made = cupsDoRequest(http, asked, ("/printers/" + name).constData());
    ipp_attribute_t* idAttribute = ippFindAttribute(made, "job-id", IPP_TAG_INTEGER);
    // A missing answer and an answer without an id both end as 0, which skips the sending of the
    // document.
    const int id = idAttribute ? ippGetInteger(idAttribute, 0) : 0;
    ippDelete(made);
    // The last argument says that this is the job's only document, so the server does not wait for
    // more. Each of the three steps runs only if the one before it was accepted.
    bool whole = id > 0 && cupsStartDocument(http, name.constData(), id, title.toUtf8().constData(), CUPS_FORMAT_AUTO,
                                             1) == HTTP_STATUS_CONTINUE;
    whole = whole && cupsWriteRequestData(http, printout.constData(), size_t(printout.size())) == HTTP_STATUS_CONTINUE;
    whole = whole && cupsFinishDocument(http, name.constData()) == IPP_STATUS_OK;
    httpClose(http);
    if (!whole)
        QTest::qFail(qPrintable(QStringLiteral("The print server did not hold the job %1: %2")
                                    .arg(title, QString::fromLocal8Bit(cupsLastErrorString()))),
                     __FILE__, __LINE__);
    return id;
}

void PrintServer::releaseJob(int id) {
    http_t* http = connectTo(socket());
    ipp_t* asked = ippNewRequest(IPP_OP_RELEASE_JOB);
    // The URI names no queue; the job is found by its id alone.
    ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddInteger(asked, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ippAddString(asked, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoRequest(http, asked, "/jobs/"));
    httpClose(http);
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        QTest::qFail(qPrintable(QStringLiteral("The print server did not let job %1 go: %2")
                                    .arg(id)
                                    .arg(QString::fromLocal8Bit(cupsLastErrorString()))),
                     __FILE__, __LINE__);
}

// Asks once and returns the server's jobs as they are now, finished ones included, in order of id.
// It does not wait for anything; jobs repeats it until they are done.
QList<PrintServer::Job> PrintServer::heldJobs() {
    static const char* const asked[] = {"job-id", "job-printer-uri",       "job-name", "job-state",
                                        "copies", "orientation-requested", "media",    "time-at-processing"};
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    // Without this the server would list only the jobs that are not finished.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // The attributes have to be named, because a Get-Jobs answer otherwise carries little more
    // than the job's id and URI.
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(asked)), nullptr,
                  asked);
    http_t* http = connectTo(socket());
    ipp_t* response = cupsDoRequest(http, request, "/");
    httpClose(http);
    QList<Job> found;
    // The loop has no step of its own: jobOf moves `attribute` past a whole job, and the other
    // branch moves it past one attribute. Advancing it here too would lose the first attribute
    // after each job.
    for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute;) {
        if (ippGetGroupTag(attribute) == IPP_TAG_JOB)
            found << jobOf(response, attribute);
        else
            attribute = ippNextAttribute(response);
    }
    ippDelete(response);
    for (Job& job : found) {
        QFile kept(m_dir.filePath(QStringLiteral("kept/job-%1").arg(job.id)));
        // The backend's file exists from the moment it starts copying, so it is read only when the
        // job is completed and the file whole.
        if (job.state == QLatin1String("completed") && kept.open(QIODevice::ReadOnly)) job.pdf = kept.readAll();
    }
    std::sort(found.begin(), found.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return found;
}

QList<PrintServer::Job> PrintServer::jobs() {
    // A job is done once its queue kept it, the server gave it up, or it waits for a release.
    const auto done = [](const Job& job) {
        return !job.pdf.isEmpty() || job.state == QLatin1String("canceled") || job.state == QLatin1String("aborted") ||
               job.state == QLatin1String("pending-held");
    };
    const QDeadlineTimer deadline(60000);
    QList<Job> found = heldJobs();
    // An empty list counts as done, so a job must have been sent before this is called. After
    // sixty seconds the jobs are returned as they stand, and one without a kept document has 0
    // pages.
    while (!std::all_of(found.cbegin(), found.cend(), done) && !deadline.hasExpired()) {
        QThread::msleep(50);
        found = heldJobs();
    }
    for (Job& job : found) job.pages = job.pdf.isEmpty() ? 0 : pdfInfo(job.pdf, QStringLiteral("Pages")).toInt();
    return found;
}

namespace {

// A connection to ServerThatDropsAConnection and what it sent that is not answered yet.
struct Client {
    int fd;
    QByteArray read;
    // Set once an unfinished request has been looked at, so that "100 Continue" goes out at most
    // once for it. answer clears it when the request is complete.
    bool continued = false;
};

void writeAll(int fd, const QByteArray& bytes) {
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        qWarning("the print server's answer was cut");
}

// An IPP answer "client-error-not-found" to the request of that id, as HTTP sends it.
QByteArray notFound(const QByteArray& requestId) {
    QByteArray ipp = QByteArray::fromHex("02000406") + requestId + QByteArray::fromHex("01");
    // Writes one attribute as IPP lays it out: tag, two-byte name length, name, two-byte value
    // length, value. For "attributes-charset" and "utf-8" the lengths are 00 12 (18 letters) and
    // 00 05.
    const auto attribute = [&ipp](char tag, const QByteArray& name, const QByteArray& value) {
        ipp += tag;
        ipp += char(name.size() >> 8);
        ipp += char(name.size());
        ipp += name;
        ipp += char(value.size() >> 8);
        ipp += char(value.size());
        ipp += value;
    };
    attribute(0x47, "attributes-charset", "utf-8");
    attribute(0x48, "attributes-natural-language", "en");
    ipp += char(0x03);
    return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " + QByteArray::number(ipp.size()) +
           "\r\n\r\n" + ipp;
}

// Answers each whole request read so far; false once the connection is to be dropped.
bool answer(Client& c, const QByteArray& more, std::atomic<int>& printersAsked) {
    static const QRegularExpression contentLength("content-length: *(\\d+)");
    c.read += more;
    // One read may bring several requests or only part of one, so the loop goes on until what is
    // left is not a whole request.
    for (;;) {
        const qsizetype end = c.read.indexOf("\r\n\r\n");
        if (end < 0) return true;
        const QString head = QString::fromLatin1(c.read.left(end)).toLower();
        const int length = contentLength.match(head).captured(1).toInt();
        // With the blank line at 100 and a Content-Length of 50, the request is whole at 154
        // bytes: the head, the four bytes of the line ends and the body. A head without that field
        // counts as having no body.
        if (c.read.size() < end + 4 + length) {
            if (head.contains("expect: 100-continue") && !c.continued) writeAll(c.fd, "HTTP/1.1 100 Continue\r\n\r\n");
            c.continued = true;
            return true;
        }
        const QByteArray body = c.read.mid(end + 4, length);
        c.read.remove(0, end + 4 + length);
        c.continued = false;
        // The counter rises only for requests whose body contains "limit". The first of them drops
        // the connection unanswered; later ones are counted and answered like the rest.
        if (body.contains("limit") && printersAsked++ == 0) return false;
        // Bytes 4 to 7 of an IPP message hold the request's id, which the answer must repeat for
        // the client to accept it.
        writeAll(c.fd, notFound(body.mid(4, 4)));
    }
}

}  // namespace

ServerThatDropsAConnection::ServerThatDropsAConnection() : m_before(qgetenv("CUPS_SERVER")) {
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("ipp.sock")));
    sockaddr_un address{};
    address.sun_family = AF_LOCAL;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    m_listening = ::socket(AF_LOCAL, SOCK_STREAM, 0);
    if (::bind(m_listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listening, 8) != 0)
        QTest::qFail("the print server's socket could not be made", __FILE__, __LINE__);
    pointClientsAt(path);
    // Started last, because the thread uses the listening socket at once.
    m_serving = std::thread([this] { serve(); });
}

ServerThatDropsAConnection::~ServerThatDropsAConnection() {
    m_stop = true;
    // The thread sees the flag within one 20 ms poll unless it is busy with a client. The socket
    // is closed only after the join, since the thread polls it until then.
    m_serving.join();
    ::close(m_listening);
    pointClientsAt(m_before);
}

void ServerThatDropsAConnection::serve() {
    std::vector<Client> clients;
    while (!m_stop) {
        std::vector<pollfd> watched{{m_listening, POLLIN, 0}};
        for (const Client& c : clients) watched.push_back({c.fd, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), 20) <= 0) continue;
        // The new client is not in `watched`, which was built before it came. The loop below is
        // bounded by `watched`, so it is first read on the next round.
        if (watched[0].revents & POLLIN) clients.push_back({::accept(m_listening, nullptr, nullptr), {}, false});
        for (size_t i = 1; i < watched.size(); ++i) {
            if (!(watched[i].revents & (POLLIN | POLLHUP))) continue;
            // Entry 0 of `watched` is the listening socket, so entry i belongs to client i - 1.
            // Closed clients are therefore only marked with -1 here and erased after the loop,
            // which keeps the two lists in step.
            Client& c = clients[i - 1];
            char buffer[4096];
            const ssize_t got = ::read(c.fd, buffer, sizeof buffer);
            if (got <= 0 || !answer(c, QByteArray(buffer, int(got)), printersAsked)) {
                ::close(c.fd);
                c.fd = -1;
            }
        }
        clients.erase(std::remove_if(clients.begin(), clients.end(), [](const Client& c) { return c.fd < 0; }),
                      clients.end());
    }
    for (const Client& c : clients) ::close(c.fd);
}

namespace {

// Where an HTTP message's head ends, -1 while it is not whole.
qsizetype headEnd(const QByteArray& bytes) {
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    return end < 0 ? -1 : end + 4;
}

// The IPP operation of a request read so far: 0 while its head and the start of its body are not read.
int operationOf(const QByteArray& request) {
    const qsizetype head = headEnd(request);
    if (head < 0) return 0;
    QByteArray body = request.mid(head);
    if (request.left(head).toLower().contains("transfer-encoding: chunked")) {
        const qsizetype size = body.indexOf("\r\n");
        if (size < 0) return 0;
        // A chunked body begins with a line giving the chunk's size, which is skipped to reach the
        // IPP message itself.
        body = body.mid(size + 2);
    }
    if (body.size() < 4) return 0;
    // The operation is the message's third and fourth byte, high byte first: 00 0B gives 11. The
    // casts keep a byte above 7F from turning negative.
    return (uchar(body[2]) << 8) | uchar(body[3]);
}

// The job's state an answer says, rewritten in place: IPP's enum "job-state" and its four bytes.
void sayJobState(QByteArray& answer, int state) {
    // The name's length is part of the pattern, so "job-state-reasons", with a length of 17 and
    // not 9, does not match.
    static const QByteArray attribute = QByteArray::fromHex("2300") + QByteArray("\x09job-state", 10) +
                                        QByteArray::fromHex("0004");
    const qsizetype at = answer.indexOf(attribute);
    if (at < 0 || answer.size() < at + attribute.size() + 4) return;
    // Writes the highest byte first, so 9 becomes 00 00 00 09. The answer keeps its size, and its
    // Content-Length stays right.
    for (int i = 0; i < 4; ++i) answer[at + attribute.size() + i] = char((state >> (8 * (3 - i))) & 0xff);
}

bool sendAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns writing to a closed connection into an error; otherwise SIGPIPE could
        // end the test process. A partial send is continued from where it stopped.
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

int listenAt(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_LOCAL;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int listening = ::socket(AF_LOCAL, SOCK_STREAM, 0);
    if (::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listening, 16) != 0)
        QTest::qFail("the socket in front of the print server could not be made", __FILE__, __LINE__);
    return listening;
}

int connectAt(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_LOCAL;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_LOCAL, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        // relay takes -1 as a connection that is not open and closes its client without reading
        // from it.
        return -1;
    }
    return fd;
}

}  // namespace

// The server's address comes from the PrintServer itself and not from CUPS_SERVER, which is about
// to name this proxy; the relays would otherwise connect to themselves. The plan is in place
// before the serving thread starts.
AnswerProxy::AnswerProxy(const PrintServer& server, Plan plan, Withheld withheld)
    : m_server(server.socket()),
      m_before(qgetenv("CUPS_SERVER")),
      m_plan(std::move(plan)),
      m_withheld(std::move(withheld)) {
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("ipp.sock")));
    m_listening = listenAt(path);
    pointClientsAt(path);
    m_serving = std::thread([this] { serve(); });
}

AnswerProxy::~AnswerProxy() {
    {
        // Set under the mutex so that a relay about to wait in pause cannot miss the wake-up
        // between checking the flag and going to sleep.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_stopped.notify_all();
    // serve is the one that adds relays, so it is joined first; after that the list no longer
    // changes and can be walked.
    m_serving.join();
    for (std::thread& relay : m_relays) relay.join();
    ::close(m_listening);
    pointClientsAt(m_before);
}

void AnswerProxy::serve() {
    while (!m_stop) {
        pollfd watched{m_listening, POLLIN, 0};
        if (::poll(&watched, 1, 20) <= 0) continue;
        const int client = ::accept(m_listening, nullptr, nullptr);
        // Each connection has its own thread, so an answer held back on one does not delay the
        // others.
        if (client >= 0) m_relays.emplace_back([this, client] { relay(client); });
    }
}

AnswerProxy::Fate AnswerProxy::fateOf(int operation) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // The count runs over all connections, so a plan can single out an answer by its place in the
    // whole sequence. The lock also keeps two relays from calling the plan at the same time.
    return m_plan(operation, m_answers++);
}

bool AnswerProxy::withholds(int operation) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_withheld && m_withheld(operation);
}

bool AnswerProxy::pause(int ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // True when the whole time has passed, false when the destructor cut the wait short; relay
    // then closes the connection.
    return !m_stopped.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
}

// Questions go to the server as they come; each answer as the plan says, an interim "100 Continue" at once.
void AnswerProxy::relay(int client) {
    const int server = connectAt(m_server);
    // Asking lasts until the operation is known, Asked until the head of the final answer is
    // whole, and Answering until the client sends again on the same connection.
    enum class Stage { Asking, Asked, Answering } stage = Stage::Asking;
    QByteArray question, answer;
    int operation = 0;
    int stateSaid = 0;
    // A question withheld: the rest of it, and all after it on this connection, stays with the proxy.
    bool withheld = false;
    bool open = server >= 0;
    while (open && !m_stop) {
        pollfd watched[] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(watched, 2, 20) <= 0) continue;
        char buffer[65536];
        if (watched[0].revents & (POLLIN | POLLHUP)) {
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            open = got > 0;
            const QByteArray part(buffer, int(std::max<ssize_t>(got, 0)));
            // Bytes from the client after an answer has begun are taken as its next question, so
            // the operation is worked out afresh.
            if (open && stage == Stage::Answering) {
                stage = Stage::Asking;
                question.clear();
            }
            if (open && stage == Stage::Asking) {
                question += part;
                operation = operationOf(question);
                if (operation != 0) {
                    stage = Stage::Asked;
                    withheld = withholds(operation);
                }
            }
            // Parts that came before the operation was known have already gone on. When the head
            // and the body arrive separately, the server has the head of a withheld question but
            // not the part that names the operation.
            if (open && !withheld) open = sendAll(server, part);
        }
        if (!open || !(watched[1].revents & (POLLIN | POLLHUP))) continue;
        const ssize_t got = ::read(server, buffer, sizeof buffer);
        open = got > 0;
        answer += QByteArray(buffer, int(std::max<ssize_t>(got, 0)));
        while (open && !answer.isEmpty()) {
            if (stage == Stage::Answering) {
                if (stateSaid != 0) sayJobState(answer, stateSaid);
                open = sendAll(client, answer);
                answer.clear();
                break;
            }
            const qsizetype head = headEnd(answer);
            if (head < 0) break;
            // The client may be waiting for this before it sends the body, so it is not delayed
            // and not counted by the plan. The same read may already hold the start of the real
            // answer, hence the next turn of the loop.
            if (answer.startsWith("HTTP/1.1 100")) {
                open = sendAll(client, answer.left(head));
                answer.remove(0, head);
                continue;
            }
            // Asked once for each final answer, as soon as its head is whole. The change of stage
            // sends the remaining parts straight through at the top of the loop.
            const Fate fate = fateOf(operation);
            stage = Stage::Answering;
            stateSaid = fate.jobState;
            // Nothing of this answer has reached the client yet, so it sees the connection close
            // after the delay with no reply.
            if (fate.drop) {
                pause(fate.delayMs);
                open = false;
                break;
            }
            open = pause(fate.delayMs);
            if (open && fate.splitMs > 0) {
                // Only the head goes out here. What is left after the pause is sent by the next
                // turn of the loop, or as it arrives from the server.
                open = sendAll(client, answer.left(head)) && pause(fate.splitMs);
                answer.remove(0, head);
            }
        }
    }
    ::close(client);
    if (server >= 0) ::close(server);
}

}  // namespace tablora::test
