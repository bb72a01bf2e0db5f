#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;

namespace tablora {

// A file the program writes for itself (its lists, settings, printouts) is
// read and written without following a symbolic link: a link in its place
// could point the user's patients and charges at another file, or read one
// the user never meant as input.

// Whether a symbolic link stands at the path itself.
bool isSymbolicLink(const QString& path);

struct PrivateRead {
    enum Outcome { Read, Missing, Link, Failed, TooLarge };
    Outcome outcome = Failed;
    QByteArray bytes;  // the whole file, when Read
    QString error;     // why not, in words a user reads, when Link, Failed or TooLarge
    qint64 size = 0;   // its size, when TooLarge
};
// The whole file, or why it could not be read whole; a file larger than
// maxBytes (none: any size) is not read at all: the program never wrote it so.
PrivateRead readPrivateFile(const QString& path, qint64 maxBytes = -1);

// Writes the whole file, the user's only (0600): a new file beside it, flushed,
// then renamed over the old one and the folder flushed, so a reader finds the
// old text or the new, never a part, also after a power cut. A link in its
// place is refused and left as it is. Empty once written; the reason otherwise.
QString writePrivateFile(const QString& path, const QByteArray& bytes);

// The new files a write of `path` began beside it and never put in its place
// (the program ended as it wrote): plain files only, none a link, oldest first.
QStringList unfinishedWrites(const QString& path);
// Puts such a file, read back whole, in the place of `path` as its write would
// have (the folder flushed after): empty once done, the reason otherwise. A
// link at either is refused and left as it is.
QString finishUnfinishedWrite(const QString& temporary, const QString& path);

// writePrivateFile for a file written by parts (a PDF painted page by page):
// written through device(), it stands under its name only once commit() put
// it there whole. A link in its place is refused and left as it is; nothing
// of a file not committed stays. Its reasons are a clause to follow the
// file's name: the system's words ("No space left on device"), or
// linkInPlaceWords().
class PrivateSaveFile {
public:
    explicit PrivateSaveFile(const QString& path);
    ~PrivateSaveFile();
    PrivateSaveFile(const PrivateSaveFile&) = delete;
    PrivateSaveFile& operator=(const PrivateSaveFile&) = delete;

    QIODevice& device();
    // Why the file could not even be begun (a link in its place, a folder
    // that refuses it); empty when it was.
    const QString& openFailure() const { return m_failure; }
    // Empty once the whole file stands under its name; the reason otherwise.
    QString commit();

private:
    struct Writing;
    QString m_path;
    QString m_failure;
    std::unique_ptr<Writing> m_writing;
};

// Removes the file; a link in its place is refused (the reason) and kept.
QString removePrivateFile(const QString& path);

// The path as this system writes it, for a message.
QString nativePath(const QString& path);
// The system's words for an error number ("No space left on device").
QString systemReason(int code);

// Words for a link found where the program keeps a file of its own.
QString linkRefusedWords(const QString& path);
// The same as a clause after the file's name ("... could not be written: ").
QString linkInPlaceWords();

}  // namespace tablora
