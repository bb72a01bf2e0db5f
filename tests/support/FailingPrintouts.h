#pragma once
// Printouts that cannot be written, as a print no printer took meets them: a
// disk that takes no more bytes, or a printouts folder that cannot be made
// (its name taken by a file, which stops root too).
#include "platform/UserFolders.h"
#include "support/Fixture.h"

#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <csignal>

namespace tablora::test {

// While it lives, no file of this process grows beyond a few bytes: every
// write past them fails as on a full disk ("File too large").
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

// The documents folder pointed at a folder of the test's own while it lives;
// with blocked, "Tablora printouts" and "Tablora labels" there are files, not
// folders, so nothing can be saved in them.
class PrintoutsFolder {
public:
    explicit PrintoutsFolder(bool blocked) : m_before(documentsFolder()), m_folder(tempFolder()) {
        QDir().mkpath(m_folder);
        setDocumentsFolder(m_folder);
        if (!blocked) return;
        for (const QString& name : {printoutsFolder(), labelsFolder()}) {
            QFile file(name);
            file.open(QIODevice::WriteOnly);
        }
    }
    ~PrintoutsFolder() { setDocumentsFolder(m_before); }
    PrintoutsFolder(const PrintoutsFolder&) = delete;
    PrintoutsFolder& operator=(const PrintoutsFolder&) = delete;

    // The PDF files saved in the printouts and labels folders.
    QStringList pdfFiles() const {
        QStringList found;
        for (const QString& folder : {printoutsFolder(), labelsFolder()})
            for (const QString& name : QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files))
                found << QDir(folder).filePath(name);
        return found;
    }

private:
    QString m_before, m_folder;
};

}  // namespace tablora::test
