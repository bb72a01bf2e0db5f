#include "platform/Settings.h"
#include "platform/AppError.h"
#include "platform/PrivateFile.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "platform/StayingError.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

namespace tablora {

namespace {
const QString kOrganisation = QStringLiteral("Tablora");

QString settingsFolderOf(const QSettings& s) { return QFileInfo(s.fileName()).absolutePath(); }

// One file per application name, the lock taken while one is written, and the program's own files beside them:
// its lists, their locks, and a list's new copy not yet put in its place.
const QStringList& settingsFiles() {
    static const QStringList names{QStringLiteral("*.ini"),
                                   QStringLiteral("*.ini.lock"),
                                   QStringLiteral("*.json"),
                                   QStringLiteral("*.json.lock"),
                                   QStringLiteral("UnsettledSaves.*.lock"),
                                   QStringLiteral(".*.json.*")};
    return names;
}

// The application's file, named without opening it: QSettings reads a file as it is made, and would follow a link
// standing in its place. The organisation's file, which QSettings reads beside every application's anyway, says
// where the folder is.
QString iniFile(const QString& application) {
    const QSettings organisation(QSettings::IniFormat, QSettings::UserScope, kOrganisation);
    return QFileInfo(organisation.fileName()).absolutePath() + u'/' + kOrganisation + u'/' + application +
           QStringLiteral(".ini");
}

QSet<QString> g_linksTold;
const ClearedWithRun g_toldCleared([] { g_linksTold.clear(); });

QString linkSettingsWords(const QString& file) {
    return linkRefusedWords(file) + QStringLiteral(" Tablora neither reads its settings from it nor saves them in it.");
}
}  // namespace

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue) {
    const QString file = iniFile(application);
    if (isSymbolicLink(file)) {
        // Told once a run: a window reads many settings of one file.
        if (!g_linksTold.contains(file)) {
            g_linksTold.insert(file);
            Prompt::message(linkSettingsWords(file), QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
        }
        return defaultValue;
    }
    QSettings s(QSettings::IniFormat, QSettings::UserScope, kOrganisation, application);
    return s.value(section + u'/' + key, defaultValue).toString();
}

void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value) {
    const QString file = iniFile(application);
    // Nothing is saved, and the window that saves stays open: the handler tells it.
    if (isSymbolicLink(file))
        throw StayingError(kPassedOnErrorCode, QStringLiteral("Tablora"),
                           linkSettingsWords(file) + QStringLiteral(" The settings were not saved."));
    QSettings s(QSettings::IniFormat, QSettings::UserScope, kOrganisation, application);
    // It may hold the hospital server's password.
    makePrivateFolder(settingsFolderOf(s), settingsFiles());
    s.setValue(section + u'/' + key, value);
    s.sync();
    makePrivateFile(s.fileName());
}

bool makeSettingsPrivate(QString* reason) {
    const QString folder = QFileInfo(iniFile(kOrganisation)).absolutePath();
    if (!makePrivateFolder(folder, settingsFiles(), reason)) return false;
    for (const QFileInfo& file :
         QDir(folder).entryInfoList({QStringLiteral("*.ini")}, QDir::Files | QDir::System | QDir::Hidden))
        if (isSymbolicLink(file.absoluteFilePath())) {
            if (reason) *reason = linkSettingsWords(file.absoluteFilePath());
            return false;
        }
    return true;
}

QString settingsFile(const QString& name) {
    const QString folder = QFileInfo(iniFile(kOrganisation)).absolutePath();
    makePrivateFolder(folder, settingsFiles());
    return QDir(folder).filePath(name);
}

}  // namespace tablora
