/*
 * Sets up and tears down a run of the program inside a test process, apart from the user's own
 * files, settings and printers. The constructor and startAgain() both go through startRun(), which
 * resets the run's state, opens a database and signs a user in through the globals. The fixture
 * owns no connection: its queries go through the one gCurrentUser holds, so two fixtures alive at
 * once would share the later one's run. The free functions prepare the process itself, and their
 * environment and paths must be set before the code that reads them runs.
 */
#include "support/Fixture.h"
#include "app/UnsettledSave.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/UserFolders.h"
#include "reports/engine/LeftPrintJobs.h"
#include "suite/SessionLogin.h"
#include "suite/SuiteComponent.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace tablora::test {

namespace {
// Read only when a fixture is constructed: one made before the switch is set stays in memory.
bool g_onFiles = false;

// A run of the program on the folder (none: in memory), signed in as the user.
void startRun(const QString& folder, const QString& userCode, const QString& userName) {
    // The reset comes before the globals are filled, or it would undo what is set below.
    resetRunState();
    Prompt::reset();
    gCurrentUser = new SessionLogin;
    gCurrentUser->useDatabase(Database::openEmbedded(folder, false));
    gCurrentUser->SQLConnection()->setHostId(QStringLiteral("WS-TEST"));
    gCurrentUser->PasswordDeptCode = QStringLiteral("15");
    gCurrentUser->EmployeeCode = userCode;
    gCurrentUser->EmployeeName = userName;
    gUserCode = userCode;
    gUserName = userName;
    gHostID = QStringLiteral("WS-TEST");
}
}  // namespace

Fixture::Fixture(const QString& userCode, const QString& userName) {
    // What an earlier test left unsettled is none of this one's.
    QFile::remove(unsettledSavesFile());
    QFile::remove(leftPrintJobsFile());
    startRun(g_onFiles ? tempFolder() : QString(), userCode, userName);
}

Fixture::~Fixture() {
    resetRunState();
    Prompt::reset();
    QFile::remove(unsettledSavesFile());
    QFile::remove(leftPrintJobsFile());
}

FixturesOnFiles::FixturesOnFiles() { g_onFiles = true; }

FixturesOnFiles::~FixturesOnFiles() { g_onFiles = false; }

void Fixture::startAgain() {
    // Folder and clock are read before startRun() replaces the connection they belong to.
    const QString folder = db().folder();
    QVERIFY2(!folder.isEmpty(), "the fixture keeps its databases in memory");
    // The same workstation: its clock goes on as it went.
    const std::function<QDateTime()> clock = db().clock();
    // Copies, because startRun() takes references and reads them only after the reset, which may
    // have changed the globals by then.
    startRun(folder, QString(gUserCode), QString(gUserName));
    if (m_atTheCounter) atTheCounter();
    // Comes after atTheCounter(), which pins the clock at 10:00: a clock the test had moved on to
    // 10:30 would otherwise jump back.
    db().setClock(clock);
}

// Looked up at each call, so a reference kept across startAgain() is not the new run's database.
Database& Fixture::db() { return *gCurrentUser->SQLConnection(); }

// The tests' own statements are written for the embedded files.
double Fixture::onHand(const QString& item) {
    return scalar(QStringLiteral("SELECT OnHand FROM tbInvent WHERE ItemID = ? AND LocationID = '20'"), {item})
        .toDouble();
}

QStringList Fixture::auditLines() {
    QStringList lines;
    Recordset rs = db().open(QStringLiteral("SELECT LogText FROM tbInvUserLog ORDER BY LogID"));
    for (; !rs.eof(); rs.MoveNext()) lines << rs.text(QStringLiteral("LogText"));
    return lines;
}

// The condition goes into the statement as written; its values belong in params, one for each
// question mark.
int Fixture::count(const QString& table, const QString& where, const QVariantList& params) {
    Database::EmbeddedOnly testSql(db());
    return db()
        .scalar(QStringLiteral("SELECT count(*) FROM ") + table +
                    (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                params)
        .toInt();
}

QVariant Fixture::scalar(const QString& sql, const QVariantList& params) {
    Database::EmbeddedOnly testSql(db());
    return db().scalar(sql, params);
}

void Fixture::exec(const QString& sql, const QVariantList& params) {
    Database::EmbeddedOnly testSql(db());
    // Both guards last until the function returns, so they cover this one statement and not the
    // test's next call.
    Database::SettingUp testRows(db());
    db().execute(sql, params);
}

QString processFolder(const QString& name) {
    // Made at the first call and removed when the process ends. Only a path is returned; the named
    // entry is not created here.
    static QTemporaryDir dir;
    return dir.filePath(name);
}

QString settingsFolder() { return processFolder(QStringLiteral("settings")); }

void keepDataApart() {
    qputenv("TABLORA_DATA", processFolder(QStringLiteral("data")).toLocal8Bit());
    // Prints reach no print server but a test's own (test::PrintServer): never the machine's queues.
    qputenv("CUPS_SERVER", QFile::encodeName(processFolder(QStringLiteral("no-print-server.sock"))));
    // CUPS takes its default destination from these variables, so a printer chosen in the user's
    // shell would reach the tests.
    for (const char* chosen : {"LPDEST", "PRINTER"}) qunsetenv(chosen);
    // The demo databases are dated as written, whatever the day.
    qputenv("TABLORA_DEMO_DAY", "2026-12-12");
    // Qt reads this while the application is constructed; set later it has no effect.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
}

void keepFoldersApart(const QString& applicationName) {
    QApplication::setApplicationName(applicationName);
    QStandardPaths::setTestModeEnabled(true);
    // setPath() works only for QSettings objects made afterwards, so this runs before the program
    // opens its settings.
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settingsFolder());
    setDocumentsFolder(processFolder(QStringLiteral("Documents")));
    setRuntimeFolder(processFolder(QStringLiteral("runtime")));
    setTemporaryFolder(processFolder(QStringLiteral("temp")));
    Prompt::setScripted(true);
    setEndProgramObserved(true);
}

QStringList shownMessages() {
    QStringList texts;
    for (const Prompt::Shown& s : Prompt::shown())
        if (s.kind == QLatin1String("message")) texts << s.text;
    return texts;
}

QString tempFolder() {
    static QTemporaryDir dir;
    static int n = 0;
    // The counter gives each call a new path, ending in 1, then 2, so tests of one process never
    // meet in a folder.
    return dir.filePath(QString::number(++n));
}

int workerWaitMs() {
    // An unset or unreadable variable gives 0, which falls to 300000 ms, the five minutes.
    const int limit = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT");
    return limit > 0 ? limit : 300000;
}

void Fixture::atTheCounter() {
    // Remembered so that startAgain() can set the counter up again on the new connection.
    m_atTheCounter = true;
    db().setHostId(QStringLiteral("WS-TEST"));
    db().setClock(counterNow);
    Prompt::setScripted(true);
    gLocationID = QStringLiteral("20");
}

void Fixture::connect(std::initializer_list<SuiteComponent*> components) {
    const QString cs = db().connectionString();
    for (SuiteComponent* c : components) c->InitConnection(cs);
}

}  // namespace tablora::test
