#include "platform/HeldFolder.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tablora {

namespace {

// The folders this process holds: what it copied of patients goes with the process, also where the program
// ends without unwinding or returns from main with a connection still open.
class Held {
public:
    void add(const QString& path) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_paths << path;
    }
    void drop(const QString& path) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_paths.removeAll(path);
    }
    void removeAll() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (const QString& path : std::as_const(m_paths)) QDir(path).removeRecursively();
        m_paths.clear();
    }

private:
    std::mutex m_mutex;
    QStringList m_paths;
};

// Never destroyed: a folder object that outlives the statics still finds it.
Held& held() {
    static Held* const folders = [] {
        auto* made = new Held;
        std::atexit([] { held().removeAll(); });
        return made;
    }();
    return *folders;
}

#ifdef Q_OS_UNIX
// A folder opened as itself, never through a link.
int openFolder(const QByteArray& path) {
    return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// A lock the system drops with the process, however it ends; never waited for.
bool hold(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Another process holds it. A file system that locks no folder (a network one) holds none for anybody: a sweep
// there removes nothing, and the folder is kept unheld.
bool heldElsewhere(int fd) { return !hold(fd) && errno == EWOULDBLOCK; }
#endif

}  // namespace

HeldFolder::HeldFolder(const QString& prefix) {
    const QString parent = temporaryFolder();
    if (!QDir().mkpath(parent)) {
        m_error = QStringLiteral("The temporary folder %1 could not be made.").arg(QDir::toNativeSeparators(parent));
        return;
    }
#ifdef Q_OS_UNIX
    // A sweep of another copy may take a folder just made before it is held, and remove it: another is made.
    for (int tries = 0; tries < 3 && m_fd < 0; ++tries) {
        QByteArray name = QFile::encodeName(QDir(parent).filePath(prefix + QStringLiteral("-XXXXXX")));
        if (!::mkdtemp(name.data())) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        const int fd = openFolder(name);
        struct stat status {};
        if (fd >= 0 && !heldElsewhere(fd) && ::fstat(fd, &status) == 0 && status.st_nlink > 0) {
            m_fd = fd;
            m_path = QFile::decodeName(name);
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    if (m_fd < 0) {
        m_error = QStringLiteral("No folder of its own could be made in %1.").arg(QDir::toNativeSeparators(parent));
        return;
    }
    held().add(m_path);
#else
    m_error = QStringLiteral("No folder of its own can be held on this system.");
#endif
}

HeldFolder::~HeldFolder() {
    if (m_fd < 0) return;
    held().drop(m_path);
    QDir(m_path).removeRecursively();
#ifdef Q_OS_UNIX
    ::close(m_fd);
#endif
}

QString HeldFolder::filePath(const QString& name) const { return QDir(m_path).filePath(name); }

void sweepLeftHeldFolders(const QString& prefix) {
#ifdef Q_OS_UNIX
    const QDir parent(temporaryFolder());
    for (const QString& name : parent.entryList({prefix + QStringLiteral("-*")},
                                                QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::CaseSensitive)) {
        const QString path = parent.filePath(name);
        const int fd = openFolder(QFile::encodeName(path));
        if (fd < 0) continue;
        struct stat status {};
        // Removed under the lock: a copy starting meanwhile cannot take it and makes another.
        if (::fstat(fd, &status) == 0 && status.st_uid == runningUserId() && hold(fd)) QDir(path).removeRecursively();
        ::close(fd);
    }
#else
    Q_UNUSED(prefix);
#endif
}

void removeHeldFolders() { held().removeAll(); }

}  // namespace tablora
