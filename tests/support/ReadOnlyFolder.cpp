#include "support/ReadOnlyFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace tablora::test {

namespace {
constexpr QFile::Permissions kWrite = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : m_folder(folder) {
    QFile::setPermissions(m_folder, QFile::permissions(m_folder) & ~kWrite);
    if (QFileInfo(m_folder).isWritable()) m_immutable = QProcess::execute("chattr", {"+i", m_folder}) == 0;
    m_made = !QFileInfo(m_folder).isWritable();
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (m_immutable) QProcess::execute("chattr", {"-i", m_folder});
    QFile::setPermissions(m_folder, QFile::permissions(m_folder) | QFile::WriteOwner);
}

}  // namespace tablora::test
