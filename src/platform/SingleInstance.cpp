#include "platform/SingleInstance.h"
#include "platform/LockFile.h"
#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QSysInfo>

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
    : m_lock(std::make_unique<LockFile>(lockPath(name, scope))) {}

SingleInstance::~SingleInstance() {
    if (m_lock->held()) m_lock->release(true);
}

bool SingleInstance::acquire() {
    const QByteArray holder = QByteArray::number(QCoreApplication::applicationPid()) + "\nTablora\n" +
                              QSysInfo::machineHostName().toUtf8() + '\n';
    const LockFile::Outcome outcome = m_lock->take(holder);
    m_notALock = outcome == LockFile::Outcome::Refused || outcome == LockFile::Outcome::Failed ? m_lock->why()
                                                                                               : QString();
    return outcome == LockFile::Outcome::Held;
}

QString SingleInstance::notALock() const { return m_notALock; }

QString SingleInstance::fileName() const { return m_lock->path(); }

}  // namespace tablora
