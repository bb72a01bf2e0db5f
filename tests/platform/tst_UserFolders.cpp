/*
 * Runs the code that keeps the program's folders, settings file and running-copy lock private
 * against real files in temporary folders, then compares modes, contents, links and told words
 * with what is expected. The tests that change the documents folder, the runtime folder or the
 * running user's id change a value held outside the test, so each puts the old one back, mostly
 * before its checks, because a failed Qt check returns from the test at once. Where something must
 * be refused, the test looks at the refusal and also at what was left on disk.
 */
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "platform/StayingError.h"
#include "platform/UserFolders.h"
#include "reports/engine/LabelPrinter.h"
#include "support/Fixture.h"
#include "support/PrintServer.h"
#include "support/PrivateFiles.h"
#include "support/TestRegistry.h"

#include <sys/stat.h>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace tablora;

namespace {
// Mode 0755, with the two file sets below being 0644 and 0777. The later checks mask with these
// sets before comparing, because QFile::permissions also reports the current user's own bits,
// which would make a plain comparison fail.
constexpr QFile::Permissions kOpenFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions kOpenFile = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions kEveryonesFile = kOpenFile | QFile::WriteGroup | QFile::WriteOther | QFile::ExeOwner |
                                              QFile::ExeGroup | QFile::ExeOther;

// The program's files in the folders below.
const QStringList kOwnFiles{"*.db", "*.db-journal", "Tablora.ini"};

// A folder as an earlier install left it: open to every user, with its files.
QStringList openFolderWithFiles(const QString& folder) {
    // The mode mkpath gives depends on the process's umask, so the open mode is set explicitly
    // afterwards.
    QDir().mkpath(folder);
    QFile::setPermissions(folder, kOpenFolder);
    QStringList files;
    for (const char* name : {"INVENTORY.db", "PASSWORD.db", "INVENTORY.db-journal", "Tablora.ini"}) {
        QFile file(QDir(folder).filePath(name));
        file.open(QIODevice::WriteOnly);
        // The name is appended only after its mode is set, so the size is 1 just for the second
        // file: PASSWORD.db gets 0777 and the other three get 0644. Both kinds of looseness are
        // thus met in one folder.
        file.setPermissions(files.size() == 1 ? kEveryonesFile : kOpenFile);
        // Full paths are returned in creation order, so first() is INVENTORY.db with mode 0644.
        files << file.fileName();
    }
    return files;
}
}  // namespace

class UserFolders : public QObject {
    Q_OBJECT
private slots:
    void testsKeepSettingsAndDocumentsOutOfTheHomeFolder() {
        // The closing slash keeps a sibling folder that merely begins with the same letters from
        // counting as the home folder: /home/ab would otherwise match /home/abc/x.
        const QString home = QDir::homePath() + u'/';
        const QString settings = QSettings(QSettings::IniFormat, QSettings::UserScope, "Tablora", "Tablora").fileName();
        QVERIFY2(!settings.startsWith(home), qPrintable(settings));
        QVERIFY2(!documentsFolder().startsWith(home), qPrintable(documentsFolder()));
    }

    void printoutsAndLabelsFollowTheDocumentsFolder() {
        const QString before = documentsFolder();
        setDocumentsFolder("/data/docs");
        QCOMPARE(printoutsFolder(), QString("/data/docs/Tablora printouts"));
        QCOMPARE(labelsFolder(), QString("/data/docs/Tablora labels"));
        setDocumentsFolder(before);
    }

    // A label printed without a printer is a file in the labels folder, the user's alone, as is the folder
    // unless it holds other files or is open to all; labels an earlier version left open are made private.
    void aLabelWithoutAPrinterIsSavedInTheLabelsFolderForTheUserAlone_data() {
        QTest::addColumn<QString>("folderMode");  // empty: none yet
        QTest::addColumn<QString>("otherFile");
        QTest::addColumn<QString>("folderAfter");
        // The expected folder mode depends on both other columns: 0755 is tightened to 0700 when
        // labels are alone in it, but stays 0755 once notes.txt is there too, and 1777 stays even
        // with labels alone.
        QTest::newRow("a new folder") << QString() << QString() << "0700";
        QTest::newRow("left open, with labels alone") << "0755" << QString() << "0700";
        QTest::newRow("with another file") << "0755"
                                           << "notes.txt"
                                           << "0755";
        QTest::newRow("open to all") << "1777" << QString() << "1777";
    }
    void aLabelWithoutAPrinterIsSavedInTheLabelsFolderForTheUserAlone() {
        QFETCH(QString, folderMode);
        QFETCH(QString, otherFile);
        QFETCH(QString, folderAfter);
        const test::PrintServer noPrinter;
        LabelPrinter& printer = LabelPrinter::current();
        QTemporaryDir documents;
        const QDir labels(documents.filePath("Tablora labels"));
        // With an empty mode the folder is not made here, so printing has to create it.
        if (!folderMode.isEmpty()) {
            QVERIFY(QDir().mkpath(labels.path()));
            QStringList placed{"label-earlier.pdf"};
            if (!otherFile.isEmpty()) placed << otherFile;
            for (const QString& name : placed) {
                QFile file(labels.filePath(name));
                QVERIFY(file.open(QIODevice::WriteOnly) && file.setPermissions(kOpenFile));
            }
            // The mode text is read as octal, so "1777" includes the sticky bit, which
            // QFile::Permissions cannot express; hence the system call. It comes after the files
            // are placed, and chmod is not narrowed by the umask.
            QCOMPARE(::chmod(QFile::encodeName(labels.path()).constData(), folderMode.toUInt(nullptr, 8)), 0);
        }
        const QString before = documentsFolder();
        setDocumentsFolder(documents.path());
        printer.setPdfFile({});
        // The result is kept rather than checked here, so that the documents folder is restored
        // before a failure can end the test. EndDoc runs only if Print succeeded.
        const bool printed = printer.Print("LABEL") && printer.EndDoc();
        setDocumentsFolder(before);
        QVERIFY2(printed, qPrintable(printer.lastError()));
        // The pattern matches the newly printed label but not label-earlier.pdf, so exactly one
        // new file must have appeared.
        QCOMPARE(labels.entryList({"label-2*.pdf"}, QDir::Files).size(), 1);
        const QStringList after = test::modesIn(labels.path());
        QMap<QString, QString> others;
        // The other file is expected to keep the 0644 it was placed with, while the labels beside
        // it are tightened.
        if (!otherFile.isEmpty()) others.insert(otherFile, "0644");
        QCOMPARE(after, test::privateBeside(after, others, folderAfter));
    }

    // A folder reached through a symbolic link is made private where it lies; the link stays.
    void aFolderMadeBeforeBecomesTheUsersAloneWithItsFiles_data() {
        QTest::addColumn<bool>("linked");
        QTest::newRow("the folder") << false;
        QTest::newRow("a link to it") << true;
    }
    void aFolderMadeBeforeBecomesTheUsersAloneWithItsFiles() {
        QFETCH(bool, linked);
        QTemporaryDir base;
        const QString real = base.filePath("real");
        const QStringList files = openFolderWithFiles(real);
        // For the linked row the call is given base/data, which points to base/real; the files
        // were made under the real folder, and the checks below look there.
        const QString folder = linked ? base.filePath("data") : real;
        if (linked) QVERIFY(QFile::link(real, folder));
        QString reason;
        QVERIFY2(makePrivateFolder(folder, kOwnFiles, &reason), qPrintable(reason));
        QVERIFY(test::ownerOnly(real));
        for (const QString& file : files) QVERIFY2(test::ownerOnly(file), qPrintable(file));
        QCOMPARE(QFileInfo(folder).isSymLink(), linked);
    }

    // Pretending to be another user of the computer: the folder is not theirs, and nothing in it changes.
    void aFolderOfAnotherUserIsRefusedAndLeftAsItIs() {
        QTemporaryDir base;
        const QString folder = base.filePath("data");
        const QStringList files = openFolderWithFiles(folder);
        // Any id other than the owner's will do, and one more than it is certain to differ.
        // Ownership on disk is untouched, so the test needs no special rights.
        setRunningUserId(QFileInfo(folder).ownerId() + 1);
        QString reason;
        const bool made = makePrivateFolder(folder, kOwnFiles, &reason);
        // Cleared before the first check, so that a failure cannot leave later tests running under
        // the false id.
        setRunningUserId(std::nullopt);
        QVERIFY(!made);
        QCOMPARE(reason,
                 "The folder " + QDir::toNativeSeparators(folder) + " belongs to another user of this computer.");
        // The folder must still have every bit of 0755 and its first file every bit of 0644: a
        // refusal that had already tightened something would show here.
        QCOMPARE(QFile::permissions(folder) & kOpenFolder, kOpenFolder);
        QCOMPARE(QFile::permissions(files.first()) & kOpenFile, kOpenFile);
    }

    // A symbolic link where a settings file is kept is neither read nor written
    // through: reads give their defaults and it is told once, a save is refused
    // and told, the start's check refuses it; the file it names stays as it was,
    // a missing one is not made.
    void aLinkInTheSettingsFilesPlaceIsRefused_data() {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("to a file of the user's") << true;
        QTest::newRow("to a missing file") << false;
    }
    void aLinkInTheSettingsFilesPlaceIsRefused() {
        QFETCH(bool, targetExists);
        // Each row has its own application name and therefore its own settings path, so the rows
        // do not meet each other's link.
        const QString application = targetExists ? "Linked To A File" : "Linked To Nothing";
        const QString ini = test::settingsFolder() + "/Tablora/" + application + ".ini";
        QVERIFY(QDir().mkpath(QFileInfo(ini).absolutePath()));
        QTemporaryDir outside;
        const QString target = outside.filePath("other.ini");
        const QByteArray held("[Section]\nKey=outside\n");
        if (targetExists) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(held) == held.size());
            file.close();
            QVERIFY(file.setPermissions(kOpenFile));
        }
        QVERIFY(QFile::link(target, ini));
        // The link lies in the settings folder the tests share, not in this test's temporary
        // folder, so it must go even when a check fails midway. QFile::remove deletes the link
        // itself, not the file it names.
        const auto unlinked = qScopeGuard([&] { QFile::remove(ini); });
        Prompt::reset();
        QCOMPARE(GetSetting(application, "Section", "Key", "default"), QString("default"));
        QCOMPARE(GetSetting(application, "Section", "Other", "second"), QString("second"));
        QString refused;
        // If no exception comes, the text stays empty and the comparison below fails, so a silent
        // save is caught too.
        try {
            SaveSetting(application, "Section", "Key", "mine");
        } catch (const StayingError& e) {
            refused = e.description();
        }
        QString atStart;
        QVERIFY(!makeSettingsPrivate(&atStart));
        const QString words = QDir::toNativeSeparators(ini) +
                              " is a symbolic link, not a file of Tablora's: it was left as it is. Remove the link. "
                              "Tablora neither reads its settings from it nor saves them in it.";
        // Two reads, one save and one start check have run by now, yet just one message was shown:
        // the save reports through its exception and the start check through its out parameter.
        QCOMPARE(Prompt::shownTexts(), QStringList{words});
        QCOMPARE(refused, words + " The settings were not saved.");
        QCOMPARE(atStart, words);
        QCOMPARE(QFileInfo(ini).symLinkTarget(), target);
        // Hidden files are listed as well, so a temporary file left beside the target would be
        // noticed; for the missing target the folder must still be empty.
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden),
                 targetExists ? QStringList{"other.ini"} : QStringList{});
        if (!targetExists) return;
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), held);
        QCOMPARE(kept.permissions() & kOpenFile, kOpenFile);
    }

    // A link standing in the running copy's lock's place is refused and told:
    // the lock neither reads the file it names nor removes it as one left behind.
    void aLinkInTheRunningCopysLockIsRefused() {
        QTemporaryDir base;
        const QString before = runtimeFolder();
        setRuntimeFolder(base.filePath("runtime"));
        // The lock's path is settled at construction, so the runtime folder need only be changed
        // around this line; later uses go by fileName().
        SingleInstance running(QStringLiteral("tablora-linked"), "/srv/pharmacy");
        setRuntimeFolder(before);
        QTemporaryDir outside;
        const QString target = outside.filePath("lock");
        // The next test writes this same text as a plain leftover lock and there it is taken over,
        // so the refusal here is owed to the link and not to the contents.
        const QByteArray held("1\ntablora\nelsewhere\n");
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(held) == held.size());
        file.close();
        QVERIFY(QFile::link(target, running.fileName()));
        QVERIFY(!running.acquire());
        QCOMPARE(running.notALock(),
                 QDir::toNativeSeparators(running.fileName()) +
                     " is a symbolic link, not a file of Tablora's: it was left as it is. Remove the link.");
        QCOMPARE(QFileInfo(running.fileName()).symLinkTarget(), target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), held);
    }

    // A FIFO or a folder in the running copy's lock's place is named at once, nothing waits on it, and it
    // stays as it was; a lock left by a copy that ended, whatever it holds, is taken.
    void whatIsNoLockInTheRunningCopysPlaceIsNamed() {
        QTemporaryDir base;
        const QString before = runtimeFolder();
        setRuntimeFolder(base.filePath("runtime"));
        SingleInstance running(QStringLiteral("tablora-fifo"), "/srv/pharmacy");
        SingleInstance second(QStringLiteral("tablora-fifo"), "/srv/pharmacy");
        setRuntimeFolder(before);
        // Opening a FIFO for reading normally blocks until a writer comes, so the kind of file has
        // to be found out before such an open; otherwise acquire() would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(running.fileName()).constData(), 0600), 0);
        QVERIFY(!running.acquire());
        QCOMPARE(running.notALock(), QDir::toNativeSeparators(running.fileName()) +
                                         " is a named pipe, not a lock file of Tablora's: it was left as it is. "
                                         "Remove it.");
        QVERIFY(QFileInfo(running.fileName()).exists() && !QFileInfo(running.fileName()).isFile());
        QVERIFY(QFile::remove(running.fileName()));
        QVERIFY(QDir().mkpath(running.fileName()));
        QVERIFY(!running.acquire());
        QVERIFY(running.notALock().contains(" is a folder, not a lock file of Tablora's"));
        // rmdir succeeds only on an empty folder, so this also shows that the refused attempt put
        // nothing inside.
        QVERIFY(QDir().rmdir(running.fileName()));
        QFile left(running.fileName());
        QVERIFY(left.open(QIODevice::WriteOnly) && left.write("1\ntablora\nelsewhere\n") > 0);
        left.close();
        QVERIFY(running.acquire());
        // The same object was refused twice above; its earlier words must be gone once it holds
        // the lock.
        QCOMPARE(running.notALock(), QString());
        QVERIFY(!second.acquire());
        // An empty text beside a failed acquire means that another copy holds the lock, as opposed
        // to something else standing in its place.
        QCOMPARE(second.notALock(), QString());
    }

    // The running copy's lock is where nobody else can make its file first.
    void theRunningCopysLockIsInTheUsersOwnFolder() {
        QTemporaryDir base;
        const QString before = runtimeFolder();
        const QString runtime = base.filePath("runtime");
        setRuntimeFolder(runtime);
        SingleInstance running(QStringLiteral("tablora-own-folder"), "/srv/pharmacy");
        setRuntimeFolder(before);
        QCOMPARE(QFileInfo(running.fileName()).absolutePath(), runtime);
        // The test never creates this folder itself, and it is checked before acquire(), so it
        // must already exist and be private by the time the lock object has been built.
        QVERIFY(test::ownerOnly(runtime));
        QVERIFY(running.acquire());
    }
};

TABLORA_TEST(UserFolders)
#include "tst_UserFolders.moc"
