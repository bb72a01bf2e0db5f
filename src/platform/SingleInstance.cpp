#include "platform/SingleInstance.h"
#include "platform/PrivateFile.h"
#include "platform/UserFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>

namespace tablora {

namespace {
// The lock lives where only its user can write: in a shared folder such as
// /tmp anyone could make the file first and keep every start from running.
// The home folder tells the workstation's users apart on every system.
QString lockPath(const QString& name, const QString& scope) {
    const QByteArray key = (QDir::homePath() + u'\n' + QDir::cleanPath(scope)).toUtf8();
    const QString tag = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    const QString folder = runtimeFolder();
    makePrivateFolder(folder, {name + QStringLiteral("-*.lock")});
    return QDir(folder).filePath(name + u'-' + tag + QStringLiteral(".lock"));
}
}  // namespace

SingleInstance::SingleInstance(const QString& name, const QString& scope)
    : m_lock(std::make_unique<QLockFile>(lockPath(name, scope))) {
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

// The lock would read the file a link names, and remove the link as a lock left behind.
bool SingleInstance::acquire() { return linkInPlace().isEmpty() && m_lock->tryLock(0); }

QString SingleInstance::linkInPlace() const {
    return isSymbolicLink(fileName()) ? linkRefusedWords(fileName()) : QString();
}

QString SingleInstance::fileName() const { return m_lock->fileName(); }

}  // namespace tablora
