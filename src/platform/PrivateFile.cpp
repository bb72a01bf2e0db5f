#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#else
#include <QSaveFile>
#endif
#include <QIODevice>
#include <cstring>

namespace tablora {

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

QString systemReason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

#ifdef Q_OS_UNIX
// Closes on every path out. Named, not anonymous: PrivateSaveFile's state holds one.
struct PrivateDescriptor {
    int fd = -1;
    ~PrivateDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

namespace {
// The rename is the folder's to keep: until the folder is flushed a power cut may undo it. The system's
// reason when it could not be flushed.
QString flushFolderOf(const QString& path) {
    PrivateDescriptor folder;
    folder.fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                       O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd < 0 || (::fsync(folder.fd) != 0 && errno != EINVAL)) return systemReason(errno);
    return {};
}
}  // namespace
#endif

QString linkInPlaceWords() {
    return QStringLiteral("a symbolic link stands in its place; it was left as it is: remove the link");
}

QString linkRefusedWords(const QString& path) {
    return QStringLiteral("%1 is a symbolic link, not a file of Tablora's: it was left as it is. Remove the link.")
        .arg(nativePath(path));
}

bool isSymbolicLink(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
#else
    return QFileInfo(path).isSymLink();
#endif
}

PrivateRead readPrivateFile(const QString& path, qint64 maxBytes) {
    PrivateRead r;
    const auto tooLarge = [&](qint64 size) {
        r.outcome = PrivateRead::TooLarge;
        r.size = size;
        r.error =
            QStringLiteral("%1 is larger than Tablora writes it (over %2 bytes).").arg(nativePath(path)).arg(maxBytes);
        r.bytes.clear();
        return r;
    };
#ifdef Q_OS_UNIX
    PrivateDescriptor file;
    file.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0) {
        const int code = errno;
        if (code == ENOENT) {
            r.outcome = PrivateRead::Missing;
        } else if (code == ELOOP) {
            r.outcome = PrivateRead::Link;
            r.error = linkRefusedWords(path);
        } else {
            r.error = QStringLiteral("%1 could not be read: %2.").arg(nativePath(path), systemReason(code));
        }
        return r;
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        r.error = QStringLiteral("%1 is not a plain file.").arg(nativePath(path));
        return r;
    }
    if (maxBytes >= 0 && status.st_size > maxBytes) return tooLarge(status.st_size);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = QStringLiteral("%1 could not be read: %2.").arg(nativePath(path), systemReason(errno));
            r.bytes.clear();
            return r;
        }
        if (n == 0) break;
        r.bytes.append(buffer, n);
        // It may have grown since it was measured.
        if (maxBytes >= 0 && r.bytes.size() > maxBytes) return tooLarge(r.bytes.size());
    }
    r.outcome = PrivateRead::Read;
#else
    QFile file(path);
    if (!file.exists()) {
        r.outcome = PrivateRead::Missing;
    } else if (!file.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("%1 could not be read: %2.").arg(nativePath(path), file.errorString());
    } else if (maxBytes >= 0 && file.size() > maxBytes) {
        return tooLarge(file.size());
    } else {
        r.bytes = file.readAll();
        r.outcome = PrivateRead::Read;
    }
#endif
    return r;
}

struct PrivateSaveFile::Writing {
#ifdef Q_OS_UNIX
    explicit Writing(const QString&) {}
    QByteArray temporary;  // the new file beside, until it is renamed or removed
    PrivateDescriptor file;
    QFile device;
#else
    explicit Writing(const QString& path) : device(path) {}
    QSaveFile device;
#endif
};

PrivateSaveFile::PrivateSaveFile(const QString& path) : m_path(path), m_writing(std::make_unique<Writing>(path)) {
    if (isSymbolicLink(path)) {
        m_failure = linkInPlaceWords();
        return;
    }
    Writing& w = *m_writing;
#ifdef Q_OS_UNIX
    const QFileInfo info(path);
    // A fresh name, never an existing file or a link planted under the name.
    for (int attempt = 0; attempt < 100 && w.file.fd < 0; ++attempt) {
        w.temporary = QFile::encodeName(info.absolutePath() + u'/' + u'.' + info.fileName() + u'.' +
                                        QString::number(::getpid()) + u'.' + QString::number(attempt));
        w.file.fd = ::open(w.temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (w.file.fd < 0 && errno != EEXIST) break;
    }
    if (w.file.fd < 0) {
        m_failure = systemReason(errno);
        w.temporary.clear();
        return;
    }
    if (::fchmod(w.file.fd, 0600) != 0 || !w.device.open(w.file.fd, QIODevice::WriteOnly)) {
        m_failure = systemReason(errno);
        ::unlink(w.temporary.constData());
        w.temporary.clear();
    }
#else
    if (!w.device.open(QIODevice::WriteOnly)) m_failure = w.device.errorString();
#endif
}

PrivateSaveFile::~PrivateSaveFile() {
#ifdef Q_OS_UNIX
    Writing& w = *m_writing;
    w.device.close();
    if (!w.temporary.isEmpty()) ::unlink(w.temporary.constData());
#endif
}

QIODevice& PrivateSaveFile::device() { return m_writing->device; }

QString PrivateSaveFile::commit() {
    if (!m_failure.isEmpty()) return m_failure;
    Writing& w = *m_writing;
#ifdef Q_OS_UNIX
    const auto fail = [&](const QString& why) {
        w.device.close();
        ::unlink(w.temporary.constData());
        w.temporary.clear();
        return why;
    };
    // A write that failed on the way, or only as the last buffer is flushed.
    if (w.device.error() != QFileDevice::NoError || !w.device.flush()) return fail(w.device.errorString());
    w.device.close();
    if (::fsync(w.file.fd) != 0) return fail(systemReason(errno));
    const int closing = ::close(w.file.fd);
    w.file.fd = -1;
    if (closing != 0) return fail(systemReason(errno));
    // A link put there meanwhile is refused too; rename would only replace it as a name, never write through it.
    if (isSymbolicLink(m_path)) return fail(linkInPlaceWords());
    if (::rename(w.temporary.constData(), QFile::encodeName(m_path).constData()) != 0) return fail(systemReason(errno));
    w.temporary.clear();
    return flushFolderOf(m_path);
#else
    if (isSymbolicLink(m_path)) {
        w.device.cancelWriting();
        return linkInPlaceWords();
    }
    if (!w.device.flush() || !w.device.commit()) return w.device.errorString();
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
    return {};
}

QString writePrivateFile(const QString& path, const QByteArray& bytes) {
    if (isSymbolicLink(path)) return linkRefusedWords(path);
    PrivateSaveFile file(path);
    QString failed = file.openFailure();
    if (failed.isEmpty()) {
        file.device().write(bytes);
        failed = file.commit();
    }
    return failed.isEmpty() ? QString() : QStringLiteral("%1 could not be written: %2.").arg(nativePath(path), failed);
}

QStringList unfinishedWrites(const QString& path) {
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    // The names PrivateSaveFile gives: "." the name "." a process id "." an attempt.
    const QRegularExpression begun(
        QStringLiteral("^\\.%1\\.\\d+\\.\\d+$").arg(QRegularExpression::escape(info.fileName())));
    QStringList found;
    for (const QString& name :
         folder.entryList({u'.' + info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System,
                          QDir::Time | QDir::Reversed)) {
        const QString file = folder.filePath(name);
        if (begun.match(name).hasMatch() && !isSymbolicLink(file) && QFileInfo(file).isFile()) found << file;
    }
    return found;
}

QString finishUnfinishedWrite(const QString& temporary, const QString& path) {
    if (isSymbolicLink(temporary)) return linkRefusedWords(temporary);
    if (isSymbolicLink(path)) return linkRefusedWords(path);
#ifdef Q_OS_UNIX
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        return QStringLiteral("%1 could not be put in the place of %2: %3.")
            .arg(nativePath(temporary), nativePath(path), systemReason(errno));
    const QString flushed = flushFolderOf(path);
    if (!flushed.isEmpty()) return QStringLiteral("%1 could not be written: %2.").arg(nativePath(path), flushed);
#else
    QFile::remove(path);
    if (!QFile::rename(temporary, path))
        return QStringLiteral("%1 could not be put in the place of %2.").arg(nativePath(temporary), nativePath(path));
#endif
    return {};
}

QString removePrivateFile(const QString& path) {
    if (isSymbolicLink(path)) return linkRefusedWords(path);
    QFile file(path);
    if (file.exists() && !file.remove())
        return QStringLiteral("%1 could not be removed: %2.").arg(nativePath(path), file.errorString());
    return {};
}

}  // namespace tablora
