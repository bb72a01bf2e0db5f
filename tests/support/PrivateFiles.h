#pragma once
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

namespace tablora::test {

// Nobody but the file's owner may read, write or enter it.
inline bool ownerOnly(const QString& path) {
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    const QFile::Permissions mine = QFile::permissions(path);
    return (mine & QFile::ReadOwner) && !(mine & others);
}

// A file's mode as ls writes it in octal, the setgid and sticky bits included ("2770"); empty when it is missing.
inline QString modeOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return {};
    return QString::number(status.st_mode & 07777, 8).rightJustified(4, u'0');
}

// "name mode" for the folder (".") and each thing in it, by name.
inline QStringList modesIn(const QString& folder) {
    QStringList modes{". " + modeOf(folder)};
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        modes << name + u' ' + modeOf(dir.filePath(name));
    return modes;
}

// What a folder's listing (modesIn) shows once the program made its own files private: the folder in
// folderMode, the files of others (name and mode) as they were, every other file the user's alone.
inline QStringList privateBeside(const QStringList& listing, const QMap<QString, QString>& others,
                                 const QString& folderMode) {
    QStringList expected{". " + folderMode};
    for (const QString& entry : listing.mid(1)) {
        const QString name = entry.section(u' ', 0, -2);
        expected << name + u' ' + others.value(name, QStringLiteral("0600"));
    }
    return expected;
}

}  // namespace tablora::test
