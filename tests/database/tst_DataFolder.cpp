#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/UserFolders.h"
#include "support/PrivateFiles.h"
#include "support/RawFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestRegistry.h"
#include "support/TestServer.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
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

}  // namespace

Q_DECLARE_METATYPE(Holds)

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
};

TABLORA_TEST(DataFolder)
#include "tst_DataFolder.moc"
