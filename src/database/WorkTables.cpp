// The work tables a report rebuilds and reads back: where the files take no write, the connection's own
// temporary tables stand in for them.
#include "database/Database.h"

#include <sqlite3.h>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

namespace tablora {

bool Database::filesRefuseWrites() const {
    if (!isEmbedded()) return false;
    if (m_upgradedCopy) return true;
    // A folder that cannot take the journals refuses a write however its files are opened.
    if (!m_folder.isEmpty() && !QFileInfo(m_folder).isWritable()) return true;
    sqlite3* files = sqliteConnection();
    if (!files) return false;
    for (const QString& name : databaseNames()) {
        const QByteArray schema = name == databaseNames().first() ? QByteArrayLiteral("main") : name.toUtf8();
        if (sqlite3_db_readonly(files, schema.constData()) == 1) return true;
    }
    return false;
}

void Database::shadowWorkTable(const QString& table) {
    if (!filesRefuseWrites()) return;
    QSqlQuery q(m_db);
    const auto run = [&](const QString& sql, const QVariantList& values = {}) {
        if (!q.prepare(sql)) fail(q.lastError(), sql);
        for (qsizetype i = 0; i < values.size(); ++i) q.bindValue(int(i), values[i]);
        if (!q.exec()) fail(q.lastError(), sql);
    };
    // Made again when a rollback took it away.
    run(QStringLiteral("SELECT count(*) FROM temp.sqlite_master WHERE type = 'table' AND name = ?"), {table});
    if (q.next() && q.value(0).toInt() == 0) {
        run(QStringLiteral("SELECT type, sql FROM main.sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL "
                           "ORDER BY type DESC"),
            {table});
        QStringList made;
        while (q.next()) made << q.value(1).toString();
        if (made.isEmpty()) fail(QStringLiteral("no such table: ") + table, QStringLiteral("shadowWorkTable"));
        // As the schema made it, its defaults and indexes alike; the indexes first named in the temporary schema.
        static const QRegularExpression createTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+"),
                                                    QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression createIndex(QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\s+"),
                                                    QRegularExpression::CaseInsensitiveOption);
        for (QString sql : made) {
            sql.replace(createTable, QStringLiteral("CREATE TEMP TABLE "));
            sql.replace(createIndex, QStringLiteral("CREATE \\1INDEX temp."));
            run(sql);
        }
    }
    q.finish();
    if (m_shadowed.contains(table, Qt::CaseInsensitive)) return;
    m_shadowed << table;
    // The statements kept name the table in the files.
    m_statements.clear();
}

// The server's "INVENTORY..table" reaches the files as "main.table"; a bare name finds the temporary table first.
QString Database::readingShadows(const QString& sqliteText) const {
    QString text = sqliteText;
    for (const QString& table : m_shadowed)
        text.replace(QRegularExpression(QStringLiteral("\\bmain\\.(%1)\\b").arg(QRegularExpression::escape(table)),
                                        QRegularExpression::CaseInsensitiveOption),
                     QStringLiteral("\\1"));
    return text;
}

}  // namespace tablora
