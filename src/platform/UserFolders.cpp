#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tablora {

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerAll = kOwnerOnly | QFileDevice::ExeOwner;

QString& chosenDocuments() {
    static QString folder;
    return folder;
}

QString& chosenRuntime() {
    static QString folder;
    return folder;
}
}  // namespace

QString documentsFolder() {
    const QString& chosen = chosenDocuments();
    return chosen.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : chosen;
}

void setDocumentsFolder(const QString& folder) { chosenDocuments() = folder; }

QString printoutsFolder() { return documentsFolder() + QStringLiteral("/Tablora printouts"); }

QString labelsFolder() { return documentsFolder() + QStringLiteral("/Tablora labels"); }

QString runtimeFolder() {
    const QString& chosen = chosenRuntime();
    return chosen.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : chosen;
}

void setRuntimeFolder(const QString& folder) { chosenRuntime() = folder; }

namespace {
std::optional<uint>& pretendedUser() {
    static std::optional<uint> id;
    return id;
}

uint runningUserId() {
#ifdef Q_OS_UNIX
    return pretendedUser().value_or(uint(::geteuid()));
#else
    return pretendedUser().value_or(uint(-2));  // what QFileInfo::ownerId gives where owners are not told
#endif
}

// Nobody but the owner, whose own bits stay: a folder or file made read-only stays so.
void keepToOwner(const QString& path) { QFile::setPermissions(path, QFile::permissions(path) & kOwnerAll); }

bool refused(QString* reason, const QString& text) {
    if (reason) *reason = text;
    return false;
}

// The folder, made when missing; a symbolic link as the folder it names. Empty when there is none.
QString existingFolder(const QString& folder) {
    const QString path = QFileInfo(QDir::cleanPath(folder)).absoluteFilePath();
    if (!QFileInfo::exists(path) && QDir().mkpath(QFileInfo(path).absolutePath())) QDir().mkdir(path, kOwnerAll);
    const QFileInfo made(path);
    return made.isDir() ? made.canonicalFilePath() : QString();
}
}  // namespace

void setRunningUserId(std::optional<uint> id) { pretendedUser() = id; }

bool makePrivateFolder(const QString& folder, QString* reason) {
    const QString path = existingFolder(folder);
    const QString shown = QDir::toNativeSeparators(folder);
    if (path.isEmpty()) return refused(reason, QStringLiteral("The folder %1 could not be made.").arg(shown));
    if (QFileInfo(path).ownerId() != runningUserId())
        return refused(reason, QStringLiteral("The folder %1 belongs to another user of this computer.").arg(shown));
    keepToOwner(path);
    return true;
}

bool makePrivateWithFiles(const QString& folder, QString* reason) {
    if (!makePrivateFolder(folder, reason)) return false;
    const QDir dir(existingFolder(folder));
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (!file.isSymLink() && file.ownerId() == runningUserId()) keepToOwner(file.absoluteFilePath());
    return true;
}

void makePrivateFile(const QString& file) { QFile::setPermissions(file, kOwnerOnly); }

void keepNewFilesPrivate() {
#ifdef Q_OS_UNIX
    ::umask(S_IRWXG | S_IRWXO);
#endif
}

}  // namespace tablora
