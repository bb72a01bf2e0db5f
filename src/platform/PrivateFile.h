#pragma once
#include <QByteArray>
#include <QString>

namespace tablora {

// A file the program writes for itself (its lists, settings, printouts) is
// read and written without following a symbolic link: a link in its place
// could point the user's patients and charges at another file, or read one
// the user never meant as input.

// Whether a symbolic link stands at the path itself.
bool isSymbolicLink(const QString& path);

struct PrivateRead {
    enum Outcome { Read, Missing, Link, Failed };
    Outcome outcome = Failed;
    QByteArray bytes;  // the whole file, when Read
    QString error;     // why not, in words a user reads, when Link or Failed
};
// The whole file, or why it could not be read whole.
PrivateRead readPrivateFile(const QString& path);

// Writes the whole file, the user's only (0600): a new file beside it, flushed,
// then renamed over the old one, so a reader finds the old text or the new,
// never a part. A link in its place is refused and left as it is. Empty once
// written; the reason otherwise.
QString writePrivateFile(const QString& path, const QByteArray& bytes);

// Removes the file; a link in its place is refused (the reason) and kept.
QString removePrivateFile(const QString& path);

// Words for a link found where the program keeps a file of its own.
QString linkRefusedWords(const QString& path);

}  // namespace tablora
