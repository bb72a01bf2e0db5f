#pragma once
#include <QString>
#include <memory>

class QLockFile;

namespace tablora {

// Holds the lock of a running copy of the program: one copy per user of the
// workstation and per data source (scope), so two users can each run theirs.
// Its file is in the user's runtime folder.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name = QStringLiteral("tablora"), const QString& scope = {});
    ~SingleInstance();
    // True when no other copy holds the lock (and this one now holds it).
    // False too, touching nothing, when a symbolic link stands in its place.
    bool acquire();
    QString fileName() const;
    // The words for a link in the lock's place; empty when there is none.
    QString linkInPlace() const;

private:
    std::unique_ptr<QLockFile> m_lock;
};

}  // namespace tablora
