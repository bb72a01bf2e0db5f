#pragma once
#include <QString>

namespace tablora {

// Where the run's databases are: the embedded files of this workstation, or
// a hospital's SQL Server reached through an ODBC connection string.
struct ConnectionSettings {
    enum class Kind { Embedded, Odbc };
    Kind kind = Kind::Embedded;
    QString folder;          // embedded: the folder of INVENTORY.db and the others
    QString odbcConnection;  // ODBC: "DRIVER={FreeTDS};SERVER=host;PORT=1433;DATABASE=INVENTORY;UID=...;PWD=..."

    static QString defaultFolder();
    // An ODBC connection string's parts, read as the driver reads them ("KEY=value;",
    // a value in braces may hold ';'): the password (PWD or Password), the string
    // without it, the string with the password given, and "server, database" as
    // the sign-in names the target.
    static QString passwordOf(const QString& connection);
    static QString withoutPassword(const QString& connection);
    static QString withPassword(const QString& connection, const QString& password);
    static QString serverAndDatabase(const QString& connection);
    // Whether two connection strings reach the same data as the driver reads
    // them: the same server (and port) and database, whatever the case of their
    // keywords and names, the keywords' order, the password or the login; the
    // embedded files by their folder.
    static bool sameDataSource(const QString& a, const QString& b);
    // Read from and written to the per-user settings store; TABLORA_DATA overrides the folder.
    static ConnectionSettings load();
    void save() const;
};

}  // namespace tablora
