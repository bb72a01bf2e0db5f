// The running copies' locks beside the list, and the claims a sign-in takes on the list's entries.
#include "app/UnsettledLocks.h"
#include "platform/LockFile.h"
#include "suite/ConnectionSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSysInfo>
#include <QThread>
#include <QUuid>

namespace tablora {

namespace {
// What another copy takes to read or write the list: the list's lock is never waited for longer.
constexpr qint64 kListWaitMs = 5000;
// The pause between two tries for the list's lock: with a wait of 5000 ms, at most about 250 tries
// before it is given up.
constexpr unsigned long kListPollMs = 20;

QByteArray holderWords() {
    return QByteArray::number(QCoreApplication::applicationPid()) + "\nTablora\n" +
           QSysInfo::machineHostName().toUtf8() + '\n';
}

void addTold(QList<Told>& told, const QStringList& texts) {
    for (const QString& text : texts) told << Told{text};
}
}  // namespace

ListLock::ListLock() : m_lock(std::make_unique<LockFile>(listLockFile())) {
    QElapsedTimer waited;
    waited.start();
    // The lock is tried at least once before the time is looked at. Only HeldElsewhere is worth
    // another try; any other failure ends the wait at once with the lock's own reason.
    for (;;) {
        const LockFile::Outcome outcome = m_lock->take();
        if (outcome == LockFile::Outcome::Held) {
            m_held = true;
            return;
        }
        if (outcome != LockFile::Outcome::HeldElsewhere) {
            m_why = m_lock->why();
            return;
        }
        if (waited.elapsed() >= kListWaitMs) {
            m_why = listBusyWords();
            return;
        }
        QThread::msleep(kListPollMs);
    }
}

ListLock::~ListLock() {
    // A constructor that gave up holds nothing, so there is nothing of this object's to let go.
    if (m_held) m_lock->release(true);
}

RunningCopy::RunningCopy() = default;

RunningCopy::~RunningCopy() {
    if (m_lock && m_lock->held()) m_lock->release(true);
}

QString RunningCopy::take() {
    // Later calls give the same id back without touching the lock, so noting and claiming can each
    // call this first.
    if (m_lock && m_lock->held()) return m_id;
    // The id outlives a failed try: the next call tries the same lock file again, and id() may be
    // set while no lock is held.
    if (m_id.isEmpty()) m_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_lock = std::make_unique<LockFile>(copyLockFile(m_id));
    const LockFile::Outcome outcome = m_lock->take(holderWords());
    if (outcome == LockFile::Outcome::Held) return m_id;
    m_why = outcome == LockFile::Outcome::HeldElsewhere
                ? QStringLiteral("%1 is held by another program.").arg(shownPath(copyLockFile(m_id)))
                : m_lock->why();
    m_lock.reset();
    return {};
}

namespace {

enum class Holder { ThisCopy, AnotherCopy, None };

struct Holding {
    Holder holder = Holder::None;
    QString told;
};

// Which running copy holds an entry: only one whose lock a running process holds. A lock left by a copy
// that ended (however it ended, whatever its file says) holds nothing and is removed; something else in
// its place is no copy's lock, and is named.
Holding holderOf(const QString& copy, const RunningCopy& mine) {
    if (copy.isEmpty()) return {};
    // Answered before the probe, which is meant for locks other copies may hold.
    if (copy == mine.id()) return {Holder::ThisCopy, {}};
    LockFile lock(copyLockFile(copy));
    switch (lock.probe(true)) {
    case LockFile::Outcome::HeldElsewhere: return {Holder::AnotherCopy, {}};
    case LockFile::Outcome::Refused: return {Holder::None, notACopyLockWords(lock.why())};
    // Where the lock cannot be examined, its copy is taken to be running: the entry is left alone
    // rather than acted on twice.
    case LockFile::Outcome::Failed: return {Holder::AnotherCopy, lock.why()};
    case LockFile::Outcome::Free:
    case LockFile::Outcome::Held: break;
    }
    return {};
}

// The locks beside the list that copies which ended left behind (a copy's lock file outlives it; only the
// system's lock on it ends with it): removed, so the folder holds no more locks than copies running.
void removeLocksLeftBehind(const RunningCopy& mine) {
    const QDir folder = QFileInfo(unsettledSavesFile()).dir();
    for (const QString& name : folder.entryList({QStringLiteral("UnsettledSaves.*.lock")}, QDir::Files)) {
        // The part between the first and last dots: "UnsettledSaves.ab12.lock" gives "ab12", which
        // the next line passes over because it is no UUID.
        const QString copy = name.section(u'.', 1, -2);
        if (copy != mine.id() && !QUuid::fromString(copy).isNull()) LockFile(folder.filePath(name)).probe(true);
    }
}

QStringList namesOf(const std::vector<NotedWork>& entries, const std::vector<qsizetype>& which) {
    QStringList names;
    for (const qsizetype i : which) {
        const NotedWork& u = entries[std::size_t(i)];
        names << (u.persons ? u.document.name() : QStringLiteral("the audit line \"%1\"").arg(u.line.text));
    }
    return names;
}

}  // namespace

// The list's lock is held from the read to the return, so no other copy can claim the same entries
// in between. Entries reach `mine` only after the list naming this copy has been written; every
// earlier return leaves `mine` empty.
Claimed claimEntries(RunningCopy& copy, const QString& dataSource, const QSet<QString>& known) {
    Claimed claimed;
    const ListLock lock;
    if (!lock.held()) {
        claimed.told << Told{listUnreadWords(lock.why())};
        return claimed;
    }
    NotedList list = readNotedList();
    addTold(claimed.told, list.told);
    if (!list.error.isEmpty()) {
        claimed.told << Told{listUnreadWords(list.error)};
        return claimed;
    }
    removeLocksLeftBehind(copy);
    // Kept by copy id, so several entries of one copy cost one probe and tell its words once.
    QHash<QString, Holding> holders;
    // Positions rather than copies, since one index serves both list.entries and list.kept.
    std::vector<qsizetype> free;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const NotedWork& u = list.entries[i];
        if (known.contains(u.id)) continue;
        if (!ConnectionSettings::sameDataSource(u.dataSource, dataSource)) {
            claimed.otherSource.push_back(u);
            continue;
        }
        auto holding = holders.constFind(u.copy);
        if (holding == holders.cend()) {
            holding = holders.insert(u.copy, holderOf(u.copy, copy));
            if (!holding->told.isEmpty()) claimed.told << Told{holding->told};
        }
        // An entry this copy already holds but the caller did not name as known goes into no
        // group, such as one settled but not yet taken off the list.
        if (holding->holder == Holder::AnotherCopy) claimed.heldElsewhere.push_back(u);
        if (holding->holder == Holder::None) free.push_back(qsizetype(i));
    }
    // With nothing to claim, no copy lock is made and the list is not rewritten.
    if (free.empty()) return claimed;
    const QString id = copy.take();
    if (id.isEmpty()) {
        claimed.told << Told{notClaimedWords(copy.why(), namesOf(list.entries, free))};
        return claimed;
    }
    for (const qsizetype i : free) {
        // Only the holder's id changes in the entry as it was read; its other fields go back as
        // they stood.
        QJsonObject kept = list.kept[i].toObject();
        kept.insert(QStringLiteral("copy"), id);
        list.kept[i] = kept;
    }
    if (const QString error = writeNotedList(list.kept); !error.isEmpty()) {
        claimed.told << Told{notClaimedWords(error, namesOf(list.entries, free))};
        return claimed;
    }
    for (const qsizetype i : free) {
        NotedWork& u = list.entries[std::size_t(i)];
        u.copy = id;
        claimed.mine.push_back(std::move(u));
    }
    return claimed;
}

// The copy's lock is taken before the entry is written, so no entry names a copy whose lock was
// not held at that moment. The work's id is new on each call and stays set even when noting fails.
QString noteEntry(RunningCopy& copy, NotedWork& work, QList<Told>& told) {
    work.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    work.copy = copy.take();
    if (work.copy.isEmpty()) return copy.why();
    const ListLock lock;
    if (!lock.held()) return lock.why();
    NotedList list = readNotedList();
    addTold(told, list.told);
    // Returning here keeps a list that could not be read from being overwritten with this one
    // entry.
    if (!list.error.isEmpty()) return list.error;
    list.kept.append(toJson(work));
    return writeNotedList(list.kept);
}

QString forgetEntries(const QSet<QString>& ids, QList<Told>& told) {
    // Callers may pass an empty set freely: it counts as done, without waiting for the lock.
    if (ids.isEmpty()) return {};
    const ListLock lock;
    if (!lock.held()) return lock.why();
    NotedList list = readNotedList();
    addTold(told, list.told);
    if (!list.error.isEmpty()) return list.error;
    QJsonArray kept;
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (!ids.contains(list.entries[i].id)) kept.append(list.kept[qsizetype(i)]);
    // Equal sizes mean none of the ids was on the list, which also counts as done: of three
    // entries, one match leaves two and is written, no match leaves three and is not.
    if (kept.size() == list.kept.size()) return {};
    return writeNotedList(kept);
}

}  // namespace tablora
