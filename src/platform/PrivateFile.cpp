#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#else
#include <QSaveFile>
#endif

namespace tablora {

namespace {
QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

#ifdef Q_OS_UNIX
QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Closes on every path out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}
#endif
}  // namespace

QString linkRefusedWords(const QString& path) {
    return QStringLiteral("%1 is a symbolic link, not a file of Tablora's: it was left as it is. Remove the link.")
        .arg(shown(path));
}

bool isSymbolicLink(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
#else
    return QFileInfo(path).isSymLink();
#endif
}

PrivateRead readPrivateFile(const QString& path) {
    PrivateRead r;
#ifdef Q_OS_UNIX
    Descriptor file;
    file.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0) {
        const int code = errno;
        if (code == ENOENT) {
            r.outcome = PrivateRead::Missing;
        } else if (code == ELOOP) {
            r.outcome = PrivateRead::Link;
            r.error = linkRefusedWords(path);
        } else {
            r.error = QStringLiteral("%1 could not be read: %2.").arg(shown(path), systemError(code));
        }
        return r;
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        r.error = QStringLiteral("%1 is not a plain file.").arg(shown(path));
        return r;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = QStringLiteral("%1 could not be read: %2.").arg(shown(path), systemError(errno));
            r.bytes.clear();
            return r;
        }
        if (n == 0) break;
        r.bytes.append(buffer, n);
    }
    r.outcome = PrivateRead::Read;
#else
    QFile file(path);
    if (!file.exists()) {
        r.outcome = PrivateRead::Missing;
    } else if (!file.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("%1 could not be read: %2.").arg(shown(path), file.errorString());
    } else {
        r.bytes = file.readAll();
        r.outcome = PrivateRead::Read;
    }
#endif
    return r;
}

QString writePrivateFile(const QString& path, const QByteArray& bytes) {
    if (isSymbolicLink(path)) return linkRefusedWords(path);
#ifdef Q_OS_UNIX
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    Descriptor file;
    // A fresh name, never an existing file or a link planted under the name.
    for (int attempt = 0; attempt < 100 && file.fd < 0; ++attempt) {
        temporary = QFile::encodeName(info.absolutePath() + u'/' + u'.' + info.fileName() + u'.' +
                                      QString::number(::getpid()) + u'.' + QString::number(attempt));
        file.fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file.fd < 0 && errno != EEXIST) break;
    }
    if (file.fd < 0) return QStringLiteral("%1 could not be written: %2.").arg(shown(path), systemError(errno));
    const auto fail = [&](int code) {
        ::unlink(temporary.constData());
        return QStringLiteral("%1 could not be written: %2.").arg(shown(path), systemError(code));
    };
    if (::fchmod(file.fd, 0600) != 0 || !writeAll(file.fd, bytes) || ::fsync(file.fd) != 0) return fail(errno);
    const int closing = ::close(file.fd);
    file.fd = -1;
    if (closing != 0) return fail(errno);
    // rename replaces a link put there meanwhile as a name; it never writes through one.
    if (::rename(temporary.constData(), target.constData()) != 0) return fail(errno);
    return {};
#else
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        return QStringLiteral("%1 could not be written: %2.").arg(shown(path), file.errorString());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {};
#endif
}

QString removePrivateFile(const QString& path) {
    if (isSymbolicLink(path)) return linkRefusedWords(path);
    QFile file(path);
    if (file.exists() && !file.remove())
        return QStringLiteral("%1 could not be removed: %2.").arg(shown(path), file.errorString());
    return {};
}

}  // namespace tablora
