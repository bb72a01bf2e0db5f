#include "platform/LabelPrinter.h"
#include "platform/UserFolders.h"
#include "support/TestRegistry.h"

#include <QDir>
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

    void aLabelWithoutAPrinterIsSavedInTheLabelsFolder() {
        LabelPrinter& printer = LabelPrinter::current();
        if (!printer.DeviceName().isEmpty()) QSKIP("this workstation has a label printer");
        QTemporaryDir documents;
        const QString before = documentsFolder();
        setDocumentsFolder(documents.path());
        printer.setPdfFile({});
        const bool printed = printer.Print("LABEL") && printer.EndDoc();
        setDocumentsFolder(before);
        QVERIFY2(printed, qPrintable(printer.lastError()));
        const QStringList files = QDir(documents.filePath("Tablora labels")).entryList({"label-*.pdf"}, QDir::Files);
        QCOMPARE(files.size(), 1);
    }
};

TABLORA_TEST(UserFolders)
#include "tst_UserFolders.moc"
