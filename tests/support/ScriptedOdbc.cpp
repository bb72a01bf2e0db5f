#include "support/ScriptedOdbc.h"
#include "database/Database.h"

#include <dlfcn.h>
#include <sql.h>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <chrono>

namespace tablora::test {

namespace {

ScriptedOdbc*& script() {
    static ScriptedOdbc* current = nullptr;
    return current;
}

class ScriptedResult : public QSqlResult {
public:
    explicit ScriptedResult(const QSqlDriver* driver) : QSqlResult(driver) {}

protected:
    bool reset(const QString& sql) override {
        setQuery(sql);
        return run({});
    }
    bool prepare(const QString& sql) override {
        setQuery(sql);
        return true;
    }
    bool exec() override { return run(boundValues()); }
    // As the server's driver gives it: the statement's handle, which SQLCancel takes.
    QVariant handle() const override {
        return QVariant(QMetaType::fromType<SQLHANDLE>(), static_cast<const void*>(&m_statement));
    }

    QVariant data(int field) override { return current().rows.value(at()).value(field); }
    bool isNull(int field) override { return data(field).isNull(); }
    bool fetch(int row) override {
        if (row < 0 || row >= current().rows.size()) return false;
        setAt(row);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(int(current().rows.size()) - 1); }
    int size() override { return int(current().rows.size()); }
    int numRowsAffected() override { return current().rowsAffected; }
    QSqlRecord record() const override {
        QSqlRecord record;
        for (const QString& name : current().fields) record.append(QSqlField(name, QMetaType(QMetaType::QString)));
        return record;
    }
    bool nextResult() override {
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        if (++m_at >= m_answer.results.size()) return false;
        if (current().error) {
            setLastError(*current().error);
            return false;
        }
        show();
        return true;
    }

private:
    const OdbcResult& current() const {
        static const OdbcResult none;
        return m_at < m_answer.results.size() ? m_answer.results.at(m_at) : none;
    }
    void show() {
        setSelect(!current().fields.isEmpty());
        setActive(true);
    }
    bool run(const QVariantList& values) {
        setAt(QSql::BeforeFirstRow);
        m_answer = script()->take(lastQuery(), values, m_statement);
        m_at = 0;
        if (m_answer.runsUntilCancelled && script()->waitForCancel(m_statement))
            m_answer.error = ScriptedOdbc::cancelledError();
        if (m_answer.error) {
            setLastError(*m_answer.error);
            return false;
        }
        if (m_answer.results.isEmpty()) m_answer.results << OdbcResult::count(0);
        show();
        return true;
    }

    OdbcAnswer m_answer;
    qsizetype m_at = 0;
    SQLHANDLE m_statement = this;
};

class ScriptedDriver : public QSqlDriver {
public:
    bool hasFeature(DriverFeature feature) const override {
        return feature == PreparedQueries || feature == PositionalPlaceholders || feature == MultipleResultSets;
    }
    bool open(const QString&, const QString&, const QString&, const QString&, int, const QString&) override {
        const bool reached = script() && script()->reachable();
        if (reached) script()->noteOpened();
        setOpen(reached);
        setOpenError(!reached);
        if (!reached) setLastError(ScriptedOdbc::linkLost());
        return reached;
    }
    void close() override { setOpen(false); }
    QSqlResult* createResult() const override { return new ScriptedResult(this); }
};

}  // namespace

ScriptedOdbc::ScriptedOdbc() {
    static const bool registered = [] {
        QSqlDatabase::registerSqlDriver(QString::fromLatin1(kDriver), new QSqlDriverCreator<ScriptedDriver>);
        return true;
    }();
    (void)registered;
    script() = this;
}

ScriptedOdbc::~ScriptedOdbc() { script() = nullptr; }

ScriptedOdbc& ScriptedOdbc::current() { return *script(); }

void ScriptedOdbc::answer(const QString& start, const OdbcAnswer& answer, int times) {
    m_script.append({start, answer, times});
}

OdbcAnswer ScriptedOdbc::take(const QString& sql, const QVariantList& values, const void* handle) {
    m_sent << sql;
    m_values << values;
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_handles << handle;
    }
    for (qsizetype i = m_script.size() - 1; i >= 0; --i) {
        Scripted& s = m_script[i];
        if (!sql.startsWith(s.start, Qt::CaseInsensitive)) continue;
        OdbcAnswer answer = s.answer;
        if (s.times > 0) {
            --s.times;
            if (s.times == 0) m_script.removeAt(i);
        }
        return answer;
    }
    return {};
}

QList<const void*> ScriptedOdbc::handles() const {
    const std::lock_guard<std::mutex> hold(m_mutex);
    return m_handles;
}

QList<const void*> ScriptedOdbc::cancelled() const {
    const std::lock_guard<std::mutex> hold(m_mutex);
    return m_cancelled;
}

bool ScriptedOdbc::cancel(const void* handle) {
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        if (!m_handles.contains(handle)) return false;
        m_cancelled << handle;
    }
    m_cancelReached.notify_all();
    return true;
}

bool ScriptedOdbc::waitForCancel(const void* handle) {
    std::unique_lock<std::mutex> hold(m_mutex);
    return m_cancelReached.wait_for(hold, std::chrono::seconds(60), [&] { return m_cancelled.contains(handle); });
}

QSqlError ScriptedOdbc::cancelledError() {
    return QSqlError(QStringLiteral("QODBC: Unable to execute statement"),
                     QStringLiteral("[FreeTDS][SQL Server]Operation canceled"), QSqlError::StatementError,
                     QStringLiteral("HY008"));
}

QSqlError ScriptedOdbc::linkLost() {
    return QSqlError(QStringLiteral("QODBC: Unable to execute statement"),
                     QStringLiteral("[FreeTDS][SQL Server]Read from the server failed, 08S01"),
                     QSqlError::ConnectionError, QStringLiteral("20004"));
}

OdbcAnswer ScriptedOdbc::inventoryColumns(const QStringList& dropped) {
    OdbcResult columns{{QStringLiteral("TABLE_NAME"), QStringLiteral("COLUMN_NAME")}, {}, -1, std::nullopt};
    auto files = Database::openEmbedded(QString(), false);
    const Database::EmbeddedOnly testSql(*files);
    for (Recordset rs = files->open(QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, "
                                                   "pragma_table_info(m.name) p WHERE m.type = 'table'"));
         !rs.eof(); rs.MoveNext())
        if (!dropped.contains(rs.value(0).toString() + u'.' + rs.value(1).toString()))
            columns.rows << QVariantList{rs.value(0), rs.value(1)};
    return {{columns}, std::nullopt};
}

QSqlError ScriptedOdbc::serverError(int number, const QString& text) {
    return QSqlError(QStringLiteral("QODBC: Unable to fetch last"), QStringLiteral("[FreeTDS][SQL Server]") + text,
                     QSqlError::StatementError, QString::number(number));
}

}  // namespace tablora::test

// The driver manager's SQLCancel, as the tests link it: a scripted statement's handle reaches its script; any
// other goes on to the driver manager's own.
extern "C" SQLRETURN SQL_API SQLCancel(SQLHSTMT statement) {
    if (tablora::test::ScriptedOdbc* current = tablora::test::script(); current && current->cancel(statement))
        return SQL_SUCCESS;
    using Cancel = SQLRETURN (*)(SQLHSTMT);
    static const auto driverManager = reinterpret_cast<Cancel>(dlsym(RTLD_NEXT, "SQLCancel"));
    return driverManager ? driverManager(statement) : SQL_INVALID_HANDLE;
}
