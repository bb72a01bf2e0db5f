#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/LockFile.h"
#include "platform/UserFolders.h"
#include "support/PrivateFiles.h"
#include "support/RawFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestRegistry.h"
#include "support/TestServer.h"

#include <sys/stat.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <functional>
#include <optional>

using namespace tablora;

namespace {
// What a folder holds when it is named as the data folder.
enum class Holds { Nothing, OtherFiles, BillingAlone, ForeignInventory, EarlierVersion, ThisVersion };

// Files of the user's that are not Tablora's, with their modes.
const QMap<QString, QString>& otherFiles() {
    static const QMap<QString, QString> files{{"notes.txt", "0644"}, {"tool.sh", "0755"}};
    return files;
}

void setMode(const QString& path, const QString& mode) {
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode.toUInt(nullptr, 8)), 0);
}

// Made as an earlier install left it: every file open to all.
void fill(const QString& folder, Holds holds) {
    QVERIFY(QDir().mkpath(folder));
    switch (holds) {
    case Holds::Nothing:
    case Holds::OtherFiles: break;
    case Holds::BillingAlone: test::RawFile(folder, "BILLING").run("CREATE TABLE tbBillCharges (RefNum TEXT)"); break;
    case Holds::ForeignInventory: test::RawFile(folder, "INVENTORY").run("CREATE TABLE accounts (id INTEGER)"); break;
    case Holds::EarlierVersion:
        Database::openEmbedded(folder, false);
        for (const QString& name : databaseNames()) {
            test::RawFile earlier(folder, name);
            earlier.keepInLog();
            earlier.run("PRAGMA user_version = 1");
        }
        QVERIFY(QFile::exists(QDir(folder).filePath("INVENTORY.db-wal")));
        break;
    case Holds::ThisVersion: Database::openEmbedded(folder, true); break;
    }
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        setMode(file.filePath(), "0644");
    if (holds == Holds::EarlierVersion || holds == Holds::ThisVersion || holds == Holds::Nothing) return;
    for (auto other = otherFiles().cbegin(); other != otherFiles().cend(); ++other) {
        QFile file(QDir(folder).filePath(other.key()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        setMode(file.fileName(), other.value());
    }
}

// What stands in the opening lock's place as another process opens the folder.
enum class AtTheLock { Fifo, Folder, Empty, HeldThroughout, LetGoWhileWaited };

// How long an open in a process of its own may take: a hang fails the test instead of stalling it.
constexpr int kOpenMs = 30000;

// The folder opened by a process of this test's own, waiting `waitMs` at most for the opening lock; `letGo`
// runs as it waits. What it told: "opened", or its refusal.
QString openElsewhere(const QString& folder, int waitMs, const std::function<void()>& letGo = {}) {
    const QString told = folder + QStringLiteral(".told");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TABLORA_DATAFOLDER_OPEN", folder);
    environment.insert("TABLORA_DATAFOLDER_WAIT", QString::number(waitMs));
    environment.insert("TABLORA_DATAFOLDER_TOLD", told);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"DataFolderWorker"});
    if (letGo) letGo();
    if (!child.waitForFinished(kOpenMs)) {
        child.kill();
        child.waitForFinished(5000);
        return QStringLiteral("the open did not end in time");
    }
    QFile file(told);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("nothing told");
}

}  // namespace

Q_DECLARE_METATYPE(Holds)
Q_DECLARE_METATYPE(AtTheLock)

// The other process's side: opens the folder it is given and tells what became of it.
class DataFolderWorker : public QObject {
    Q_OBJECT
private slots:
    void open() {
        const QString folder = qEnvironmentVariable("TABLORA_DATAFOLDER_OPEN");
        if (folder.isEmpty()) QSKIP("run by DataFolder in a process of its own");
        Database::setOpeningWait(qEnvironmentVariableIntValue("TABLORA_DATAFOLDER_WAIT"));
        QString outcome = QStringLiteral("opened");
        try {
            Database::openEmbedded(folder, false);
        } catch (const AppError& e) {
            outcome = e.description();
        }
        QFile told(qEnvironmentVariable("TABLORA_DATAFOLDER_TOLD"));
        QVERIFY(told.open(QIODevice::WriteOnly));
        told.write(outcome.toUtf8());
    }
};

// What a start does to the folder named as the data folder, and to what it holds.
class DataFolder : public QObject {
    Q_OBJECT
private slots:
    void aFolderIsJudgedFirstAndOnlyTablorasFilesAreMadePrivate_data() {
        const QString refused = QStringLiteral(
            "The data folder %1 %2 Nothing was made or changed in it; choose the folder that holds all of "
            "Tablora's database files, or an empty folder for a new database.");
        QTest::addColumn<QString>("folderMode");  // empty: none yet
        QTest::addColumn<Holds>("holds");
        QTest::addColumn<bool>("anotherAccounts");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("folderAfter");
        QTest::newRow("BILLING.db without INVENTORY.db")
            << "0755" << Holds::BillingAlone << false
            << refused.arg("%1", "holds BILLING.db but its INVENTORY.db is missing or empty.") << "0755";
        QTest::newRow("another program's INVENTORY.db")
            << "0755" << Holds::ForeignInventory << false
            << refused.arg("%1", "holds an INVENTORY.db that is not a Tablora database.") << "0755";
        QTest::newRow("another account's, which this one may write")
            << "0755" << Holds::OtherFiles << true
            << "The folder %1 belongs to another user of this computer. Nothing was opened in it; choose a data "
               "folder of your own."
            << "0755";
        QTest::newRow("other files beside Tablora's") << "0755" << Holds::OtherFiles << false << QString() << "0755";
        QTest::newRow("shared with a group") << "2770" << Holds::EarlierVersion << false << QString() << "2770";
        QTest::newRow("sticky and open to all") << "1777" << Holds::OtherFiles << false << QString() << "1777";
        QTest::newRow("read-only, another account's") << "0555" << Holds::ThisVersion << true << QString() << "0555";
        QTest::newRow("a new folder") << QString() << Holds::Nothing << false << QString() << "0700";
        QTest::newRow("an empty folder") << "0755" << Holds::Nothing << false << QString() << "0700";
        QTest::newRow("an earlier version's, with its WAL files")
            << "0755" << Holds::EarlierVersion << false << QString() << "0700";
    }
    void aFolderIsJudgedFirstAndOnlyTablorasFilesAreMadePrivate() {
        QFETCH(QString, folderMode);
        QFETCH(Holds, holds);
        QFETCH(bool, anotherAccounts);
        QFETCH(QString, refusal);
        QFETCH(QString, folderAfter);
        QTemporaryDir base;
        const QString folder = base.filePath("Tablora/data");
        if (!folderMode.isEmpty()) {
            fill(folder, holds);
            setMode(folder, folderMode);
            if (QTest::currentTestFailed()) return;
        }
        const bool readOnly = !folderMode.isEmpty() && !(folderMode.toUInt(nullptr, 8) & S_IWUSR);
        std::optional<test::ReadOnlyFolder> unwritable;
        if (readOnly) {
            unwritable.emplace(folder);
            if (!unwritable->made()) QSKIP("this machine lets the test write a read-only folder");
        }
        const QStringList before = QFileInfo::exists(folder) ? test::modesIn(folder) : QStringList();
        if (anotherAccounts) setRunningUserId(QFileInfo(folder).ownerId() + 1);
        const auto asItself = qScopeGuard([] { setRunningUserId(std::nullopt); });
        QString refused;
        try {
            const auto db = Database::openEmbedded(folder, false);
            QCOMPARE(db->isReadOnly(), readOnly);
            // The records are there to be looked at.
            if (holds == Holds::ThisVersion) QVERIFY(db->scalar("SELECT count(*) FROM tbInvMaster").toInt() > 0);
            // Nothing is saved in a folder only read, though a journal left there would take the write.
            if (readOnly)
                QVERIFY(test::fails([&] {
                    UnitOfWork work(*db);
                    db->execute("INSERT INTO tbPharmaChargePrint (UserID, RefNum) VALUES ('WS1', 'C1')");
                    work.commit();
                }));
        } catch (const AppError& e) {
            refused = e.description();
        }
        QCOMPARE(refused, refusal.isEmpty() ? QString() : refusal.arg(QDir::toNativeSeparators(folder)));
        const QStringList after = test::modesIn(folder);
        if (readOnly || !refusal.isEmpty())
            QCOMPARE(after, before);
        else
            QCOMPARE(after, test::privateBeside(after, otherFiles(), folderAfter));
    }

    // The folder may be a link, followed to the folder it names; a link in the
    // place of one of Tablora's files in it (a database, a journal, the
    // opening lock) is refused and told before anything is opened, and the
    // file it names is left as it was, a missing one not made.
    void aLinkInThePlaceOfADataFileIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("folderLinked");
        QTest::newRow("INVENTORY.db, to a file of the user's") << "INVENTORY.db" << true << false;
        QTest::newRow("BILLING.db, to a missing file, the folder a link") << "BILLING.db" << false << true;
        QTest::newRow("a journal, to a file of the user's") << "INVENTORY.db-journal" << true << true;
        QTest::newRow("the opening lock, to a missing file") << "opening.lock" << false << false;
    }
    void aLinkInThePlaceOfADataFileIsRefused() {
        QFETCH(QString, name);
        QFETCH(bool, targetExists);
        QFETCH(bool, folderLinked);
        QTemporaryDir base;
        const QString real = base.filePath("real");
        fill(real, Holds::ThisVersion);
        const QString folder = folderLinked ? base.filePath("data") : real;
        if (folderLinked) QVERIFY(QFile::link(real, folder));
        const QString target = base.filePath("notes.txt");
        const QByteArray held("the user's own notes\n");
        if (targetExists) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(held) == held.size());
            file.close();
            setMode(target, "0644");
        }
        const QString link = QDir(real).filePath(name);
        QFile::remove(link);
        QVERIFY(QFile::link(target, link));
        const QStringList before = test::modesIn(real);
        QString refused;
        try {
            Database::openEmbedded(folder, false);
        } catch (const AppError& e) {
            refused = e.description();
        }
        QCOMPARE(refused, "The data folder " + QDir::toNativeSeparators(folder) + " holds " +
                              QDir::toNativeSeparators(QDir(folder).filePath(name)) +
                              ", a symbolic link in the place of a file of Tablora's: it was left as it is. Remove "
                              "the link. Nothing was made or changed in it; choose the folder that holds all of "
                              "Tablora's database files, or an empty folder for a new database.");
        QCOMPARE(test::modesIn(real), before);
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        QCOMPARE(QFileInfo::exists(target), targetExists);
        if (!targetExists) return;
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), held);
        QCOMPARE(test::modeOf(target), QString("0644"));
    }

    // Processes opening one folder take turns by its opening lock. A FIFO or a folder in its place is refused
    // at once, named, and left as it is, with nothing opened or changed; a lock no process holds (one an
    // ended process left) holds nothing; one another process holds is waited for a bounded while, then
    // the open is refused and told. Each open runs in a process of its own: none hangs.
    void whatStandsInTheOpeningLocksPlace_data() {
        QTest::addColumn<AtTheLock>("atTheLock");
        QTest::addColumn<QString>("told");  // "%1": the folder, "%2": the lock
        const QString refused = QStringLiteral(
            "The data folder %1 was not opened: %2 is %3, not a lock file of Tablora's: it was left as it is. "
            "Remove it. Nothing was made or changed in it.");
        QTest::newRow("a FIFO") << AtTheLock::Fifo << refused.arg("%1", "%2", "a named pipe");
        QTest::newRow("a folder") << AtTheLock::Folder << refused.arg("%1", "%2", "a folder");
        QTest::newRow("an empty file an ended process left") << AtTheLock::Empty << "opened";
        QTest::newRow("held by another process throughout")
            << AtTheLock::HeldThroughout
            << "The data folder %1 was not opened: another Tablora is opening it and still holds %2. Try again once "
               "that Tablora has started. Nothing was made or changed in it.";
        QTest::newRow("let go by another process as it is waited for") << AtTheLock::LetGoWhileWaited << "opened";
    }
    void whatStandsInTheOpeningLocksPlace() {
        QFETCH(AtTheLock, atTheLock);
        QFETCH(QString, told);
        QTemporaryDir base;
        const QString folder = base.filePath("data");
        fill(folder, Holds::ThisVersion);
        const QString lock = QDir(folder).filePath("opening.lock");
        LockFile held(lock);
        switch (atTheLock) {
        case AtTheLock::Fifo: QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0); break;
        case AtTheLock::Folder: QVERIFY(QDir().mkpath(lock)); break;
        case AtTheLock::Empty: {
            QFile empty(lock);
            QVERIFY(empty.open(QIODevice::WriteOnly));
            break;
        }
        case AtTheLock::HeldThroughout:
        case AtTheLock::LetGoWhileWaited: QCOMPARE(held.take("4242\nTablora\nhere\n"), LockFile::Outcome::Held); break;
        }
        const QStringList before = test::modesIn(folder);
        const bool letGo = atTheLock == AtTheLock::LetGoWhileWaited;
        const QString outcome = openElsewhere(folder, letGo ? kOpenMs / 2 : 1000, [&] {
            if (!letGo) return;
            QThread::msleep(1500);
            held.release(false);
        });
        QCOMPARE(outcome, told.contains("%1")
                              ? told.arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(lock))
                              : told);
        struct stat status {};
        const bool stands = ::lstat(QFile::encodeName(lock).constData(), &status) == 0;
        switch (atTheLock) {
        case AtTheLock::Fifo: QVERIFY(stands && S_ISFIFO(status.st_mode)); break;
        case AtTheLock::Folder: QVERIFY(stands && S_ISDIR(status.st_mode)); break;
        case AtTheLock::HeldThroughout: QVERIFY(stands && S_ISREG(status.st_mode)); break;
        case AtTheLock::Empty:
        case AtTheLock::LetGoWhileWaited: QVERIFY(!stands); break;
        }
        if (outcome != QLatin1String("opened")) QCOMPARE(test::modesIn(folder), before);
    }
};

TABLORA_TEST(DataFolderWorker)
TABLORA_TEST(DataFolder)
#include "tst_DataFolder.moc"
