#pragma once
#include <QString>
#include <QVariant>

namespace tablora {

// The per-user application settings store: application, section, key.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue = {});
void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value);
// The settings' folder and its files made the user's alone (makePrivateFolder): an earlier
// version left them readable. False, with the reason, when the folder belongs to another user
// who lets this one write in it.
bool makeSettingsPrivate(QString* reason);
// A file of the program's own beside the settings (a ".json" name), its folder
// made the user's alone first; whoever writes it makes it private too
// (makePrivateFile).
QString settingsFile(const QString& name);

}  // namespace tablora
