#include "platform/LabelPrinter.h"
#include "platform/SingleInstance.h"
#include "platform/UserFolders.h"
#include "support/PrivateFiles.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace tablora;

class UserFolders : public QObject {
    Q_OBJECT
private slots:
    void testsKeepSettingsAndDocumentsOutOfTheHomeFolder() {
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

    // A label printed without a printer is a file in the labels folder, the user's alone.
    void aLabelWithoutAPrinterIsSavedInTheLabelsFolderForTheUserAlone() {
        LabelPrinter& printer = LabelPrinter::current();
        if (!printer.DeviceName().isEmpty()) QSKIP("this workstation has a label printer");
        QTemporaryDir documents;
        const QString before = documentsFolder();
        setDocumentsFolder(documents.path());
        printer.setPdfFile({});
        const bool printed = printer.Print("LABEL") && printer.EndDoc();
        setDocumentsFolder(before);
        QVERIFY2(printed, qPrintable(printer.lastError()));
        const QDir labels(documents.filePath("Tablora labels"));
        const QStringList files = labels.entryList({"label-*.pdf"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(test::ownerOnly(labels.path()));
        QVERIFY(test::ownerOnly(labels.filePath(files.first())));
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
        QVERIFY(test::ownerOnly(runtime));
        QVERIFY(running.acquire());
    }
};

TABLORA_TEST(UserFolders)
#include "tst_UserFolders.moc"
