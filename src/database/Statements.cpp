// Statements and their results: what the server is sent, how a failure is read, prepared
// embedded statements, reads, writes, held reads, procedures and look-ups asked once.
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/Schema.h"
#include "platform/AppError.h"
#include "platform/Logging.h"
#include "platform/SearchText.h"
#include "platform/ServerDays.h"
#include "platform/VbDate.h"

#include <sqlite3.h>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace tablora {

namespace {
constexpr int kKeptStatements = 500;
}  // namespace

QString Database::forServer(const QString& sql, const QVariantList& values) const {
    if (isEmbedded() && m_embeddedOnly == 0) {
        sendToServer(sql, values);
        answerFromServer(sql);
    }
    return sql;
}

void Database::sendToServer(const QString& sql, const QVariantList& values) const {
    refuseAfterEndedWork(sql);
    if (statementWatcher()) statementWatcher()(sql, values);
    if (m_standIn)
        if (const std::optional<QSqlError> error = m_standIn->receive(sql, values))
            fail(*error, sql, SqlDialect::SqlServer);
}

void Database::answerFromServer(const QString& sql) const {
    if (m_standIn)
        if (const std::optional<QSqlError> error = m_standIn->answer()) fail(*error, sql, SqlDialect::SqlServer);
}

bool Database::serverListens() const { return statementWatcher() || m_standIn; }

void Database::refuseAfterEndedWork(const QString& sql) const {
    if (!m_workEnded || m_depth == 0) return;
    qCWarning(lcDatabase).noquote() << "Statement not sent: the transaction of its unit of work has ended | SQL:"
                                    << sql;
    throw AppError(kDatabaseErrorCode, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                   m_lastFailure ? m_lastFailure->text : QString());
}

void Database::fail(const QSqlError& error, const QString& sql, SqlDialect from) const {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) text = error.text().trimmed();
    if (text.isEmpty()) text = QStringLiteral("Database error");
    // The only LIKE pattern long enough for SQLite to refuse is a typed search text.
    if (text.contains(QLatin1String("LIKE or GLOB pattern too complex"))) text = searchTooLongText();
    const QString codes = error.nativeErrorCode();
    const QString words = text + u' ' + error.text();
    const bool answerLost = from == SqlDialect::SqlServer && isAnswerLost(codes, words);
    // The server ends a lost session's transaction: nothing more of the unit of work reaches it.
    if (from == SqlDialect::SqlServer && isLinkDown(codes, words)) m_linkLost = true;
    // SQLite may end the open transaction itself (on a full disk, an I/O error, a lack of memory, an
    // interrupted write): the connection is back in autocommit mode.
    sqlite3* files = runsFilesTransaction() ? sqliteConnection() : nullptr;
    const bool ended = m_depth > 0 && (from == SqlDialect::SqlServer ? endsServerTransaction(codes) || m_linkLost
                                                                     : files && sqlite3_get_autocommit(files) != 0);
    fail(StatementFailure{text, isLockWait(from, codes, text), isDuplicateKey(from, codes), ended, answerLost}, sql);
}

void Database::fail(const StatementFailure& failure, const QString& sql) const {
    qCWarning(lcDatabase).noquote() << "Statement failed:" << failure.text << "| SQL:" << sql
                                    << "| in:" << openScopes();
    ++m_failedStatements;
    if (!m_workEnded) m_lastFailure = failure;
    if (failure.endedWork) m_workEnded = true;
    if (m_cancellable && m_cancellable->m_cancelled) {
        if (m_cancellable->m_thrown) std::rethrow_exception(m_cancellable->m_thrown);
        throw StatementCancelled(kDatabaseErrorCode, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                                 failure.text);
    }
    throw AppError(kDatabaseErrorCode, QStringLiteral("Microsoft OLE DB Provider for SQL Server"), failure.text);
}

// An embedded statement is prepared once and kept: preparing costs a short statement more than running it.
// The query returned lives until the next statement is asked for.
QSqlQuery& Database::statement(const QString& sql) {
    if (isEmbedded())
        if (const auto kept = m_statements.find(sql); kept != m_statements.end()) return *kept;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    QString text = sql;
    try {
        if (isEmbedded()) text = toSqlite(sql);
        if (!m_shadowed.isEmpty()) text = readingShadows(text);
    } catch (const AppError& e) {
        fail(e.description(), sql);
    }
    if (!query.prepare(text)) fail(query.lastError(), text);
    if (!isEmbedded()) {
        m_serverQuery = std::move(query);
        return m_serverQuery;
    }
    if (m_statements.size() >= kKeptStatements) m_statements.clear();
    return *m_statements.emplace(sql, std::move(query));
}

namespace {
// The values a prepared statement runs with, as its driver reads them: the
// drivers' own list (protected for them), reached through a member pointer.
struct BoundValues : QSqlResult {
    static QVariantList& of(const QSqlQuery& query) {
        constexpr auto values = &BoundValues::boundValues;
        return (query.result()->*values)();
    }
};

// A day the server cannot keep would fail there with a conversion error, or land as another day: it is not sent.
void refuseDaysTheServerCannotKeep(const QVariantList& values) {
    for (const QVariant& v : values) {
        const int type = v.typeId();
        if (v.isNull() || (type != QMetaType::QDate && type != QMetaType::QDateTime)) continue;
        const QDate day = type == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
        if (!day.isValid() || serverKeeps(day)) continue;
        const QString shown = QStringLiteral("MM/dd/yyyy");
        throw AppError(
            kDatabaseErrorCode, QStringLiteral("Tablora"),
            QStringLiteral("The date %1 is outside the dates the server keeps (%2 to %3); it was not sent.")
                .arg(day.toString(shown), firstServerDay().toString(shown), lastServerDay().toString(shown)));
    }
}
}  // namespace

QSqlQuery& Database::prepare(const QString& sql, const QVariantList& params) {
    refuseAfterEndedWork(sql);
    // An embedded procedure's own statements are no more sent than the server's procedure's.
    if (m_procedureDepth == 0) {
        refuseDaysTheServerCannotKeep(params);
        ++m_statementCount;
    }
    if (m_observer) m_observer(sql, params);
    if (m_depth == 0) guardWrite(sql);
    if (m_depth > 0 && writesToFiles(sql)) m_wroteInWork = true;
    followForHolds(sql);
    if (m_embeddedOnly == 0) sendToServer(sql, params);
    QSqlQuery& query = statement(sql);
    bind(query, params);
    if (!served(query, sql, [&query] { return query.exec(); })) {
        const QSqlError error = query.lastError();
        const QString text = query.lastQuery();
        m_statements.remove(sql);
        fail(error, text);
    }
    if (m_embeddedOnly == 0) answerFromServer(sql);
    return query;
}

// A date goes to the server as a date value; the embedded files keep it as
// their text, which SQLite's driver would write in another form. A kept
// embedded statement (only "?" placeholders) takes its values as one list:
// QSqlQuery::bindValue names each position anew, a text formatted and hashed
// per value, which cost a stock-card line more than its insert.
void Database::bind(QSqlQuery& query, const QVariantList& params) const {
    if (!isEmbedded()) {
        for (int i = 0; i < params.size(); ++i) query.bindValue(i, params[i]);
        return;
    }
    QVariantList& values = BoundValues::of(query);
    values = params;
    for (qsizetype i = 0; i < params.size(); ++i) {
        if (params[i].typeId() != QMetaType::QDateTime) continue;
        const QDateTime when = params[i].toDateTime();
        values[i] = when.isValid() ? QVariant(dbDateText(when)) : QVariant();
    }
}

namespace {

// Texts repeat down a column (a clerk, a location, the item's name on each of 50,000 movements): a column keeps
// one copy of each, until it has shown more distinct texts than such a column has (a reference, a date).
class ColumnTexts {
public:
    QVariant shared(QVariant value) {
        // A NULL stays one: it matches an empty text in the set.
        if (value.isNull() || value.typeId() != QMetaType::QString) return value;
        const QString text = value.toString();
        // Rows in order bring a text again most often on the next row (a slip's number, its patient).
        if (!m_last.isNull() && text == m_last) return m_last;
        m_last = text;
        if (m_full) return value;
        if (const auto known = m_texts.constFind(text); known != m_texts.constEnd()) return m_last = *known;
        m_full = m_texts.size() >= kMostShared;
        if (m_full)
            m_texts.clear();
        else
            m_texts.insert(text);
        return value;
    }

private:
    static constexpr int kMostShared = 4096;
    QSet<QString> m_texts;
    QString m_last;  // the text of the row before
    bool m_full = false;
};

}  // namespace

Recordset Database::readAll(QSqlQuery& query) {
    QStringList fields;
    QVector<QVariantList> rows;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i) fields << rec.fieldName(i);
    std::vector<ColumnTexts> texts(size_t(fields.size()));
    while (query.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i) row << texts[size_t(i)].shared(query.value(i));
        rows << row;
    }
    return Recordset(fields, rows);
}

QSqlQuery& Database::read(const QString& sql, const QVariantList& params) {
    waitForLocks(m_depth > 0);
    QSqlQuery& query = prepare(sql, params);
    // A procedure on the server may answer with row counts before its rows;
    // the error of a later statement of it comes as the next result's.
    while (!isEmbedded() && !query.isSelect()) {
        if (served(query, sql, [&query] { return query.nextResult(); })) continue;
        if (query.lastError().isValid()) fail(query.lastError(), sql);
        break;
    }
    return query;
}

void Database::readLaterResults(QSqlQuery& query, const QString& sql) {
    if (isEmbedded()) return;
    while (query.nextResult()) {
    }
    if (query.lastError().isValid()) fail(query.lastError(), sql);
}

// Rows that stopped coming on an error (an interrupt, a disk failing between them) are no answer: the
// statement fails whole, as it does on an error in a later result.
void Database::readAnswer(QSqlQuery& query, const QString& sql, const std::function<void()>& rows) {
    const bool server = !isEmbedded();
    served(query, sql, [&] {
        if (rows) rows();
        if (server && !query.lastError().isValid())
            while (query.nextResult()) {
            }
        return !query.lastError().isValid();
    });
    if (query.lastError().isValid()) fail(query.lastError(), sql);
    // A kept statement must not hold its read open until its next use.
    query.finish();
}

Recordset Database::open(const QString& sql, const QVariantList& params) {
    QSqlQuery& query = read(sql, params);
    Recordset rows;
    readAnswer(query, sql, [&] { rows = readAll(query); });
    return rows;
}

int Database::execute(const QString& sql, const QVariantList& params) {
    waitForLocks(true);
    QSqlQuery& query = prepare(sql, params);
    const int affected = query.numRowsAffected();
    readAnswer(query, sql, {});
    return affected;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    // One value: no recordset is built for it.
    QSqlQuery& query = read(sql, params);
    QVariant value;
    readAnswer(query, sql, [&] {
        value = query.next() ? query.value(0) : QVariant();
        while (query.next()) {
        }
    });
    return value;
}

Recordset Database::openHeld(const QString& sql, const QVariantList& params) {
    // A window's load runs the same check: no save is running, nothing to hold.
    if (m_depth == 0) return open(withoutHold(sql), params);
    const Access before = std::exchange(m_access, Access::Held);
    try {
        Recordset rows = open(sql, params);
        m_access = before;
        return rows;
    } catch (...) {
        m_access = before;
        throw;
    }
}

namespace {
bool keyBefore(const QVariantList& a, const QVariantList& b) {
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i) {
        const int order = QString::compare(a[i].toString(), b[i].toString());
        if (order != 0) return order < 0;
    }
    return a.size() < b.size();
}

// The statement that reads and holds the rows of these keys (the first of
// them tells which columns take text).
QString heldRowsStatement(const HeldRows& rows, const QVariantList& firstKey, qsizetype keyCount) {
    QString match;
    if (rows.keyColumns.size() == 1) {
        match = rows.keyColumns.first() + QStringLiteral(" IN (") +
                QStringList(keyCount, valueMark(firstKey.value(0))).join(QStringLiteral(", ")) + u')';
    } else {
        QStringList each;
        for (qsizetype i = 0; i < rows.keyColumns.size(); ++i)
            each << rows.keyColumns.at(i) + QStringLiteral(" = ") + valueMark(firstKey.value(i));
        const QString one = u'(' + each.join(QStringLiteral(" AND ")) + u')';
        match = QStringList(keyCount, one).join(QStringLiteral(" OR "));
        if (keyCount > 1) match = u'(' + match + u')';
    }
    if (!rows.condition.isEmpty()) match = rows.condition + QStringLiteral(" AND ") + match;
    const QString order = rows.orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + rows.orderBy;
    return QStringLiteral("SELECT ") + rows.columns + QStringLiteral(" FROM ") + heldTable(rows.table) +
           QStringLiteral(" WHERE ") + match + order;
}
}  // namespace

Recordset Database::holdRows(const HeldRows& rows) {
    QList<QVariantList> keys = rows.keys;
    std::sort(keys.begin(), keys.end(), keyBefore);
    keys.erase(
        std::unique(keys.begin(), keys.end(),
                    [](const QVariantList& a, const QVariantList& b) { return !keyBefore(a, b) && !keyBefore(b, a); }),
        keys.end());
    // The parts keep the keys' order.
    QStringList fields;
    QVector<QVariantList> held;
    inKeyParts(keys, [&](const QList<QVariantList>& part) {
        QVariantList values;
        for (const QVariantList& key : part) values << key;
        const Recordset read = openHeld(heldRowsStatement(rows, part.first(), part.size()), values);
        fields = read.fieldNames();
        held << read.rows();
    });
    return Recordset(fields, held);
}

int Database::executeGuarded(const QString& sql, const QVariantList& params) {
    const Access before = std::exchange(m_access, Access::Guarded);
    try {
        const int affected = execute(sql, params);
        m_access = before;
        return affected;
    } catch (...) {
        m_access = before;
        throw;
    }
}

// One call sent to the server; what the procedure runs stays on the server.
Recordset Database::runProcedure(const ProcedureDef& def, const ProcArgs& args) {
    refuseAfterEndedWork(def.name);
    const bool called = m_procedureDepth == 0;
    if (called) ++m_statementCount;
    ++m_procedureDepth;
    const ProcedureDef* caller = std::exchange(m_runningProcedure, &def);
    Recordset rows;
    try {
        EmbeddedOnly body(*this);
        rows = def.body(*this, args);
        --m_procedureDepth;
        m_runningProcedure = caller;
    } catch (...) {
        --m_procedureDepth;
        m_runningProcedure = caller;
        throw;
    }
    if (called && m_embeddedOnly == 0 && serverListens()) answerFromServer(def.name);
    return rows;
}

// Both calls bind through the procedure's declared list on the server, so a
// value is sent one way whether it is given by position or by name.
Recordset Database::call(const QString& procedure, const QVariantList& args) {
    reachServer();
    // The server cannot tell which procedure writes: inside a unit of work any call may.
    if (m_depth > 0 && m_procedureDepth == 0) m_wroteInWork = true;
    if (m_procedureDepth == 0) refuseDaysTheServerCannotKeep(args);
    const ProcedureDef& def = this->procedure(procedure);
    if (!isEmbedded()) return callOdbc(procedure, serverPositionalValues(def, args), {});
    // The tests see a text longer than its parameter as given, which the server would cut.
    if (serverListens()) showServerCall(procedure, {}, serverPositionalValues(def, args, LongTexts::AsGiven));
    return runProcedure(def, bindPositional(def, args));
}

Recordset Database::callNamed(const QString& procedure, const NamedValues& args) {
    reachServer();
    if (m_depth > 0 && m_procedureDepth == 0) m_wroteInWork = true;
    if (m_procedureDepth == 0) refuseDaysTheServerCannotKeep(args.values);
    const ProcedureDef& def = this->procedure(procedure);
    if (!isEmbedded()) {
        const NamedValues call = serverNamedValues(def, args);
        return callOdbc(procedure, call.values, call.names);
    }
    if (serverListens()) {
        const NamedValues call = serverNamedValues(def, args, LongTexts::AsGiven);
        showServerCall(procedure, call.names, call.values);
    }
    return runProcedure(def, bindNamed(def, args));
}

// Its answer comes once the embedded body ran (runProcedure).
void Database::showServerCall(const QString& procedure, const QStringList& names, const QVariantList& values) const {
    if (m_embeddedOnly == 0) sendToServer(execStatement(procedure, names, int(values.size())), values);
}

const ProcedureDef& Database::procedure(const QString& name) {
    // Nothing is asked of the server for a name the program does not declare: not even its parameters.
    if (!isEmbedded() && !ProcedureRegistry::instance().find(name)) throw unknownProcedure(name);
    if (!isEmbedded()) {
        if (!m_parameterLists)
            m_parameterLists = std::make_unique<ParameterLists>(
                [this](const ServerStatement& lookUp) { return open(lookUp.sql, lookUp.values); });
        return m_parameterLists->of(name);
    }
    const ProcedureDef* def = ProcedureRegistry::instance().find(name);
    if (!def) fail(QStringLiteral("Could not find stored procedure '%1'.").arg(name), name);
    if (m_procedureDepth == 0) askCatalogue(procedureDatabase(def->name));
    return *def;
}

// The server's catalogue of a database would be asked once per connection for the program's procedures there.
void Database::askCatalogue(const QString& database) {
    if (m_cataloguesAsked.contains(database.toUpper())) return;
    m_cataloguesAsked.insert(database.toUpper());
    for (const ServerStatement& lookUp : catalogueLookUps(database, ProcedureRegistry::instance().namesIn(database))) {
        ++m_statementCount;
        forServer(lookUp.sql, lookUp.values);
    }
}

namespace {
// The statement and its values as one text: two look-ups are the same when their keys are.
QString readOnceKey(const QString& sql, const QVariantList& params) {
    QString key = sql;
    for (const QVariant& v : params)
        key += QStringLiteral("\x1f%1:%2").arg(v.isNull() ? -1 : v.typeId()).arg(v.toString());
    return key;
}
}  // namespace

Recordset Database::openOnce(const QString& sql, const QVariantList& params) {
    if (m_readOnceDepth == 0) return open(sql, params);
    const QString key = readOnceKey(sql, params);
    if (const auto kept = m_readOnce.constFind(key); kept != m_readOnce.constEnd()) return *kept;
    Recordset rows = open(sql, params);
    m_readOnce.insert(key, rows);
    return rows;
}

ReadOnce::ReadOnce(Database& db) : m_db(db) {
    // Numbered across connections: a look-up kept for one scope is never taken for another's.
    static std::atomic<quint64> scopes{0};
    if (m_db.m_readOnceDepth++ == 0) m_db.m_readOnceScope = ++scopes;
}

ReadOnce::~ReadOnce() {
    if (--m_db.m_readOnceDepth == 0) m_db.m_readOnce.clear();
}

Recordset Database::callOdbc(const QString& procedure, const QVariantList& args, const QStringList& names) {
    return open(execStatement(procedure, names, int(args.size())), args);
}

void Database::runScript(const QString& script, const QString& databaseName) {
    for (const QString& statement : splitScript(script, databaseName)) execute(statement);
}

}  // namespace tablora
