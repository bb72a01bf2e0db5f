#include "suite/ConnectionSettings.h"
#include "platform/Settings.h"

#include <QStandardPaths>

namespace tablora {

QString ConnectionSettings::defaultFolder() {
    QString env = qEnvironmentVariable("TABLORA_DATA");
    if (!env.isEmpty()) return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tablora/data");
}

ConnectionSettings ConnectionSettings::load() {
    ConnectionSettings s;
    const QString app = QStringLiteral("Tablora");
    const QString section = QStringLiteral("Connection");
    s.kind = GetSetting(app, section, QStringLiteral("Kind"), QStringLiteral("Embedded")) == QLatin1String("ODBC")
                 ? Kind::Odbc
                 : Kind::Embedded;
    s.folder = qEnvironmentVariable("TABLORA_DATA");
    if (s.folder.isEmpty()) s.folder = GetSetting(app, section, QStringLiteral("Folder"), defaultFolder());
    s.odbcConnection = GetSetting(app, section, QStringLiteral("OdbcConnection"));
    return s;
}

void ConnectionSettings::save() const {
    const QString app = QStringLiteral("Tablora");
    const QString section = QStringLiteral("Connection");
    SaveSetting(app, section, QStringLiteral("Kind"),
                kind == Kind::Odbc ? QStringLiteral("ODBC") : QStringLiteral("Embedded"));
    SaveSetting(app, section, QStringLiteral("Folder"), folder);
    SaveSetting(app, section, QStringLiteral("OdbcConnection"), odbcConnection);
}

}  // namespace tablora
