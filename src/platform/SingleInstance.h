#pragma once
#include <QString>
#include <memory>

class QLockFile;

namespace tablora {

// Holds the workstation-wide lock of a running copy of the program.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name = QStringLiteral("tablora"));
    ~SingleInstance();
    // True when no other copy holds the lock (and this one now holds it).
    bool acquire();

private:
    std::unique_ptr<QLockFile> m_lock;
};

}  // namespace tablora
