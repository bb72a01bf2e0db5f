#include "platform/PrintSpool.h"
#include "platform/UserFolders.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <sys/file.h>
#endif

namespace tablora {

namespace {

const QString kSpools = QStringLiteral("print-*.pdf");

// A lock the system drops with the process, however it ends.
bool hold(const QFile& spool) {
#ifdef Q_OS_UNIX
    return ::flock(spool.handle(), LOCK_EX | LOCK_NB) == 0;
#else
    return spool.isOpen();
#endif
}

}  // namespace

bool openSpool(QTemporaryFile& spool) {
    const QString folder = runtimeFolder();
    // The spool names patients and charges: it is kept in the user's own folder, the user's alone.
    spool.setFileTemplate(folder + QStringLiteral("/print-XXXXXX.pdf"));
    return makePrivateFolder(folder, {kSpools}) && spool.open() && hold(spool);
}

void sweepLeftSpools() {
    const QDateTime began = QDateTime::currentDateTimeUtc();
    const QDir folder(runtimeFolder());
    for (const QFileInfo& left : folder.entryInfoList({kSpools}, QDir::Files | QDir::CaseSensitive)) {
        // A spool another copy has only just made may not be held yet.
        if (left.isSymLink() || left.lastModified().toUTC() >= began) continue;
        QFile spool(left.absoluteFilePath());
        if (spool.open(QIODevice::ReadOnly) && hold(spool)) QFile::remove(spool.fileName());
    }
}

}  // namespace tablora
