#pragma once
#include <QFile>

namespace tablora::test {

// Nobody but the file's owner may read, write or enter it.
inline bool ownerOnly(const QString& path) {
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    const QFile::Permissions mine = QFile::permissions(path);
    return (mine & QFile::ReadOwner) && !(mine & others);
}

}  // namespace tablora::test
