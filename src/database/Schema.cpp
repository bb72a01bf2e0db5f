#include "database/Schema.h"
#include "database/Database.h"
#include "platform/AppError.h"

#include <QFile>
#include <QRegularExpression>

namespace tablora {

QStringList splitScript(const QString& script, const QString& databaseName) {
    static const QRegularExpression createTable(
        QStringLiteral("^(CREATE\\s+TABLE\\s+IF\\s+NOT\\s+EXISTS\\s+)(?!\\w+\\.)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createIndex(
        QStringLiteral("^(CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+IF\\s+NOT\\s+EXISTS\\s+)(?!\\w+\\.)"),
        QRegularExpression::CaseInsensitiveOption);
    const bool prefix = !databaseName.isEmpty() && databaseName.compare(QLatin1String("INVENTORY"), Qt::CaseInsensitive) != 0;
    QStringList statements;
    QString current;
    for (const QString& raw : script.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--"))) continue;
        current += raw + u'\n';
        if (line.endsWith(u';')) {
            QString s = current.trimmed();
            s.chop(1);
            if (prefix) {
                s.replace(createTable, QStringLiteral("\\1") + databaseName + u'.');
                s.replace(createIndex, QStringLiteral("\\1") + databaseName + u'.');
            }
            statements << s;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty()) statements << current.trimmed();
    return statements;
}

bool schemaExists(Database& db) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'tbInvMaster'"))
               .toInt() > 0;
}

void useRollbackJournals(Database& db) {
    for (const QString& name : databaseNames()) {
        const QString schema = name == databaseNames().first() ? QStringLiteral("main") : name;
        QString mode;
        try {
            mode = db.scalar(QStringLiteral("PRAGMA %1.journal_mode=TRUNCATE").arg(schema)).toString();
        } catch (const AppError&) {
            // Locked: another process still holds the file in WAL mode.
        }
        if (mode.compare(QLatin1String("truncate"), Qt::CaseInsensitive) != 0)
            throw AppError(kPassedOnErrorCode, QStringLiteral("prjTablora.Schema"),
                           QStringLiteral("The database %1 is in use by an older version of the program. "
                                          "Close it on this workstation and start again.").arg(name));
    }
}

namespace {
QString resourceText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(kPassedOnErrorCode, QStringLiteral("prjTablora.Schema"), QStringLiteral("Missing %1").arg(path));
    return QString::fromUtf8(f.readAll());
}
}  // namespace

void createSchema(Database& db, bool withDemoData) {
    UnitOfWork work(db);
    for (const QString& name : databaseNames())
        db.runScript(resourceText(QStringLiteral(":/db/schema/%1.sql").arg(name)), name);
    if (withDemoData) {
        for (const QString& name : databaseNames()) {
            const QString path = QStringLiteral(":/db/demo/%1.sql").arg(name);
            if (QFile::exists(path)) db.runScript(resourceText(path));
        }
    }
    work.commit();
}

}  // namespace tablora
