#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tablora {

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString& chosenDocuments() {
    static QString folder;
    return folder;
}

QString& chosenRuntime() {
    static QString folder;
    return folder;
}
}  // namespace

QString documentsFolder() {
    const QString& chosen = chosenDocuments();
    return chosen.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : chosen;
}

void setDocumentsFolder(const QString& folder) { chosenDocuments() = folder; }

QString printoutsFolder() { return documentsFolder() + QStringLiteral("/Tablora printouts"); }

QString labelsFolder() { return documentsFolder() + QStringLiteral("/Tablora labels"); }

QString runtimeFolder() {
    const QString& chosen = chosenRuntime();
    return chosen.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : chosen;
}

void setRuntimeFolder(const QString& folder) { chosenRuntime() = folder; }

bool makePrivateFolder(const QString& folder) {
    const QFileInfo info(QDir::cleanPath(folder));
    if (info.isDir()) return true;
    return QDir().mkpath(info.absolutePath()) &&
           QDir().mkdir(info.absoluteFilePath(), kOwnerOnly | QFileDevice::ExeOwner);
}

void makePrivateFile(const QString& file) { QFile::setPermissions(file, kOwnerOnly); }

}  // namespace tablora
