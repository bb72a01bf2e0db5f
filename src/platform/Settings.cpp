#include "platform/Settings.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tablora {

namespace {
QString settingsFolderOf(const QSettings& s) { return QFileInfo(s.fileName()).absolutePath(); }

// One file per application name, the lock taken while one is written, and the program's own files beside them.
const QStringList& settingsFiles() {
    static const QStringList names{QStringLiteral("*.ini"), QStringLiteral("*.ini.lock"), QStringLiteral("*.json")};
    return names;
}
}  // namespace

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tablora"), application);
    return s.value(section + u'/' + key, defaultValue).toString();
}

void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tablora"), application);
    // It may hold the hospital server's password.
    makePrivateFolder(settingsFolderOf(s), settingsFiles());
    s.setValue(section + u'/' + key, value);
    s.sync();
    makePrivateFile(s.fileName());
}

bool makeSettingsPrivate(QString* reason) {
    const QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tablora"), QStringLiteral("Tablora"));
    return makePrivateFolder(settingsFolderOf(s), settingsFiles(), reason);
}

QString settingsFile(const QString& name) {
    const QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tablora"), QStringLiteral("Tablora"));
    const QString folder = settingsFolderOf(s);
    makePrivateFolder(folder, settingsFiles());
    return QDir(folder).filePath(name);
}

}  // namespace tablora
