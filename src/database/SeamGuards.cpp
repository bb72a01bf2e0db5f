// What the seam tells its guards and watchers: a write outside a unit of work, a read not held
// before its table is written, the order a unit of work takes its tables, every statement in the
// server's form. The program sets only the write guard (a log line); the tests set them all.
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Logging.h"

#include <QRegularExpression>
#include <utility>

namespace tablora {

namespace {
Database::WriteGuard& writeGuard() {
    static Database::WriteGuard guard = [](const QString& what) {
        qCWarning(lcDatabase).noquote() << "Written outside a unit of work:" << what;
    };
    return guard;
}
}  // namespace

// INSERT, UPDATE, DELETE, MERGE or REPLACE first, on a table of the files
// (a temporary table's rows are the connection's own).
bool Database::writesToFiles(const QString& sql) {
    static const QRegularExpression write(
        QStringLiteral(R"(^\s*(INSERT|UPDATE|DELETE|MERGE|REPLACE)\b(?!\s+(INTO\s+)?(temp\.|#)))"),
        QRegularExpression::CaseInsensitiveOption);
    return write.match(sql).hasMatch();
}

Database::WriteGuard Database::setWriteGuard(WriteGuard guard) { return std::exchange(writeGuard(), std::move(guard)); }

namespace {
Database::HoldGuard& holdGuard() {
    static Database::HoldGuard guard;
    return guard;
}

QString withoutLiterals(const QString& sql) {
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    return QString(sql).replace(literal, QStringLiteral("''"));
}

// One name for a table however a statement names it ("BILLING..tbX",
// "billing.dbo.tbX", an embedded body's "BILLING.tbX"); empty for the
// connection's own temporary tables.
QString tableKey(QString name) {
    name = name.toLower().remove(u'[').remove(u']');
    if (name.startsWith(u'#') || name.startsWith(QLatin1String("temp."))) return {};
    const QStringList parts = name.split(u'.');
    QString database = parts.size() > 1 ? parts.first() : QString();
    if (database.isEmpty() || database == QLatin1String("main") || database == QLatin1String("dbo"))
        database = QStringLiteral("inventory");
    return database + u'.' + parts.last();
}

// A table's name, with its database's if given.
QString tableName() { return QStringLiteral("([#\\w\\[\\]]+(?:\\.{1,2}[\\w\\[\\]]+)*)"); }

QString writtenTable(const QString& sql) {
    static const QRegularExpression write(
        QStringLiteral(
            "^\\s*(?:INSERT\\s+(?:OR\\s+\\w+\\s+)?INTO|UPDATE|DELETE\\s+(?:FROM\\s+)?|MERGE\\s+(?:INTO\\s+)?|"
            "REPLACE\\s+INTO)\\s*") +
            tableName(),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = write.match(sql);
    return m.hasMatch() ? tableKey(m.captured(1)) : QString();
}

bool insertsRows(const QString& sql) {
    static const QRegularExpression insert(QStringLiteral("^\\s*(INSERT|REPLACE)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return insert.match(sql).hasMatch();
}

QStringList readTables(const QString& sql) {
    static const QRegularExpression select(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression from(QStringLiteral("\\b(?:FROM|JOIN)\\s+") + tableName(),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    if (!select.match(sql).hasMatch()) return tables;
    for (auto it = from.globalMatch(withoutLiterals(sql)); it.hasNext();)
        if (const QString table = tableKey(it.next().captured(1)); !table.isEmpty()) tables << table;
    return tables;
}
}  // namespace

Database::HoldGuard Database::setHoldGuard(HoldGuard guard) { return std::exchange(holdGuard(), std::move(guard)); }

namespace {
Database::LockOrderWatcher& lockOrderWatcher() {
    static Database::LockOrderWatcher watcher;
    return watcher;
}

// The tables a held read locks: those named with the hold's hint (a table
// joined to them is read and let go).
QStringList hintedTables(const QString& sql) {
    static const QRegularExpression hinted(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+") + tableName() +
            QStringLiteral("(?:\\s+(?:AS\\s+)?(?!WITH\\b)\\w+)?\\s+WITH \\(UPDLOCK\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (auto it = hinted.globalMatch(withoutLiterals(sql)); it.hasNext();)
        if (const QString table = tableKey(it.next().captured(1)); !table.isEmpty()) tables << table;
    return tables;
}
}  // namespace

Database::LockOrderWatcher Database::watchLockOrder(LockOrderWatcher watcher) {
    return std::exchange(lockOrderWatcher(), std::move(watcher));
}

void Database::take(const QString& table) {
    m_heldOrWritten.insert(table);
    if (m_takenInOrder.contains(table)) return;
    if (m_takenInOrder.isEmpty()) m_takenWhere = openScopes();
    m_takenInOrder << table;
}

void Database::tellLockOrder() {
    if (lockOrderWatcher() && m_takenInOrder.size() > 1) lockOrderWatcher()(m_takenInOrder, m_takenWhere);
    m_takenInOrder.clear();
    m_takenWhere.clear();
}

void Database::followForHolds(const QString& sql) {
    if ((!holdGuard() && !lockOrderWatcher()) || m_depth == 0 || m_settingUp > 0) return;
    const QString written = writtenTable(sql);
    if (!written.isEmpty()) {
        const auto unheld = m_readUnheld.constFind(written);
        if (holdGuard() && unheld != m_readUnheld.constEnd() && m_access != Access::Guarded) {
            QString what = sql.simplified();
            if (m_runningProcedure) what = m_runningProcedure->name + QStringLiteral(": ") + what;
            const QString where = openScopes();
            holdGuard()(QStringLiteral("read without holding its rows: ") + *unheld +
                        QStringLiteral(" | then written: ") + what +
                        (where.isEmpty() ? QString() : QStringLiteral(" in ") + where));
        }
        // A new row is no other save's to wait for: only rows that exist are taken in order.
        if (insertsRows(sql))
            m_heldOrWritten.insert(written);
        else
            take(written);
        return;
    }
    // A procedure's own reads stand for the suite's, which hold what they need.
    if (m_procedureDepth > 0 || m_embeddedOnly > 0) return;
    if (m_access == Access::Held) {
        const QStringList hinted = hintedTables(sql);
        for (const QString& table : hinted) take(table);
        // A table joined to the held ones is read and let go; a read without the hint holds all it reads.
        for (const QString& table : readTables(sql))
            if (hinted.isEmpty())
                take(table);
            else
                m_heldOrWritten.insert(table);
        return;
    }
    for (const QString& table : readTables(sql)) {
        if (!m_heldOrWritten.contains(table) && !m_readUnheld.contains(table))
            m_readUnheld.insert(table, sql.simplified());
    }
}

void Database::guardWrite(const QString& sql) const {
    if (m_depth > 0 || m_settingUp > 0 || !writeGuard() || !writesToFiles(sql)) return;
    QString what = sql.simplified();
    if (m_runningProcedure) what = m_runningProcedure->name + QStringLiteral(": ") + what;
    const QString where = openScopes();
    writeGuard()(where.isEmpty() ? what : what + QStringLiteral(" in ") + where);
}

void Database::watchStatements(StatementWatcher watcher) { statementWatcher() = std::move(watcher); }

Database::StatementWatcher& Database::statementWatcher() {
    static StatementWatcher watcher;
    return watcher;
}

}  // namespace tablora
