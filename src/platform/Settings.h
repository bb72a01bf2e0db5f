#pragma once
#include <QString>
#include <QVariant>

namespace tablora {

// The per-user application settings store: application, section, key.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue = {});
void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value);
// The settings' folder and its files made the user's alone (makePrivateWithFiles): an earlier
// version left them readable. False, with the reason, when the folder belongs to another user.
bool makeSettingsPrivate(QString* reason);

}  // namespace tablora
