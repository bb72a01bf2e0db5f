// Two copies of Tablora on one settings folder (a roaming profile at two workstations), and whatever else
// stands where the list's locks go: no lock hangs a sign-in or makes it lie, a lock whose process is gone
// holds nothing, each entry is taken by one copy before anything of it is told or written, and a folder
// that cannot be written is told as what it is. Each sign-in runs in a process of its own, with a bound:
// a sign-in that hangs fails the test instead of stalling it.
#include "saves/UnsettledNotes.h"

#include "app/SaveFailure.h"
#include "app/UnsettledSave.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/LockFile.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"
#include "support/Guards.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestRegistry.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <csignal>
#include <memory>

#include <sys/stat.h>

using namespace tablora;
using namespace tablora::test;

namespace {

// How long a sign-in of its own may take: the list's lock is waited for a few seconds at most.
constexpr int kSignInMs = 30000;

// The system's own reason a folder refuses a file: its mode, a read-only mount, or the immutable mark.
const QRegularExpression kWhyNotWritten(QStringLiteral(
    " could not be (made|written): (Operation not permitted|Permission denied|Read-only file system)\\."));

QString env(const char* name) { return qEnvironmentVariable(name); }

bool waitForFile(const QString& path, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(path)) {
        if (waited.elapsed() > ms) return false;
        QThread::msleep(10);
    }
    return true;
}

void writeWhole(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray holderOf(qint64 pid) {
    return QByteArray::number(pid) + "\nTablora\n" + QSysInfo::machineHostName().toUtf8() + '\n';
}

// A process that ran and ended: its id names no running process.
qint64 endedProcess() {
    QProcess gone;
    gone.start(QStringLiteral("true"));
    if (!gone.waitForStarted() || !gone.waitForFinished()) return 0;
    return gone.processId();
}

// What a child told, as the tests read what was shown: a list window's items each a text.
QStringList toldIn(const QString& path) {
    QStringList told;
    for (const auto& shown : QJsonDocument::fromJson(contentOf(path)).array()) {
        const QJsonObject o = shown.toObject();
        if (o.value("kind").toString() == QLatin1String("list"))
            for (const auto& item : o.value("items").toArray()) told << item.toString();
        else
            told << o.value("text").toString();
    }
    return told;
}

// The data of a sign-in of another process: the embedded files in a folder, each entry's mark standing
// at an earlier save (not stored) or at its own, naming it (stored).
class SharedData {
public:
    SharedData() : m_folder(tempFolder()) { m_db = Database::openEmbedded(m_folder, false); }
    const QString& folder() const { return m_folder; }
    Database& db() { return *m_db; }
    void markAt(const QJsonObject& entry, int number, bool named) {
        const Database::EmbeddedOnly testSql(*m_db);
        const Database::SettingUp testRows(*m_db);
        const auto text = [&](const char* key) { return named ? entry.value(key).toString() : QString(); };
        m_db->execute(
            "INSERT INTO tbPharmaSaveMark (MarkID, SaveNumber, MarkedOn, DocumentKind, DocumentNo, "
            "PartyName, Total) VALUES (?, ?, '2026-12-16 23:50:00', ?, ?, ?, ?)",
            {entry.value("markKey").toString(), number, text("kind"), text("number"), text("party"), text("amount")});
    }
    // The audit log's lines written from a note.
    int notedLines() {
        const Database::EmbeddedOnly testSql(*m_db);
        return m_db
            ->scalar("SELECT count(*) FROM tbInvUserLog WHERE LogText LIKE 'Noted on this workstation by user %'")
            .toInt();
    }
    int auditLines() {
        const Database::EmbeddedOnly testSql(*m_db);
        return m_db->scalar("SELECT count(*) FROM tbInvUserLog").toInt();
    }

private:
    QString m_folder;
    std::unique_ptr<Database> m_db;
};

// A process of this test's own, started with its role; ended by its id if it outlives the test.
class Child {
public:
    explicit Child(const QMap<QString, QString>& roles) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TABLORA_UNSETTLED_SETTINGS", settingsFolder());
        for (auto it = roles.cbegin(); it != roles.cend(); ++it) environment.insert(it.key(), it.value());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), {"UnsettledCopiesWorker"});
    }
    ~Child() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // Ended by itself, in time and well.
    bool endsWell(int ms = kSignInMs) {
        return m_process.waitForFinished(ms) && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
};

// A sign-in of another process on the data: what it told.
QStringList signInElsewhere(SharedData& data, const QMap<QString, QString>& more = {}, bool* ended = nullptr) {
    const QString told = tempFolder() + QStringLiteral(".told.json");
    QMap<QString, QString> roles{{"TABLORA_UNSETTLED_ROLE", "sign-in"},
                                 {"TABLORA_UNSETTLED_DATA", data.folder()},
                                 {"TABLORA_UNSETTLED_TOLD", told}};
    roles.insert(more);
    Child child(roles);
    const bool well = child.endsWell();
    if (ended) *ended = well;
    return toldIn(told);
}

// What stands in a lock's place.
enum class InPlace { Fifo, LinkToDevice, Folder, Empty, AnotherProcess, ThisProcess, LeftByAnEndedProcess };

}  // namespace

Q_DECLARE_METATYPE(InPlace)

// The other process's side: a sign-in on the data and settings given, or a lock held until it is ended.
class UnsettledCopiesWorker : public QObject {
    Q_OBJECT
private slots:
    void run() {
        const QString role = env("TABLORA_UNSETTLED_ROLE");
        if (role.isEmpty()) QSKIP("run by UnsettledCopies in a process of its own");
        for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, env("TABLORA_UNSETTLED_SETTINGS"));
        const QString told = env("TABLORA_UNSETTLED_TOLD");
        if (role == QLatin1String("hold")) {
            LockFile lock(env("TABLORA_UNSETTLED_HOLD"));
            QCOMPARE(lock.take(holderOf(QCoreApplication::applicationPid())), LockFile::Outcome::Held);
            writeWhole(told, "held");
            // Held until ended by the test, or for as long as a sign-in may take.
            QThread::msleep(2UL * kSignInMs);
            return;
        }
        resetRunState();
        gCurrentUser = new SessionLogin;
        gCurrentUser->useDatabase(Database::openEmbedded(env("TABLORA_UNSETTLED_DATA"), false));
        gCurrentUser->EmployeeCode = QStringLiteral("1001");
        gUserCode = QStringLiteral("1001");
        gUserName = QStringLiteral("DELA CRUZ, JUAN");
        if (!env("TABLORA_UNSETTLED_OWN_PID").isEmpty())
            writeWhole(env("TABLORA_UNSETTLED_OWN_PID"), holderOf(QCoreApplication::applicationPid()));
        if (!env("TABLORA_UNSETTLED_GO").isEmpty()) {
            writeWhole(told + QStringLiteral(".ready"), "ready");
            QVERIFY(waitForFile(env("TABLORA_UNSETTLED_GO"), kSignInMs));
        }
        Prompt::reset();
        // Ended the hard way (killed, a power cut) while the first thing told is on the screen.
        QTimer killer;
        if (!env("TABLORA_UNSETTLED_END_AT_TOLD").isEmpty()) {
            Prompt::queueKey(Qt::Key_Return);
            QObject::connect(&killer, &QTimer::timeout, [] {
                if (!Prompt::shown().isEmpty()) ::raise(SIGKILL);
            });
            killer.start(0);
        }
        settleEarlierRuns();
        QJsonArray shown;
        for (const Prompt::Shown& s : Prompt::shown())
            shown.append(
                QJsonObject{{"kind", s.kind}, {"text", s.text}, {"items", QJsonArray::fromStringList(s.items)}});
        writeWhole(told, QJsonDocument(shown).toJson());
        resetRunState();
    }
};

class UnsettledCopies : public QObject {
    Q_OBJECT
private slots:
    void init() { clearBeside(); }
    void cleanup() { clearBeside(); }

    // What stands in the place of the list's lock, or of the lock of the copy that noted the entries: a
    // FIFO, a link to a device or a folder is refused at once and named, and left as it is; a lock no
    // running process holds (an empty file, one naming the very process that signs in, one left by a
    // process that ended an hour ago) holds nothing; one a running process holds is told as another
    // Tablora's. The sign-in never hangs; every entry is settled once or told, and the data holds the
    // one audit line written from the note only where its entry was settled.
    void whatStandsInALocksPlace_data() {
        QTest::addColumn<bool>("listsLock");
        QTest::addColumn<InPlace>("inPlace");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<QString>("told");  // "%1": the lock's path
        const QString listRefused = QStringLiteral(
            "Tablora could not read its list of saves whose outcome was not known: %1 is %2, not a lock file of "
            "Tablora's: it was left as it is. Remove it. Tablora settles nothing of it: check on the server whether "
            "it was stored before entering anything again, or ask IT to.");
        const QString copyRefused = QStringLiteral(
            "%1 is %2, not a lock file of Tablora's: it was left as it is. Remove it. No running Tablora holds the "
            "saves noted under it: they are settled here.");
        const QString linked = QStringLiteral(
            "%1 is a symbolic link, not a file of Tablora's: it was left as it is. Remove the link.");
        for (const bool list : {true, false}) {
            const QString refused = list ? listRefused : copyRefused;
            const auto row = [&](const char* name, InPlace inPlace, bool settled, const QString& told) {
                QTest::newRow(qPrintable(QString(list ? "the list's lock: " : "the copy's lock: ") + name))
                    << list << inPlace << settled << told;
            };
            row("a FIFO", InPlace::Fifo, !list, refused.arg("%1", "a named pipe"));
            row("a link to a device", InPlace::LinkToDevice, !list,
                list ? "Tablora could not read its list of saves whose outcome was not known: " + linked +
                           " Tablora settles nothing of it: check on the server whether it was stored before "
                           "entering anything again, or ask IT to."
                     : linked + " No running Tablora holds the saves noted under it: they are settled here.");
            row("a folder", InPlace::Folder, !list, refused.arg("%1", "a folder"));
            row("an empty file", InPlace::Empty, true, QString());
            row("another process's", InPlace::AnotherProcess, false,
                list ? "Tablora could not read its list of saves whose outcome was not known: " +
                           QDir::toNativeSeparators(unsettledSavesFile()) +
                           " is being written by another Tablora with these settings. Tablora settles nothing of "
                           "it: check on the server whether it was stored before entering anything again, or ask "
                           "IT to."
                     : "Tablora, running elsewhere with these settings, has not yet found out whether this save "
                       "was stored: Employee Medicines for SANTOS, ANA (2026000301B), no. 0000012, saved by 1001 "
                       "DELA CRUZ, JUAN at 12/16/2026 23:50. It is settled and told there; do not enter it again "
                       "here.");
            row("naming the process that signs in", InPlace::ThisProcess, true, QString());
            row("left by a process that ended an hour ago", InPlace::LeftByAnEndedProcess, true, QString());
        }
    }
    void whatStandsInALocksPlace() {
        QFETCH(bool, listsLock);
        QFETCH(InPlace, inPlace);
        QFETCH(bool, settled);
        QFETCH(QString, told);
        SharedData data;
        const QString copy = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QJsonObject save = with(savedEntry(data.db()), "copy", copy);
        const QJsonObject line = with(auditEntry(data.db(), "Logout User : DELA CRUZ, JUAN"), "copy", copy);
        data.markAt(save, 0, false);
        const QByteArray list = bytesOf(QJsonArray{save, line});
        writeList(list);
        const QString lock = listsLock ? listLockFile() : copyLockFile(copy);
        std::unique_ptr<Child> holder;
        QMap<QString, QString> more;
        switch (inPlace) {
        case InPlace::Fifo: QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0); break;
        case InPlace::LinkToDevice: QVERIFY(QFile::link("/dev/zero", lock)); break;
        case InPlace::Folder: QVERIFY(QDir().mkpath(lock)); break;
        case InPlace::Empty: writeWhole(lock, {}); break;
        case InPlace::AnotherProcess: {
            const QString held = tempFolder() + QStringLiteral(".held");
            holder = std::make_unique<Child>(QMap<QString, QString>{{"TABLORA_UNSETTLED_ROLE", "hold"},
                                                                    {"TABLORA_UNSETTLED_HOLD", lock},
                                                                    {"TABLORA_UNSETTLED_TOLD", held}});
            QVERIFY(waitForFile(held, kSignInMs));
            break;
        }
        case InPlace::ThisProcess: more.insert("TABLORA_UNSETTLED_OWN_PID", lock); break;
        case InPlace::LeftByAnEndedProcess: {
            writeWhole(lock, holderOf(endedProcess()));
            QFile left(lock);
            QVERIFY(left.open(QIODevice::ReadWrite));
            QVERIFY(left.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
            break;
        }
        }
        bool ended = false;
        const QStringList shown = signInElsewhere(data, more, &ended);
        QVERIFY2(ended, "the sign-in did not end in time");
        const QString path = QDir::toNativeSeparators(lock);
        if (!told.isEmpty())
            QVERIFY2(shown.contains(told.contains("%1") ? told.arg(path) : told), qPrintable(shown.join(" | ")));
        QCOMPARE(holding(shown, "It was not stored: enter it again.").size(), settled ? 1 : 0);
        QCOMPARE(holding(shown, "wrote to the audit log").size(), settled ? 1 : 0);
        QCOMPARE(shown.size(), (settled ? 2 : 0) + (told.isEmpty() ? 0 : 1));
        QCOMPARE(data.notedLines(), settled ? 1 : 0);
        QCOMPARE(data.auditLines(), settled ? 1 : 0);
        if (settled)
            QVERIFY(!QFile::exists(unsettledSavesFile()));
        else
            QCOMPARE(contentOf(unsettledSavesFile()), list);
        // What is no lock of Tablora's is left as it was; a lock no process holds is gone with its entries.
        struct stat status {};
        const bool stands = ::lstat(QFile::encodeName(lock).constData(), &status) == 0;
        switch (inPlace) {
        case InPlace::Fifo: QVERIFY(stands && S_ISFIFO(status.st_mode)); break;
        case InPlace::LinkToDevice: QVERIFY(stands && S_ISLNK(status.st_mode)); break;
        case InPlace::Folder: QVERIFY(stands && S_ISDIR(status.st_mode)); break;
        case InPlace::AnotherProcess: QVERIFY(stands && S_ISREG(status.st_mode)); break;
        case InPlace::Empty:
        case InPlace::ThisProcess:
        case InPlace::LeftByAnEndedProcess: QVERIFY(!stands); break;
        }
    }

    // Two copies sign in at once on one settings folder and one data folder: each entry is taken by one of
    // them before anything is told or written, so each save is told once where it was settled (the other is
    // told it is settled elsewhere, or finds it gone) and the audit line is written once.
    void twoCopiesSigningInAtOnceSettleEachEntryOnce() {
        for (int round = 0; round < 3; ++round) {
            clearBeside();
            SharedData data;
            const QJsonObject notStored = savedEntry(data.db(), QStringLiteral("REYES, LITO (2026000777C)"));
            const QJsonObject stored = savedEntry(data.db());
            data.markAt(notStored, 0, false);
            data.markAt(stored, 1, true);
            writeList(bytesOf(
                QJsonArray{notStored, stored, auditEntry(data.db(), QStringLiteral("Logout User : DELA CRUZ, JUAN"))}));
            const QString go = tempFolder() + QStringLiteral(".go");
            QList<QString> told;
            std::vector<std::unique_ptr<Child>> copies;
            for (int c = 0; c < 2; ++c) {
                told << tempFolder() + QStringLiteral(".told.json");
                copies.push_back(
                    std::make_unique<Child>(QMap<QString, QString>{{"TABLORA_UNSETTLED_ROLE", "sign-in"},
                                                                   {"TABLORA_UNSETTLED_DATA", data.folder()},
                                                                   {"TABLORA_UNSETTLED_TOLD", told.last()},
                                                                   {"TABLORA_UNSETTLED_GO", go}}));
            }
            for (const QString& t : told) QVERIFY(waitForFile(t + QStringLiteral(".ready"), kSignInMs));
            writeWhole(go, "go");
            for (const auto& c : copies) QVERIFY2(c->endsWell(), "a sign-in did not end in time");
            QStringList all;
            for (const QString& t : told) all << toldIn(t);
            QCOMPARE(holding(all, "It was not stored: enter it again.").size(), 1);
            QCOMPARE(holding(all, "It was stored on the server: ").size(), 1);
            QCOMPARE(holding(all, "wrote to the audit log").size(), 1);
            for (const QString& t : all)
                QVERIFY2(t.contains("enter it again.") || t.contains("stored on the server: ") ||
                             t.contains("wrote to the audit log") || t.contains("running elsewhere"),
                         qPrintable(t));
            QCOMPARE(data.notedLines(), 1);
            QVERIFY(!QFile::exists(unsettledSavesFile()));
        }
    }

    // A sign-in ended the hard way (killed, a power cut) while what it settled is on the screen: the next
    // sign-in tells nothing of it again, and writes no audit line again.
    void aSignInEndedAsItTellsLeavesNothingToSettleAgain_data() {
        QTest::addColumn<bool>("persons");
        QTest::addColumn<QString>("told");
        QTest::newRow("a save not stored") << true << "It was not stored: enter it again.";
        QTest::newRow("an audit line not stored") << false << "wrote to the audit log";
    }
    void aSignInEndedAsItTellsLeavesNothingToSettleAgain() {
        QFETCH(bool, persons);
        QFETCH(QString, told);
        SharedData data;
        const QJsonObject entry = persons ? savedEntry(data.db())
                                          : auditEntry(data.db(), QStringLiteral("Logout User : DELA CRUZ, JUAN"));
        if (persons) data.markAt(entry, 0, false);
        writeList(bytesOf(QJsonArray{entry}));
        bool ended = true;
        QCOMPARE(signInElsewhere(data, {{"TABLORA_UNSETTLED_END_AT_TOLD", "1"}}, &ended), QStringList{});
        QVERIFY2(!ended, "the first sign-in was not ended as it told");
        QCOMPARE(data.notedLines(), persons ? 0 : 1);
        const QStringList again = signInElsewhere(data, {}, &ended);
        QVERIFY2(ended, "the sign-in did not end in time");
        QCOMPARE(holding(again, told), QStringList{});
        QCOMPARE(data.notedLines(), persons ? 0 : 1);
        QVERIFY(!QFile::exists(unsettledSavesFile()));
    }

    // A settings folder that cannot be written (a read-only mount, a full disk) is told as what it is, with
    // the system's reason, never as another Tablora: the list stays whole and nothing of it is settled, and
    // a save in doubt is told as not noted for the next start, for that reason.
    void aFolderThatCannotBeWrittenIsToldAsWhatItIs_data() {
        QTest::addColumn<bool>("lockStands");
        QTest::newRow("the list's lock not made before") << false;
        QTest::newRow("the list's lock made before") << true;
    }
    void aFolderThatCannotBeWrittenIsToldAsWhatItIs() {
        QFETCH(bool, lockStands);
        Fixture f;
        settleEarlierRuns();
        const int commit = commitOfASave(f);
        const QJsonObject entry = savedEntry(f.db());
        standMark(f, entry, 0, false);
        const QByteArray list = bytesOf(QJsonArray{entry});
        writeList(list);
        if (lockStands) writeWhole(listLockFile(), {});
        QString told;
        {
            ReadOnlyFolder readOnly(QFileInfo(unsettledSavesFile()).absolutePath());
            if (!readOnly.made()) QSKIP("this machine lets the test write a read-only folder");
            Prompt::reset();
            settleEarlierRuns();
            const QStringList shown = test::shownTexts();
            QCOMPARE(shown.size(), 1);
            told = shown.first();
            QVERIFY2(
                !told.contains("another Tablora") && !told.contains("enter it again.") && told.contains(kWhyNotWritten),
                qPrintable(told));
            QCOMPARE(contentOf(unsettledSavesFile()), list);

            // A save whose answer is lost now cannot be noted, and is told so with the reason.
            TestServer server(f.db());
            server.failStatement(commit, ServerError::requestLost());
            server.setReachable(false);
            Prompt::reset();
            saveLine(f.db(), QStringLiteral("a save in doubt"));
            const QStringList notNoted = holding(test::shownTexts(), "could not be noted for the next start");
            QCOMPARE(notNoted.size(), 1);
            QVERIFY2(notNoted.first().contains(kWhyNotWritten) && !notNoted.first().contains("another Tablora"),
                     qPrintable(notNoted.first()));
            QCOMPARE(contentOf(unsettledSavesFile()), list);
        }
    }
};

TABLORA_TEST(UnsettledCopiesWorker)
TABLORA_TEST(UnsettledCopies)
#include "tst_UnsettledCopies.moc"
