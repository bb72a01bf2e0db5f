#include "platform/Settings.h"
#include "platform/UserFolders.h"

#include <QSettings>

namespace tablora {

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tablora"), application);
    return s.value(section + u'/' + key, defaultValue).toString();
}

void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tablora"), application);
    s.setValue(section + u'/' + key, value);
    s.sync();
    // It may hold the hospital server's password.
    makePrivateFile(s.fileName());
}

}  // namespace tablora
