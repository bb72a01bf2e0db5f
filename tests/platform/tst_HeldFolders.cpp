/*
 * Checks the three ways a held folder goes away: with the object that holds it, by
 * removeHeldFolders while that object still lives, and by sweepLeftHeldFolders for folders that
 * nothing holds any more. The tests work in the folder that temporaryFolder() names, so each has
 * to clear away what the code under test rightly leaves there. One case changes the running user's
 * id, which is shared by the whole process and must be put back before anything can end the test.
 */
#include "platform/HeldFolder.h"
#include "platform/UserFolders.h"
#include "support/PrivateFiles.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tablora;

namespace {
const QString kPrefix = QStringLiteral("tablora-held");

// "patients" is 8 bytes, so a short write counts as a failure too. The file is closed when the
// function returns.
bool writeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("patients") == 8;
}
}  // namespace

// A folder the program copies patients' records into for a while: the user's alone, gone with what holds it,
// and, where a run ended without removing it, removed by the next start's sweep; nothing else is touched.
class HeldFolders : public QObject {
    Q_OBJECT
private slots:
    void aHeldFolderIsTheUsersAloneAndGoesWithIt() {
        QString path;
        {
            // The inner block ends the folder's life before the last check; its path is copied out
            // first, as the object is gone by then.
            const HeldFolder folder(kPrefix);
            QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
            path = folder.path();
            QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(temporaryFolder()).absoluteFilePath());
            QVERIFY(QFileInfo(path).fileName().startsWith(kPrefix + u'-'));
            QVERIFY(test::ownerOnly(path));
            QVERIFY(writeFile(folder.filePath(QStringLiteral("INVENTORY.db"))));
            // A running copy's folder is no leftover.
            sweepLeftHeldFolders(kPrefix);
            QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("INVENTORY.db"))));
        }
        QVERIFY(!QFileInfo::exists(path));
    }

    // The program ends without unwinding: what it holds goes all the same.
    void theProgramsEndRemovesWhatItHolds() {
        // The folder object outlives the removal, so its destructor later meets a path that is
        // already gone.
        const HeldFolder folder(kPrefix);
        QVERIFY(writeFile(folder.filePath(QStringLiteral("INVENTORY.db"))));
        removeHeldFolders();
        QVERIFY(!QFileInfo::exists(folder.path()));
    }

    void theSweepRemovesOnlyWhatARunLeftBehind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removed");
        QTest::newRow("left by a run that ended") << "left" << true;
        QTest::newRow("held by a running copy") << "held" << false;
        QTest::newRow("a link to a folder") << "link" << false;
        QTest::newRow("another user's") << "other user" << false;
        QTest::newRow("another name") << "other name" << false;
    }
    void theSweepRemovesOnlyWhatARunLeftBehind() {
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        const QDir temporary(temporaryFolder());
        // Creates the temporary folder itself when it is absent; the mkdir below makes one level
        // only and would fail without it.
        QVERIFY(temporary.mkpath(QStringLiteral(".")));
        QTemporaryDir elsewhere;
        std::unique_ptr<HeldFolder> running;
        QString path = temporary.filePath(kPrefix + QStringLiteral("-LeFt01"));
        if (kind == "held") {
            running = std::make_unique<HeldFolder>(kPrefix);
            path = running->path();
        } else if (kind == "link") {
            QVERIFY(QFile::link(elsewhere.path(), path));
        } else {
            // "left" and "other user" make the same folder here; only the user id set before the
            // sweep tells them apart.
            if (kind == "other name") path = temporary.filePath(QStringLiteral("tablora-kept-LeFt01"));
            QVERIFY(QDir().mkdir(path));
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const QString file = QDir(path).filePath(QStringLiteral("INVENTORY.db"));
        // For the link case this writes through the link, so the file ends up in the folder
        // elsewhere, where it must survive.
        QVERIFY(writeFile(file));
        // Giving a folder to another user takes rights a test may lack, so the program's idea of
        // its own id is moved by one instead.
        if (kind == "other user") setRunningUserId(runningUserId() + 1);
        sweepLeftHeldFolders(kPrefix);
        // Put back before the first comparison: a failed QCOMPARE returns at once and would leave
        // the wrong id to the next rows.
        setRunningUserId(std::nullopt);
        // exists() follows links and calls a dangling one missing, so the link itself is asked for
        // as well.
        QCOMPARE(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink(), removed);
        QCOMPARE(!QFileInfo::exists(file), removed);
        if (kind == "link") {
            QVERIFY(QFileInfo(path).isSymLink());
            QVERIFY(QFileInfo::exists(elsewhere.filePath(QStringLiteral("INVENTORY.db"))));
            // Removes the link and not the folder it points to. A held folder needs no cleaning
            // here, as its owner removes it.
            QFile::remove(path);
        } else if (!removed && !running) {
            QVERIFY(QDir(path).removeRecursively());
        }
    }
};

TABLORA_TEST(HeldFolders)
#include "tst_HeldFolders.moc"
