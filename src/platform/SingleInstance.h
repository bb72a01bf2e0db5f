#pragma once
#include <QString>
#include <memory>

namespace tablora {

class LockFile;

// Holds the lock of a running copy of the program: one copy per user of the
// workstation and per data source (scope), so two users can each run theirs.
// Its file is in the user's runtime folder; a copy that ended, however, holds
// nothing.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name = QStringLiteral("tablora"), const QString& scope = {});
    ~SingleInstance();
    // True when no other copy holds the lock (and this one now holds it).
    // False too, touching nothing, when something other than the lock's own
    // file stands in its place (a symbolic link, a FIFO, a folder), or the
    // lock cannot be made: notALock() says which.
    bool acquire();
    QString fileName() const;
    // Why the last acquire() found no lock to take; empty when another copy holds it.
    QString notALock() const;

private:
    std::unique_ptr<LockFile> m_lock;
    QString m_notALock;
};

}  // namespace tablora
