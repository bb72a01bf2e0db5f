#include "suite/ConnectionSettings.h"
#include "platform/Settings.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace tablora {

namespace {
struct OdbcPart {
    QString key, text;  // text: "KEY=value" as written
};

// The parts between the ';' outside braces ("}}" inside braces is one '}').
QList<OdbcPart> odbcParts(const QString& connection) {
    QList<OdbcPart> parts;
    QString part;
    bool braced = false;
    const auto close = [&] {
        if (!part.trimmed().isEmpty()) parts.append({part.section(u'=', 0, 0).trimmed(), part});
        part.clear();
    };
    for (qsizetype i = 0; i < connection.size(); ++i) {
        const QChar c = connection.at(i);
        if (c == u';' && !braced) {
            close();
            continue;
        }
        part += c;
        if (c == u'{' && !braced) {
            braced = true;
        } else if (c == u'}' && braced) {
            if (i + 1 < connection.size() && connection.at(i + 1) == u'}')
                part += connection.at(++i);
            else
                braced = false;
        }
    }
    close();
    return parts;
}

bool isKey(const OdbcPart& part, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(),
                       [&](const char* key) { return part.key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0; });
}

bool isPassword(const OdbcPart& part) { return isKey(part, {"PWD", "Password"}); }

QString valueOf(const OdbcPart& part) {
    QString value = part.text.section(u'=', 1).trimmed();
    if (value.startsWith(u'{') && value.endsWith(u'}'))
        value = value.mid(1, value.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
    return value;
}

QString firstValue(const QList<OdbcPart>& parts, std::initializer_list<const char*> keys) {
    for (const OdbcPart& part : parts)
        if (isKey(part, keys)) return valueOf(part);
    return {};
}
}  // namespace

QString ConnectionSettings::passwordOf(const QString& connection) {
    return firstValue(odbcParts(connection), {"PWD", "Password"});
}

QString ConnectionSettings::withoutPassword(const QString& connection) {
    QStringList kept;
    for (const OdbcPart& part : odbcParts(connection))
        if (!isPassword(part)) kept << part.text;
    return kept.join(u';');
}

QString ConnectionSettings::withPassword(const QString& connection, const QString& password) {
    QString rest = withoutPassword(connection);
    if (password.isEmpty()) return rest;
    const bool plain = password.trimmed() == password &&
                       !password.contains(QRegularExpression(QStringLiteral("[;{}]")));
    const QString value = plain ? password : u'{' + QString(password).replace(u'}', QStringLiteral("}}")) + u'}';
    return rest + (rest.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("PWD=") + value;
}

QString ConnectionSettings::serverAndDatabase(const QString& connection) {
    const QList<OdbcPart> parts = odbcParts(connection);
    const QString server = firstValue(parts, {"SERVER", "Data Source", "Address", "Addr", "DSN"});
    const QString database = firstValue(parts, {"DATABASE", "Initial Catalog"});
    return database.isEmpty() ? server : server + QStringLiteral(", ") + database;
}

namespace {
// What a connection reaches, written alike however the string spells it.
QString reached(const QString& connection) {
    const QList<OdbcPart> parts = odbcParts(connection);
    if (firstValue(parts, {"Provider"}).compare(QLatin1String("Tablora.Embedded"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("files|") + QDir::cleanPath(firstValue(parts, {"Data Source"}));
    QString server = firstValue(parts, {"SERVER", "Data Source", "Address", "Addr", "Network Address"});
    QString port = firstValue(parts, {"PORT"});
    // One driver names the port after the server ("tcp:sql01,1433"), another apart (PORT=1433).
    if (server.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) server = server.mid(4).trimmed();
    if (const qsizetype comma = server.lastIndexOf(u','); comma >= 0) {
        if (port.isEmpty()) port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    const QString dsn = firstValue(parts, {"DSN", "FILEDSN"});
    return (QStringList{QStringLiteral("server"), server, port, server.isEmpty() ? dsn : QString(),
                        firstValue(parts, {"DATABASE", "Initial Catalog"})})
        .join(u'|')
        .toLower();
}
}  // namespace

bool ConnectionSettings::sameDataSource(const QString& a, const QString& b) { return reached(a) == reached(b); }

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
