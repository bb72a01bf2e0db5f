#pragma once
#include <QString>
#include <QVariant>

namespace tablora {

// The per-user application settings store: application, section, key.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue = {});
void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value);

}  // namespace tablora
