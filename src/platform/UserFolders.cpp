#include "platform/UserFolders.h"

#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <fcntl.h>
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

QString& chosenTemporary() {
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

QString temporaryFolder() {
    const QString& chosen = chosenTemporary();
    return chosen.isEmpty() ? QDir::tempPath() : chosen;
}

void setTemporaryFolder(const QString& folder) { chosenTemporary() = folder; }

namespace {
std::optional<uint>& pretendedUser() {
    static std::optional<uint> id;
    return id;
}

constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Nobody but the owner, whose own bits stay: a folder or file made read-only stays so.
void keepToOwner(const QString& path) {
    const QFileDevice::Permissions now = QFile::permissions(path);
    if (now & kOthers) QFile::setPermissions(path, now & kOwnerAll);
}

void tell(QString* reason, const QString& text) {
    if (reason) *reason = text;
}

// The folder, made when missing; a symbolic link as the folder it names. Empty when there is none.
QString existingFolder(const QString& folder) {
    const QString path = QFileInfo(QDir::cleanPath(folder)).absoluteFilePath();
    if (!QFileInfo::exists(path) && QDir().mkpath(QFileInfo(path).absolutePath())) QDir().mkdir(path, kOwnerAll);
    const QFileInfo made(path);
    return made.isDir() ? made.canonicalFilePath() : QString();
}

// What this process may really do, root too: a folder marked immutable or on a
// read-only file system takes nothing whatever its mode says.
bool mayWriteIn(const QString& folder) {
#ifdef Q_OS_UNIX
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(folder).isWritable();
#endif
}

// Its owner shares it on purpose: with a group (setgid, or the group may
// write) or with everyone (sticky, as /tmp, or others may write).
bool sharedOnPurpose(const QString& folder) {
#ifdef Q_OS_UNIX
    struct stat status {};
    return ::stat(QFile::encodeName(folder).constData(), &status) != 0 ||
           (status.st_mode & (S_ISGID | S_IWGRP | S_ISVTX | S_IWOTH)) != 0;
#else
    return (QFile::permissions(folder) & (QFileDevice::WriteGroup | QFileDevice::WriteOther)) != 0;
#endif
}

constexpr QDir::Filters kEverything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

bool holdsOnly(const QDir& dir, const QStringList& ownFiles) {
    return dir.entryList(kEverything).size() == dir.entryList(ownFiles, kEverything | QDir::CaseSensitive).size();
}

// The folder as judged: empty when refused; changeable when it is the user's and this process may write in it.
struct Judged {
    QString path;
    bool changeable = false;
};

Judged judge(const QString& folder, QString* reason) {
    const QString path = existingFolder(folder);
    const QString shown = QDir::toNativeSeparators(folder);
    if (path.isEmpty()) {
        tell(reason, QStringLiteral("The folder %1 could not be made.").arg(shown));
        return {};
    }
    const bool own = QFileInfo(path).ownerId() == runningUserId();
    const bool writable = mayWriteIn(path);
    if (!own && writable) {
        tell(reason, QStringLiteral("The folder %1 belongs to another user of this computer.").arg(shown));
        return {};
    }
    return {path, own && writable};
}

}  // namespace

void setRunningUserId(std::optional<uint> id) { pretendedUser() = id; }

uint runningUserId() {
#ifdef Q_OS_UNIX
    return pretendedUser().value_or(uint(::geteuid()));
#else
    return pretendedUser().value_or(uint(-2));  // what QFileInfo::ownerId gives where owners are not told
#endif
}

bool mayUseFolder(const QString& folder, QString* reason) { return !judge(folder, reason).path.isEmpty(); }

bool makePrivateFolder(const QString& folder, const QStringList& ownFiles, QString* reason) {
    const Judged judged = judge(folder, reason);
    if (!judged.changeable) return !judged.path.isEmpty();
    const QDir dir(judged.path);
    for (const QFileInfo& file :
         dir.entryInfoList(ownFiles, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive))
        if (!file.isSymLink() && file.ownerId() == runningUserId()) keepToOwner(file.absoluteFilePath());
    if (!sharedOnPurpose(judged.path) && holdsOnly(dir, ownFiles)) keepToOwner(judged.path);
    return true;
}

// chmod follows a link: the file a link names is not the program's to change.
void makePrivateFile(const QString& file) {
    if (!isSymbolicLink(file)) QFile::setPermissions(file, kOwnerOnly);
}

void keepNewFilesPrivate() {
#ifdef Q_OS_UNIX
    ::umask(S_IRWXG | S_IRWXO);
#endif
}

}  // namespace tablora
