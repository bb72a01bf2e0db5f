#include "platform/LockFile.h"
#include "platform/PrivateFile.h"

#include <QFile>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace tablora {

namespace {

#ifdef Q_OS_UNIX
// What stands in a lock's place when it is no plain file.
QString notALock(const QString& path, mode_t mode) {
    if (S_ISLNK(mode)) return linkRefusedWords(path);
    const char* what = S_ISDIR(mode)                    ? "a folder"
                       : S_ISFIFO(mode)                 ? "a named pipe"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : "not a plain file";
    return QStringLiteral("%1 is %2, not a lock file of Tablora's: it was left as it is. Remove it.")
        .arg(nativePath(path), QLatin1String(what));
}

// Whether the path still names the file open on fd: a lock removed and made again meanwhile is another lock.
bool stillNamed(const QByteArray& path, int fd) {
    struct stat named {};
    struct stat open {};
    return ::lstat(path.constData(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

constexpr int kMissing = -2;
#endif
}  // namespace

LockFile::LockFile(QString path) : m_path(std::move(path)) {}

LockFile::~LockFile() { release(false); }

#ifdef Q_OS_UNIX

// The file opened without following a link and without waiting on what stands there (a FIFO's other
// end, a device); -1 with why() set and `failure` Refused or Failed, or kMissing when it is not there
// and is not to be made.
int LockFile::open(bool create, Outcome& failure) {
    failure = Outcome::Refused;
    const QByteArray name = QFile::encodeName(m_path);
    struct stat status {};
    if (::lstat(name.constData(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            m_why = notALock(m_path, status.st_mode);
            return -1;
        }
    } else if (errno != ENOENT) {
        m_why = QStringLiteral("%1 could not be read: %2.").arg(nativePath(m_path), systemReason(errno));
        failure = Outcome::Failed;
        return -1;
    } else if (!create) {
        return kMissing;
    }
    // Opened for writing where it may be: a network file system locks only such a file.
    const int common = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(name.constData(), O_RDWR | (create ? O_CREAT : 0) | common, 0600);
    int code = errno;
    // A lock that stands in a folder that may only be read is still held: what it guards tells why it cannot
    // be written.
    if (fd < 0 && (code == EROFS || code == EACCES || code == EPERM)) {
        fd = ::open(name.constData(), O_RDONLY | common);
        if (fd < 0 && errno != ENOENT) code = errno;
    }
    if (fd < 0) {
        if (code == ENOENT && !create) return kMissing;
        if (code == ELOOP) {
            m_why = linkRefusedWords(m_path);
        } else if (::lstat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
            m_why = notALock(m_path, status.st_mode);
        } else {
            m_why = QStringLiteral("%1 could not be made: %2.").arg(nativePath(m_path), systemReason(code));
            failure = Outcome::Failed;
        }
        return -1;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        m_why = notALock(m_path, status.st_mode);
        ::close(fd);
        return -1;
    }
    return fd;
}

LockFile::Outcome LockFile::take(const QByteArray& holder) {
    if (held()) return Outcome::Held;
    m_why.clear();
    const QByteArray name = QFile::encodeName(m_path);
    // A lock removed by its holder as this one opened it is made again, once or twice.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Outcome failure = Outcome::Failed;
        const int fd = open(true, failure);
        if (fd < 0) return failure;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int code = errno;
            ::close(fd);
            if (code == EWOULDBLOCK) return Outcome::HeldElsewhere;
            m_why = QStringLiteral("%1 could not be locked: %2.").arg(nativePath(m_path), systemReason(code));
            return Outcome::Failed;
        }
        if (!stillNamed(name, fd)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR) {
            ::fchmod(fd, 0600);
            if (!holder.isEmpty() && (::ftruncate(fd, 0) != 0 ||
                                      ::pwrite(fd, holder.constData(), size_t(holder.size()), 0) != holder.size())) {
                m_why = QStringLiteral("%1 could not be written: %2.").arg(nativePath(m_path), systemReason(errno));
                release(true);
                return Outcome::Failed;
            }
        }
        return Outcome::Held;
    }
    return Outcome::HeldElsewhere;
}

LockFile::Outcome LockFile::probe(bool removeIfFree) {
    if (held()) return Outcome::Held;
    m_why.clear();
    Outcome failure = Outcome::Failed;
    const int fd = open(false, failure);
    if (fd == kMissing) return Outcome::Free;
    if (fd < 0) return failure;
    Outcome outcome = Outcome::Free;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        outcome = code == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed;
        if (outcome == Outcome::Failed)
            m_why = QStringLiteral("%1 could not be locked: %2.").arg(nativePath(m_path), systemReason(code));
    } else if (removeIfFree) {
        const QByteArray name = QFile::encodeName(m_path);
        if (stillNamed(name, fd)) ::unlink(name.constData());
    }
    ::close(fd);
    return outcome;
}

void LockFile::release(bool remove) {
    if (m_fd < 0) return;
    if (remove) {
        const QByteArray name = QFile::encodeName(m_path);
        if (stillNamed(name, m_fd)) ::unlink(name.constData());
    }
    ::close(m_fd);
    m_fd = -1;
}

#else

// Elsewhere the system's lock on a file is not built: nothing is held, and that is told.
int LockFile::open(bool, Outcome& failure) {
    m_why = QStringLiteral("%1 could not be made: this system's file locks are not supported.").arg(nativePath(m_path));
    failure = Outcome::Failed;
    return -1;
}

LockFile::Outcome LockFile::take(const QByteArray&) {
    Outcome failure = Outcome::Failed;
    open(true, failure);
    return failure;
}

LockFile::Outcome LockFile::probe(bool) {
    Outcome failure = Outcome::Failed;
    open(false, failure);
    return failure;
}

void LockFile::release(bool) { m_fd = -1; }

#endif

}  // namespace tablora
