#pragma once
#include "database/Database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <initializer_list>
#include <memory>

namespace tablora {
class SuiteComponent;
}

namespace tablora::test {

// A fresh in-memory database with the whole schema, signed in as a test
// user, with prompts scripted and the program's end observed.
class Fixture {
public:
    explicit Fixture(const QString& userCode = QStringLiteral("1001"),
                     const QString& userName = QStringLiteral("DELA CRUZ, JUAN"));
    ~Fixture();
    Database& db();
    // Number of rows of a table (with an optional condition).
    int count(const QString& table, const QString& where = {}, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    void exec(const QString& sql, const QVariantList& params = {});
    // The item's on-hand at the counter's location "20".
    double onHand(const QString& item);
    // The audit log's lines, oldest first.
    QStringList auditLines();
    // The posting windows' common ground: workstation "WS-TEST", the clock at
    // 12 December 2026 10:00, scripted prompts, dispensing location "20".
    void atTheCounter();
    // Connects each suite component to this fixture's database.
    void connect(std::initializer_list<SuiteComponent*> components);
    // The program started again on the fixture's files (FixturesOnFiles), as
    // the same user on the same workstation: all it kept in memory
    // (components, windows, the connection and its session) is gone, what it
    // wrote in files stays. Close the fixture's windows first.
    void startAgain();

private:
    bool m_atTheCounter = false;
};

// While one lives, each new fixture keeps its databases in files of a folder
// of its own instead of in memory, so that the program can be started again
// on what it stored (Fixture::startAgain).
class FixturesOnFiles {
public:
    FixturesOnFiles();
    ~FixturesOnFiles();
    FixturesOnFiles(const FixturesOnFiles&) = delete;
    FixturesOnFiles& operator=(const FixturesOnFiles&) = delete;
};

// The counter's pinned clock (atTheCounter): slips carry this date, not today's.
inline QDateTime counterNow() { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); }

// The database file folder of a test that needs files (two processes, start-up).
QString tempFolder();
// This test process's own folders, removed when it ends: settings, documents, data.
QString settingsFolder();
QString processFolder(const QString& name);
// Before the application is made: the process's data in a folder of its own,
// the demo dated as written, the windows offscreen unless a display is named,
// no print server but a test's own.
void keepDataApart();
// After it is made: its settings, documents and runtime folder of its own,
// the user's untouched; prompts scripted.
void keepFoldersApart(const QString& applicationName);
// The message boxes shown so far, without the dialogs and progress windows (a
// task shows its progress once it has run a second, as a busy machine may).
QStringList shownMessages();
// How long a test waits for a process of its own to end: as long as a test function may
// run (QTEST_FUNCTION_TIMEOUT, longer under the sanitizers), or five minutes.
int workerWaitMs();

}  // namespace tablora::test
