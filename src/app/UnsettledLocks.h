#pragma once
#include "app/UnsettledList.h"
#include "app/UnsettledWords.h"

#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

namespace tablora {

class LockFile;

// Two copies sharing the settings (a roaming profile at two workstations)
// never write the list over each other's, and never act on one entry both:
// the list is read and written under its lock, held for that alone (never
// while anybody reads a word), and an entry is acted on only by the running
// copy it names, which holds its own lock beside the list while it runs.

// The list's lock, taken within a few seconds or not at all (why() says why).
class ListLock {
public:
    ListLock();
    ~ListLock();
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;
    bool held() const { return m_held; }
    const QString& why() const { return m_why; }

private:
    std::unique_ptr<LockFile> m_lock;
    bool m_held = false;
    QString m_why;
};

// This running copy: its id and its lock, made as it first notes or takes an
// entry and held until the copy ends.
class RunningCopy {
public:
    RunningCopy();
    ~RunningCopy();
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;
    // Its id, its lock held first; empty when the lock cannot be made (why()).
    QString take();
    const QString& id() const { return m_id; }
    const QString& why() const { return m_why; }

private:
    QString m_id;
    std::unique_ptr<LockFile> m_lock;
    QString m_why;
};

// What a sign-in found in the list: the entries of this data source it took
// (marked as this copy's under the list's lock, before anything is told or
// written), those another running copy holds, those noted on another data
// source, and what it tells of the list and its locks.
struct Claimed {
    std::vector<NotedWork> mine;
    std::vector<NotedWork> heldElsewhere;
    std::vector<NotedWork> otherSource;
    QList<Told> told;
};
// Entries already known to this run (`known`, by id) are left as they are.
Claimed claimEntries(RunningCopy& copy, const QString& dataSource, const QSet<QString>& known);

// Notes the work in the list, held by this copy (its id given): empty once
// noted, the reason otherwise. What reading the list set aside is added to `told`.
QString noteEntry(RunningCopy& copy, NotedWork& work, QList<Told>& told);
// Takes these entries (by id) off the list: empty once done, the reason otherwise.
QString forgetEntries(const QSet<QString>& ids, QList<Told>& told);

}  // namespace tablora
