#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>

namespace tablora {

SingleInstance::SingleInstance(const QString& name)
    : m_lock(std::make_unique<QLockFile>(QDir::temp().filePath(name + QStringLiteral(".lock")))) {
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() { return m_lock->tryLock(0); }

}  // namespace tablora
