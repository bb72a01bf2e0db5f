#pragma once
#include <QString>

namespace tablora {

// A lock the program keeps beside files of its own (its list of saves in
// doubt, a running copy's mark): a plain file, the user's only (0600), held
// by the system's lock on it, which ends with the process however it ends, so
// a lock whose process is gone holds nothing, whatever the file says or how
// old it is. Nothing waits for it, follows a link to it, or reads it: a FIFO,
// a device, a folder or a link standing in its place is refused at once,
// named, and left as it is.
class LockFile {
public:
    enum class Outcome {
        Held,           // this object holds it now
        HeldElsewhere,  // a running process holds it
        Free,           // missing, or no process holds it (probe only)
        Refused,        // something else stands in its place
        Failed,         // it could not be made or locked: why() gives the system's reason
    };

    explicit LockFile(QString path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Takes the lock now, never waiting: the file is made when missing, and
    // `holder` (the process's own words, a running copy's) written in it.
    Outcome take(const QByteArray& holder = {});
    // Whether a running process holds the lock, making nothing: Free, HeldElsewhere,
    // Refused or Failed. A lock found free is removed when `removeIfFree`.
    Outcome probe(bool removeIfFree);
    bool held() const { return m_fd >= 0; }
    // Lets it go; its file is removed first when `remove`.
    void release(bool remove);

    const QString& path() const { return m_path; }
    // For Refused and Failed: a sentence naming the file and why.
    const QString& why() const { return m_why; }

private:
    int open(bool create, Outcome& failure);

    QString m_path;
    QString m_why;
    int m_fd = -1;
};

}  // namespace tablora
