/*
 * Opens embedded databases in temporary folders and checks who may use them: a newly made folder
 * and its files must be the owner's alone, and a folder owned by someone else must be turned down
 * with a readable reason and left empty.
 */
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/UserFolders.h"
#include "support/PrivateFiles.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tablora;

// The folder the program makes for its files holds patients and charges.
class NewDataFolder : public QObject {
    Q_OBJECT
private slots:
    void aFolderTheProgramMakesIsTheUsersAlone() {
        QTemporaryDir base;
        // Neither Tablora nor data exists yet, so openEmbedded has to make both levels.
        const QString folder = base.filePath("Tablora/data");
        auto db = Database::openEmbedded(folder, false);
        QVERIFY(QDir(folder).exists("INVENTORY.db"));
        QVERIFY(test::ownerOnly(folder));
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
            QVERIFY2(test::ownerOnly(file.filePath()), qPrintable(file.fileName()));
    }

    // Pretending to be another user of the computer: the folder is refused before anything is made in it.
    void aDataFolderOfAnotherUserIsRefusedWithItsReason() {
        QTemporaryDir base;
        const QString folder = base.filePath("data");
        QVERIFY(QDir().mkdir(folder));
        setRunningUserId(QFileInfo(folder).ownerId() + 1);
        QString refusal;
        try {
            const auto opened = Database::openEmbedded(folder, false);
        } catch (const AppError& e) {
            refusal = e.description();
        }
        // The pretended user is process-wide state. It is put back before the comparisons because
        // a failing QCOMPARE returns at once and would leave later tests running under the wrong
        // id.
        setRunningUserId(std::nullopt);
        QCOMPARE(refusal, "The folder " + QDir::toNativeSeparators(folder) +
                              " belongs to another user of this computer. Nothing was opened in it; choose a data "
                              "folder of your own.");
        QVERIFY(QDir(folder).isEmpty());
    }
};

TABLORA_TEST(NewDataFolder)
#include "tst_NewDataFolder.moc"
