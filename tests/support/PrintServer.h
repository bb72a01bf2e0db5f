#pragma once
// A print server of the test's own, as a workstation's prints meet one.
#include "reports/engine/PrinterQueue.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tablora::test {

// A CUPS scheduler (cupsd) of the test's own: its configuration, socket,
// spool and queues in a temporary folder, so parallel tests never meet and
// the machine's own print server and queues stay untouched. While it lives
// the program's prints reach it (CUPS_SERVER names its socket); it is
// stopped with the test, and with the test process however that ends. Its
// queues are raw: each keeps every job it receives as a file of its own.
class PrintServer {
public:
    struct Queue {
        QString name;
        bool isDefault = false;
        bool accepting = true;  // false: refuses every job, with kRefusal
    };
    // A job as the server holds it: the attributes it read from the request.
    struct Job {
        int id = 0;
        QString queue;
        QString title;
        QString state;  // IPP's job-state: "completed", "pending", ...
        int copies = 1;
        QString media;
        QString orientation;  // orientation-requested: "landscape", "portrait"; empty when not asked
        QByteArray pdf;       // what the queue received
        int pages = 0;
        bool processed = false;  // its printing began (a job cancelled since was cut off)
    };
    static constexpr const char* kRefusal = "Out of paper";

    // Starts the server with the queues; a server that does not start fails the test. Without its history, it
    // forgets a job once it is done, as a server set to keep none does.
    explicit PrintServer(const QList<Queue>& queues = {}, bool keepsHistory = true);
    ~PrintServer();
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    // The server goes away as a print server switched off does, and comes back with its queues.
    void stop();
    void start();
    // The server restarts with an emptied spool, as one whose disk was replaced: it knows no job of before
    // and numbers its jobs from 1 again.
    void restartEmptied();
    // A job of the test's own under the user's name, made held with its printout, as another program makes
    // one: its id.
    int holdJob(const QString& queue, const QString& title, const QByteArray& printout);
    // The job let go, as an administrator's "release all held jobs" does.
    void releaseJob(int id);
    // The server stops answering, as one whose process hangs does: it still takes connections, and
    // answers what they asked once thawed. Stopping or ending the server thaws it first.
    void freeze();
    void thaw();
    // The queue takes jobs again.
    void acceptJobs(const QString& queue);
    // The queue is removed from the server, as an administrator does.
    void removeQueue(const QString& queue);
    // Every job the server was handed, oldest first, once each is done (kept by its queue, cancelled,
    // aborted, or held: a job the program gave up on waits for a release that never comes).
    QList<Job> jobs();
    // Where the server listens.
    QByteArray socket() const;

private:
    void administer(int operation, const QString& queue);
    QList<Job> heldJobs();

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QByteArray m_clientServer;
};

// A print server without printers that closes the kept connection once, as the question whether it
// has any goes out (the request that asks for one printer alone): the connection breaks before
// any answer. Every other question is answered "not found". While it lives the program's prints
// reach it, as they reach a PrintServer.
class ServerThatDropsAConnection {
public:
    ServerThatDropsAConnection();
    ~ServerThatDropsAConnection();
    ServerThatDropsAConnection(const ServerThatDropsAConnection&) = delete;
    ServerThatDropsAConnection& operator=(const ServerThatDropsAConnection&) = delete;
    // How often it was asked whether it has printers (the first is dropped).
    std::atomic<int> printersAsked{0};

private:
    void serve();

    QTemporaryDir m_dir;
    QByteArray m_before;
    int m_listening = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_serving;
};

// A socket on the test's own machine in front of a PrintServer, as a slow or failing network or
// server shows its answers to the program: while it lives the program's prints reach the server
// through it. What becomes of each answer is the plan's choice, by the IPP operation it answers
// (IPP_OP_CREATE_JOB, ...) and its number among the answers so far (from 0); a question the
// server is asked still reaches it whole.
class AnswerProxy {
public:
    struct Fate {
        int delayMs = 0;  // the answer held this long
        int splitMs = 0;  // its header sent, then its body after this pause
        bool drop =
            false;         // once the server answered (and the delay passed), the connection closed: the answer is lost
        int jobState = 0;  // the job's state the answer says (IPP_JSTATE_*), as a server of other ways; 0: as said
    };
    using Plan = std::function<Fate(int operation, int answer)>;
    // Whether a question of the operation is kept from the server, as by one that went silent before it read
    // the question: the server never has it whole, and nothing answers it on that connection.
    using Withheld = std::function<bool(int operation)>;
    AnswerProxy(const PrintServer& server, Plan plan, Withheld withheld = {});
    ~AnswerProxy();
    AnswerProxy(const AnswerProxy&) = delete;
    AnswerProxy& operator=(const AnswerProxy&) = delete;

private:
    void serve();
    void relay(int client);
    Fate fateOf(int operation);
    bool withholds(int operation);
    bool pause(int ms);

    QTemporaryDir m_dir;
    QByteArray m_server;
    QByteArray m_before;
    Plan m_plan;
    Withheld m_withheld;
    int m_listening = -1;
    int m_answers = 0;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_relays;
    std::thread m_serving;
};

// A timer of the test's own, as a window has: it fires only while the program lets events in.
struct WindowTimer {
    WindowTimer();
    QObject owner;
    bool fired = false;
};

// While it lives the program waits on the print server no longer than a test can bear, yet long enough
// for a server that answers on a loaded machine: a server frozen is told within these limits.
class ShortPrintServerWaits {
public:
    ShortPrintServerWaits();
    ~ShortPrintServerWaits();
    ShortPrintServerWaits(const ShortPrintServerWaits&) = delete;
    ShortPrintServerWaits& operator=(const ShortPrintServerWaits&) = delete;

private:
    PrintServerLimits m_before;
};

}  // namespace tablora::test
