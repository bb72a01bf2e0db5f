#include "database/Database.h"
#include "support/PrivateFiles.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace tablora;

// The folder the program makes for its files holds patients and charges.
class NewDataFolder : public QObject {
    Q_OBJECT
private slots:
    void aFolderTheProgramMakesIsTheUsersAlone() {
        QTemporaryDir base;
        const QString folder = base.filePath("Tablora/data");
        auto db = Database::openEmbedded(folder, false);
        QVERIFY(QDir(folder).exists("INVENTORY.db"));
        QVERIFY(test::ownerOnly(folder));
    }
};

TABLORA_TEST(NewDataFolder)
#include "tst_NewDataFolder.moc"
