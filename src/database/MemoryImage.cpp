#include "database/Database.h"
#include "database/Schema.h"

#include <sqlite3.h>
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <cstring>
#include <optional>

namespace tablora {

namespace {
QByteArray schemaOf(const QString& name) {
    return name == databaseNames().first() ? QByteArrayLiteral("main") : name.toUtf8();
}
}  // namespace

// Running the schema's scripts is most of what opening a database in memory costs, and the
// bytes they leave are the same each time: the first build's are kept for the process.
void Database::createSchemaInMemory() {
    static QMutex lock;
    static std::optional<QList<QByteArray>> image;
    sqlite3* handle = sqliteConnection();
    if (!handle) return createSchema(*this, false);
    QMutexLocker locked(&lock);
    if (!image) {
        createSchema(*this, false);
        QList<QByteArray> files;
        for (const QString& name : databaseNames()) {
            sqlite3_int64 size = 0;
            unsigned char* bytes = sqlite3_serialize(handle, schemaOf(name).constData(), &size, 0);
            if (!bytes) fail(QString::fromUtf8(sqlite3_errmsg(handle)), name);
            files << QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
            sqlite3_free(bytes);
        }
        image = files;
        return;
    }
    for (qsizetype i = 0; i < image->size(); ++i) {
        const QByteArray& file = image->at(i);
        auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(file.size())));
        if (!bytes) fail(QStringLiteral("Out of memory."), databaseNames().at(i));
        std::memcpy(bytes, file.constData(), size_t(file.size()));
        // SQLite frees the copy when the connection closes, or at once when it refuses it.
        const int status = sqlite3_deserialize(handle, schemaOf(databaseNames().at(i)).constData(), bytes, file.size(),
                                               file.size(),
                                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
        if (status != SQLITE_OK) fail(QString::fromUtf8(sqlite3_errmsg(handle)), databaseNames().at(i));
    }
    // The build's unit of work left the connection's lock waits set for what follows; an empty one
    // leaves them the same.
    UnitOfWork built(*this);
    built.commit();
}

}  // namespace tablora
