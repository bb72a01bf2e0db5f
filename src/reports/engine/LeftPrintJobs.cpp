#include "reports/engine/LeftPrintJobs.h"
#include "platform/LockFile.h"
#include "platform/PrivateFile.h"
#include "platform/Prompt.h"
#include "platform/Refusal.h"
#include "platform/RunState.h"
#include "platform/Settings.h"
#include "platform/TaskProgress.h"
#include "reports/engine/PrintServerLink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

namespace tablora {

namespace {

// The list holds a few entries; one far larger is none of the program's.
constexpr qint64 kLeftListBytes = qint64{1024} * 1024;
// A copy writing the list is waited for no longer than this, looked at again this often.
constexpr int kLeftListLockMs = 2000;
constexpr unsigned long kLeftListPollMs = 20;

const QString kLeftJobWhat = QStringLiteral("held print job");

// A job this run knows is left to cancel, and whether the file keeps it for the next start.
struct KnownJob {
    LeftPrintJob job;
    bool noted = false;
};

std::vector<KnownJob>& knownJobs() {
    static std::vector<KnownJob> known;
    return known;
}

// Why the file could not keep a job, named at close; a list that cannot be read is told once a run.
struct LeftListState {
    QString notNoted;
    bool faultTold = false;
};
LeftListState& leftListState() {
    static LeftListState state;
    return state;
}

const ClearedWithRun g_leftJobsCleared([] {
    knownJobs().clear();
    leftListState() = {};
});

QString shownFile(const QString& path) { return QDir::toNativeSeparators(path); }

const QString kStillHeld = QStringLiteral(
    " A printout Tablora gave up on may still be held on a print server: do not let held jobs go there; cancel "
    "them, or ask IT to.");

QJsonObject leftJobJson(const LeftPrintJob& job) {
    return {{QStringLiteral("what"), kLeftJobWhat},
            {QStringLiteral("server"), QString::fromUtf8(job.server)},
            {QStringLiteral("port"), job.port},
            {QStringLiteral("queue"), QString::fromUtf8(job.queue)},
            {QStringLiteral("id"), job.id},
            {QStringLiteral("name"), QString::fromUtf8(job.name)},
            {QStringLiteral("user"), QString::fromUtf8(job.user)},
            {QStringLiteral("documents"), job.documents},
            {QStringLiteral("printer"), job.printer},
            {QStringLiteral("title"), job.title},
            {QStringLiteral("mayPrint"), job.mayPrint}};
}

// A field of an entry as written: present and of its type; a number exactly whole, within its bounds.
bool readText(const QJsonObject& o, const QString& key, bool needed, QString& into, QString& why) {
    const QJsonValue value = o.value(key);
    if (!value.isString() || (needed && value.toString().isEmpty())) {
        why = QStringLiteral("its %1 is not a text").arg(key);
        return false;
    }
    into = value.toString();
    return true;
}
bool readWhole(const QJsonObject& o, const QString& key, int lowest, int highest, int& into, QString& why) {
    const QJsonValue value = o.value(key);
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number != std::floor(number) || number < lowest || number > highest) {
        why = QStringLiteral("its %1 is not a whole number from %2 to %3").arg(key).arg(lowest).arg(highest);
        return false;
    }
    into = int(number);
    return true;
}

std::optional<LeftPrintJob> leftJobOf(const QJsonValue& value, QString& why) {
    if (!value.isObject()) {
        why = QStringLiteral("an entry is not a record");
        return std::nullopt;
    }
    const QJsonObject o = value.toObject();
    if (o.value(QStringLiteral("what")).toString() != kLeftJobWhat) {
        why = QStringLiteral("an entry is not a held print job");
        return std::nullopt;
    }
    LeftPrintJob job;
    QString server, queue, name, user;
    const bool read = readText(o, QStringLiteral("server"), true, server, why) &&
                      readWhole(o, QStringLiteral("port"), 0, 65535, job.port, why) &&
                      readText(o, QStringLiteral("queue"), true, queue, why) &&
                      readWhole(o, QStringLiteral("id"), 0, 0x7fffffff, job.id, why) &&
                      readText(o, QStringLiteral("name"), true, name, why) &&
                      readText(o, QStringLiteral("user"), true, user, why) &&
                      readWhole(o, QStringLiteral("documents"), 0, 1, job.documents, why) &&
                      readText(o, QStringLiteral("printer"), false, job.printer, why) &&
                      readText(o, QStringLiteral("title"), false, job.title, why);
    if (!read) return std::nullopt;
    if (!o.value(QStringLiteral("mayPrint")).isBool()) {
        why = QStringLiteral("its mayPrint is not true or false");
        return std::nullopt;
    }
    job.mayPrint = o.value(QStringLiteral("mayPrint")).toBool();
    job.server = server.toUtf8();
    job.queue = queue.toUtf8();
    job.name = name.toUtf8();
    job.user = user.toUtf8();
    return job;
}

// A free name beside the list for what is set aside: it says so.
QString leftAsideName() {
    for (int n = 1; n < 1000; ++n) {
        const QString name = settingsFile(QStringLiteral("LeftPrintJobs.unreadable-%1.json").arg(n));
        if (!QFileInfo::exists(name) && !isSymbolicLink(name)) return name;
    }
    return {};
}

void tellLeftListFault(const QString& words) {
    Prompt::message(words + kStillHeld, QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
}

// The list as written, or why it cannot be read (nothing of it is then written over). What cannot be read of
// it is set aside beside it and told.
struct LeftList {
    std::vector<LeftPrintJob> jobs;
    QString fault;
};

// Sets the whole list aside; false, with the fault, when it could not be.
bool setListAside(LeftList& list, const QString& why) {
    const QString path = leftPrintJobsFile();
    const QString aside = leftAsideName();
    if (aside.isEmpty() || !QFile::rename(path, aside)) {
        list.fault = QStringLiteral("%1 cannot be read (%2), and could not be set aside.").arg(shownFile(path), why);
        return false;
    }
    tellLeftListFault(QStringLiteral("Tablora could not read its list of printouts to cancel, %1: %2. It was set "
                                     "aside as %3.")
                          .arg(shownFile(path), why, shownFile(aside)));
    return true;
}

LeftList readLeftList() {
    LeftList list;
    const QString path = leftPrintJobsFile();
    const PrivateRead read = readPrivateFile(path, kLeftListBytes);
    if (read.outcome == PrivateRead::Missing) return list;
    if (read.outcome == PrivateRead::TooLarge) {
        setListAside(list, QStringLiteral("it is larger than Tablora writes it"));
        return list;
    }
    if (read.outcome != PrivateRead::Read) {
        list.fault = read.error;
        return list;
    }
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(read.bytes, &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isArray()) {
        setListAside(list, QStringLiteral("it is not a list Tablora writes"));
        return list;
    }
    QJsonArray unreadable;
    QStringList whys;
    for (const auto& value : document.array()) {
        QString why;
        if (const std::optional<LeftPrintJob> job = leftJobOf(value, why)) {
            list.jobs.push_back(*job);
        } else {
            unreadable.append(value);
            whys << why;
        }
    }
    if (unreadable.isEmpty()) return list;
    // What can be read stays; the rest is set aside, never settled or written over.
    const QString aside = leftAsideName();
    QString failed = aside.isEmpty() ? QStringLiteral("no name is free beside it")
                                     : writePrivateFile(aside, QJsonDocument(unreadable).toJson());
    if (failed.isEmpty()) {
        QJsonArray kept;
        for (const LeftPrintJob& job : list.jobs) kept.append(leftJobJson(job));
        failed = writePrivateFile(path, QJsonDocument(kept).toJson());
    }
    if (!failed.isEmpty()) {
        list.jobs.clear();
        list.fault = failed;
        return list;
    }
    tellLeftListFault(QStringLiteral("Tablora could not read all of its list of printouts to cancel, %1 (%2). What "
                                     "it could not read was set aside as %3.")
                          .arg(shownFile(path), whys.join(QStringLiteral("; ")), shownFile(aside)));
    return list;
}

QString writeLeftList(const std::vector<LeftPrintJob>& jobs) {
    const QString path = leftPrintJobsFile();
    if (jobs.empty()) return removePrivateFile(path);
    QJsonArray kept;
    for (const LeftPrintJob& job : jobs) kept.append(leftJobJson(job));
    return writePrivateFile(path, QJsonDocument(kept).toJson());
}

// Two copies sharing the settings never write the list over each other's; the lock is waited for briefly,
// never through a link nor on what stands in its place and is no lock (platform/LockFile.h).
class LeftListLock {
public:
    LeftListLock() : m_lock(leftPrintJobsFile() + QStringLiteral(".lock")) {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            const LockFile::Outcome outcome = m_lock.take();
            if (outcome == LockFile::Outcome::Held) {
                m_held = true;
                return;
            }
            if (outcome != LockFile::Outcome::HeldElsewhere) {
                m_why = m_lock.why();
                return;
            }
            if (waited.elapsed() >= kLeftListLockMs) return;
            QThread::msleep(kLeftListPollMs);
        }
    }
    ~LeftListLock() {
        if (m_held) m_lock.release(true);
    }
    LeftListLock(const LeftListLock&) = delete;
    LeftListLock& operator=(const LeftListLock&) = delete;
    bool held() const { return m_held; }
    // Why it could not be taken when no other Tablora holds it (a folder that cannot be written, a FIFO in its
    // place); empty otherwise.
    const QString& why() const { return m_why; }

private:
    LockFile m_lock;
    bool m_held = false;
    QString m_why;
};

QString leftListBusy() {
    return QStringLiteral("%1 is being written by another Tablora with these settings")
        .arg(shownFile(leftPrintJobsFile()));
}

// The list read under its lock; a fault is told once a run.
LeftList readLeftListTelling(const LeftListLock& lock) {
    LeftList list = lock.held() ? readLeftList() : LeftList{{}, lock.why().isEmpty() ? leftListBusy() : lock.why()};
    // Another copy writing it is no fault; a lock that could not be taken for any other reason is one.
    if (!list.fault.isEmpty() && (lock.held() || !lock.why().isEmpty()) && !leftListState().faultTold) {
        leftListState().faultTold = true;
        tellLeftListFault(QStringLiteral("Tablora could not read its list of printouts to cancel: ") + list.fault);
    }
    return list;
}

std::vector<KnownJob>::iterator knownByName(const QByteArray& name) {
    return std::find_if(knownJobs().begin(), knownJobs().end(),
                        [&](const KnownJob& known) { return known.job.name == name; });
}

// What the file holds joins what this run knows; a job noted once and gone from it was settled by another copy.
void mergeLeftList(const LeftList& list) {
    if (!list.fault.isEmpty()) return;
    std::vector<KnownJob>& known = knownJobs();
    known.erase(std::remove_if(known.begin(), known.end(),
                               [&](const KnownJob& k) {
                                   return k.noted &&
                                          std::none_of(list.jobs.cbegin(), list.jobs.cend(),
                                                       [&](const LeftPrintJob& j) { return j.name == k.job.name; });
                               }),
                known.end());
    for (const LeftPrintJob& job : list.jobs) {
        const auto it = knownByName(job.name);
        if (it == known.end())
            known.push_back({job, true});
        else
            it->noted = true;
    }
}

void refreshKnownJobs() {
    // No list is no job left: nothing to wait for.
    const QString path = leftPrintJobsFile();
    if (!QFileInfo::exists(path) && !isSymbolicLink(path)) return mergeLeftList({});
    const LeftListLock lock;
    mergeLeftList(readLeftListTelling(lock));
}

// The jobs settled are taken off the list; one that stays on it is only looked at again.
void forgetLeftJobs(const QList<QByteArray>& names) {
    if (names.isEmpty()) return;
    std::vector<KnownJob>& known = knownJobs();
    known.erase(
        std::remove_if(known.begin(), known.end(), [&](const KnownJob& k) { return names.contains(k.job.name); }),
        known.end());
    const LeftListLock lock;
    LeftList list = readLeftListTelling(lock);
    if (!list.fault.isEmpty()) return;
    const auto before = list.jobs.size();
    list.jobs.erase(std::remove_if(list.jobs.begin(), list.jobs.end(),
                                   [&](const LeftPrintJob& job) { return names.contains(job.name); }),
                    list.jobs.end());
    if (list.jobs.size() != before) writeLeftList(list.jobs);
}

// --- what the print server says of a job ---

struct JobRecord {
    int id = 0;
    int state = 0;
    QByteArray name;
    QByteArray user;
    int documents = 0;
};

const char* const kRecordAsked[] = {"job-id", "job-name", "job-state", "number-of-documents",
                                    "job-originating-user-name"};

// The jobs of the answer, group by group.
QList<JobRecord> recordsOf(ipp_t* response) {
    QList<JobRecord> records;
    JobRecord record;
    const auto keep = [&] {
        if (record.id > 0) records << record;
        record = {};
    };
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        const char* attribute = ippGetName(a);
        if (!attribute) {
            keep();
            continue;
        }
        if (ippGetGroupTag(a) != IPP_TAG_JOB) continue;
        const QByteArray key(attribute);
        if (key == "job-id") record.id = ippGetInteger(a, 0);
        if (key == "job-state") record.state = ippGetInteger(a, 0);
        if (key == "number-of-documents") record.documents = ippGetInteger(a, 0);
        if (key == "job-name") record.name = ippGetString(a, 0, nullptr);
        if (key == "job-originating-user-name") record.user = ippGetString(a, 0, nullptr);
    }
    keep();
    return records;
}

// The job on the queue by its id (none when the server knows no such job); false when the server was not heard.
bool askRecord(http_t* http, const ServerLink& link, const QByteArray& queue, int id, std::optional<JobRecord>& found) {
    ipp_t* response = ask(http, link, [&] {
        ipp_t* question = link.request(IPP_OP_GET_JOB_ATTRIBUTES, queue);
        ippAddInteger(question, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
        ippAddStrings(question, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(std::size(kRecordAsked)), nullptr, kRecordAsked);
        return question;
    });
    const ServerAnswer answer = lastAnswer(response);
    const QList<JobRecord> records = answer.ok() ? recordsOf(response) : QList<JobRecord>();
    ippDelete(response);
    found.reset();
    for (const JobRecord& record : records)
        if (record.id == id) found = record;
    return answer.heard;
}

// The user's jobs on the queue not yet done; false when the server was not heard.
bool askActiveRecords(http_t* http, const ServerLink& link, const LeftPrintJob& job, QList<JobRecord>& found) {
    ipp_t* response = ask(http, link, [&] {
        ipp_t* question = link.request(IPP_OP_GET_JOBS, job.queue);
        ippAddBoolean(question, IPP_TAG_OPERATION, "my-jobs", 1);
        ippAddString(question, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
        ippAddStrings(question, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(std::size(kRecordAsked)), nullptr, kRecordAsked);
        return question;
    });
    const ServerAnswer answer = lastAnswer(response);
    found = answer.ok() ? recordsOf(response) : QList<JobRecord>();
    ippDelete(response);
    return answer.heard;
}

// The server's record proves the job this print's: its name carries the print's own mark, and neither its
// user nor its documents are other than those it was made with.
bool provenOwn(const JobRecord& record, const LeftPrintJob& job) {
    return record.name == job.name && record.user == job.user && record.documents <= job.documents;
}

ServerAnswer cancelLeftJob(http_t* http, const ServerLink& link, const LeftPrintJob& job, int id) {
    ipp_t* cancel = link.request(IPP_OP_CANCEL_JOB, job.queue);
    ippAddInteger(cancel, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ipp_t* response = cupsDoRequest(http, cancel, "/jobs/");
    const ServerAnswer answer = lastAnswer(response);
    ippDelete(response);
    return answer;
}

QString printoutNamed(const LeftPrintJob& job) {
    return QStringLiteral("The printout \"%1\"").arg(job.title.isEmpty() ? QStringLiteral("Tablora") : job.title);
}

QString notCancelledWords(const LeftPrintJob& job, int id, const QString& said) {
    QString reason = said.trimmed();
    while (reason.endsWith(u'.')) reason.chop(1);
    return printoutNamed(job) +
           QStringLiteral(
               " that Tablora gave up on is held on the printer %1 as job %2, and the print server did not "
               "cancel it: %3. Once let go, it prints: cancel it on the print server, or ask IT to.")
               .arg(job.printer)
               .arg(id)
               .arg(reason);
}

QString letGoWords(const LeftPrintJob& job, int state) {
    QString became = QStringLiteral("has printed");
    if (state == IPP_JSTATE_PROCESSING) became = QStringLiteral("is printing");
    if (state == IPP_JSTATE_STOPPED)
        became = QStringLiteral("was stopped part way through (it may go on when the printer is started again)");
    return printoutNamed(job) +
           QStringLiteral(
               " that Tablora told as not printed was let go on the print server after Tablora gave it up, "
               "and %1 on the printer %2: check whether it was also printed again.")
               .arg(became, job.printer);
}

// What became of one job over the link: settled (with what to tell, if anything), or not heard.
struct SettledJob {
    bool heard = false;
    QString told;
};

// A job told as not printed is kept from printing while it has not begun; one let go by the program prints.
bool toBeStopped(const JobRecord& record, const LeftPrintJob& job) {
    return record.state == IPP_JSTATE_HELD || (record.state == IPP_JSTATE_PENDING && !job.mayPrint);
}

// What is told of a job that is not to be stopped: that one told as not printed began printing after all.
QString begunWords(const JobRecord& record, const LeftPrintJob& job) {
    const bool begun = record.state == IPP_JSTATE_PROCESSING || record.state == IPP_JSTATE_STOPPED ||
                       record.state == IPP_JSTATE_COMPLETED;
    return begun && !job.mayPrint ? letGoWords(job, record.state) : QString();
}

SettledJob settleOne(http_t* http, const ServerLink& link, const LeftPrintJob& job) {
    SettledJob settled;
    std::optional<JobRecord> own;
    if (job.id > 0) {
        std::optional<JobRecord> record;
        if (!askRecord(http, link, job.queue, job.id, record)) return settled;
        if (record && provenOwn(*record, job)) own = record;
    } else {
        QList<JobRecord> records;
        if (!askActiveRecords(http, link, job, records)) return settled;
        for (const JobRecord& record : records)
            if (provenOwn(record, job)) own = record;
    }
    settled.heard = true;
    // Gone, or a job of another print, another copy or another server's life: left alone.
    if (!own) return settled;
    if (!toBeStopped(*own, job)) {
        settled.told = begunWords(*own, job);
        return settled;
    }
    const ServerAnswer cancelled = cancelLeftJob(http, link, job, own->id);
    settled.heard = cancelled.heard;
    if (!cancelled.heard || cancelled.ok()) return settled;
    // Another copy sharing these settings, or IT, may have settled it since it was read: told as it now stands.
    std::optional<JobRecord> now;
    settled.heard = askRecord(http, link, job.queue, own->id, now);
    if (!settled.heard || !now || !provenOwn(*now, job)) return settled;
    settled.told = toBeStopped(*now, job) ? notCancelledWords(job, own->id, cancelled.said) : begunWords(*now, job);
    return settled;
}

QString printoutsListed(const std::vector<const LeftPrintJob*>& jobs) {
    QStringList named;
    for (const LeftPrintJob* job : jobs)
        named << QStringLiteral("\"%1\" on %2")
                     .arg(job->title.isEmpty() ? QStringLiteral("Tablora") : job->title, job->printer);
    return named.join(QStringLiteral("; "));
}

}  // namespace

QString leftPrintJobsFile() { return settingsFile(QStringLiteral("LeftPrintJobs.json")); }

void keepLeftPrintJob(const LeftPrintJob& job) {
    std::vector<KnownJob>& known = knownJobs();
    if (knownByName(job.name) == known.end()) known.push_back({job, false});
    const LeftListLock lock;
    LeftList list = readLeftListTelling(lock);
    QString failed = list.fault;
    if (failed.isEmpty()) {
        mergeLeftList(list);
        if (std::none_of(list.jobs.cbegin(), list.jobs.cend(),
                         [&](const LeftPrintJob& j) { return j.name == job.name; }))
            list.jobs.push_back(job);
        failed = writeLeftList(list.jobs);
    }
    if (failed.isEmpty()) {
        knownByName(job.name)->noted = true;
        return;
    }
    knownByName(job.name)->noted = false;
    leftListState().notNoted = failed;
}

void settleLeftJobs(ServerLink& link) {
    refreshKnownJobs();
    std::vector<LeftPrintJob> left;
    for (const KnownJob& known : knownJobs())
        if (PrintServerAddress{known.job.server, known.job.port} == link.address()) left.push_back(known.job);
    QList<QByteArray> settled;
    QStringList told;
    for (const LeftPrintJob& job : left) {
        SettledJob outcome;
        if (!link.run([&](http_t* http) {
                outcome = settleOne(http, link, job);
                return outcome.heard;
            }))
            break;
        settled << job.name;
        if (!outcome.told.isEmpty()) told << outcome.told;
    }
    forgetLeftJobs(settled);
    for (const QString& words : told) Prompt::message(words, QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
}

void settleLeftPrintJobs() {
    refreshKnownJobs();
    QList<PrintServerAddress> servers;
    for (const KnownJob& known : knownJobs()) {
        const PrintServerAddress server{known.job.server, known.job.port};
        if (!servers.contains(server)) servers << server;
    }
    for (const PrintServerAddress& server : servers) {
        QString fault;
        {
            TaskProgress progress(waitingForPrintServer(), 0);
            ServerLink link(progress, server);
            settleLeftJobs(link);
            if (link.cancelled())
                fault = QStringLiteral("the wait for the print server was cancelled");
            else if (link.stop() != ServerLink::Stop::None)
                fault = link.fault();
        }
        if (fault.isEmpty()) continue;
        std::vector<const LeftPrintJob*> stays;
        for (const KnownJob& known : knownJobs())
            if (PrintServerAddress{known.job.server, known.job.port} == server) stays.push_back(&known.job);
        if (stays.empty()) continue;
        Prompt::message(QStringLiteral("Tablora gave up on printouts that may still be held at the print server %1, "
                                       "and could not cancel them now: %2. They are %3. Tablora cancels them at the "
                                       "next start, or at the next print there; until then, do not let held jobs "
                                       "go there.")
                            .arg(QString::fromUtf8(server.host), fault, printoutsListed(stays)),
                        QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
    }
}

QString leftPrintJobsAtClose() {
    refreshKnownJobs();
    std::vector<const LeftPrintJob*> noted;
    std::vector<const LeftPrintJob*> notNoted;
    for (const KnownJob& known : knownJobs()) (known.noted ? noted : notNoted).push_back(&known.job);
    QString words;
    if (!noted.empty())
        words += QStringLiteral("Tablora gave up on printouts that may still be held on a print server: ") +
                 printoutsListed(noted) +
                 QStringLiteral(". It cancels them at the next start; until then, do not let held jobs go there.\r\n");
    QString notNotedWhy = leftListState().notNoted;
    while (notNotedWhy.endsWith(u'.')) notNotedWhy.chop(1);
    if (!notNoted.empty())
        words += QStringLiteral("Tablora gave up on printouts that may still be held on a print server: ") +
                 printoutsListed(notNoted) + QStringLiteral(", and could not note them for the next start (") +
                 notNotedWhy + QStringLiteral("): cancel them on the print server, or ask IT to.\r\n");
    return words;
}

}  // namespace tablora
