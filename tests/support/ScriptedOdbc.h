#pragma once
#include <QList>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace tablora::test {

// One result of a statement as the server's ODBC driver hands it over: rows
// under their fields, a count of rows changed, or the error a later result
// carries (SQLMoreResults failing).
struct OdbcResult {
    QStringList fields;
    QList<QVariantList> rows;
    int rowsAffected = -1;
    std::optional<QSqlError> error;

    static OdbcResult count(int rows) { return {{}, {}, rows, std::nullopt}; }
    static OdbcResult failing(const QSqlError& error) { return {{}, {}, -1, error}; }
};

// What a statement is answered: its results in order, or an error of its own
// (the first result failing, or the link lost).
struct OdbcAnswer {
    QList<OdbcResult> results;
    std::optional<QSqlError> error;
    // A long statement: it runs until the driver manager's SQLCancel reaches
    // its handle, then fails as a cancelled one does (HY008).
    bool runsUntilCancelled = false;
};

// The hospital's server as the ODBC path of the database seam meets it, for
// what the embedded files cannot show: results after the first, errors in
// them, an answer lost, what the connection is sent as it opens. A driver of
// its own (kDriver) answers every statement from the script: the answer last
// given to a start of its text, else one count of no rows. One lives
// at a time; the connections opened on kDriver meanwhile are its. The
// driver manager's SQLCancel (the tests' own, in ScriptedOdbc.cpp) reaches
// its statements; it passes any other handle on to the driver manager.
class ScriptedOdbc {
public:
    static constexpr const char* kDriver = "TABLORA_SCRIPTED_ODBC";

    ScriptedOdbc();
    ~ScriptedOdbc();
    ScriptedOdbc(const ScriptedOdbc&) = delete;
    ScriptedOdbc& operator=(const ScriptedOdbc&) = delete;

    // Statements starting with `start` are answered so: every time, or the next `times` times.
    void answer(const QString& start, const OdbcAnswer& answer, int times = -1);
    // Opening a connection fails while unreachable.
    void setReachable(bool reachable) { m_reachable = reachable; }
    bool reachable() const { return m_reachable; }

    // Every statement sent, as text, in order; its values and the statement
    // handle it ran on beside it.
    const QStringList& sent() const { return m_sent; }
    const QList<QVariantList>& values() const { return m_values; }
    QList<const void*> handles() const;
    int opened() const { return m_opened; }
    // The statement handles SQLCancel reached, in order.
    QList<const void*> cancelled() const;

    // The current script (the drivers read it).
    static ScriptedOdbc& current();
    OdbcAnswer take(const QString& sql, const QVariantList& values, const void* handle);
    void noteOpened() { ++m_opened; }
    // SQLCancel on a handle: false for one no statement here ran on.
    bool cancel(const void* handle);
    // Until SQLCancel reaches the handle (true), or a time no test waits for has passed.
    bool waitForCancel(const void* handle);

    // FreeTDS's error of a lost link, a server's error with its number, and the driver's of a statement cancelled.
    static QSqlError linkLost();
    static QSqlError serverError(int number, const QString& text);
    static QSqlError cancelledError();
    // INVENTORY's catalogue as INFORMATION_SCHEMA.COLUMNS lists it (TABLE_NAME,
    // COLUMN_NAME): every column of the embedded INVENTORY's tables, which are
    // the server's, but those dropped ("table.column").
    static OdbcAnswer inventoryColumns(const QStringList& dropped = {});

private:
    struct Scripted {
        QString start;
        OdbcAnswer answer;
        int times;
    };
    QList<Scripted> m_script;
    QStringList m_sent;
    QList<QVariantList> m_values;
    // A long statement runs on a thread of the database seam's while the test's cancels it.
    mutable std::mutex m_mutex;
    std::condition_variable m_cancelReached;
    QList<const void*> m_handles;
    QList<const void*> m_cancelled;
    bool m_reachable = true;
    int m_opened = 0;
};

}  // namespace tablora::test
