#include "app/AccountChecks.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Prompt.h"
#include "platform/UserFolders.h"
#include "reports/ReportText.h"
#include "support/Fixture.h"
#include "support/PreviousRelease.h"
#include "support/PrivateFiles.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace tablora;

namespace {

frmViewInputs period(qint16 code, const QString& start, const QString& end) {
    frmViewInputs in;
    in.WhatReport = code;
    in.StartDate = start;
    in.EndDate = end;
    return in;
}

}  // namespace

// An archive: the data folder the previous release wrote, which this user may only read, opened by today's
// start-up. It opens read-only, says it is an earlier release's, shows its records and reports as this release
// reads them, saves nothing, and is left as it was, every file and mode of it.
class PreviousReleaseArchive : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PreviousReleaseStart> f;
    QStringList told;
    // The copy an earlier run of an archive left behind when it crashed.
    QString leftCopy;
    QString copy;

private slots:
    void initTestCase() {
        test::useSourceReports();
        leftCopy = QDir(temporaryFolder()).filePath(QStringLiteral("tablora-archive-LeFt01"));
        QVERIFY(QDir().mkpath(leftCopy));
        QFile left(QDir(leftCopy).filePath(QStringLiteral("PATIENT_DATA.db")));
        QVERIFY(left.open(QIODevice::WriteOnly) && left.write("patients") == 8);
        left.close();
        f = std::make_unique<test::PreviousReleaseStart>(test::PreviousReleaseStart::Kept::Archived);
        if (!f->archived()) QSKIP("this machine lets the test write a read-only folder");
        told = test::shownMessages();
        QVERIFY(f->started());
        copy = db().upgradedCopyFolder();
    }
    void cleanupTestCase() {
        if (!f) return;
        const QString folder = f->folder();
        const QStringList found = f->foundAtStart();
        const bool archived = f->archived();
        f.reset();
        if (!archived) return;
        QCOMPARE(test::folderAsItStands(folder), found);
        // The copy goes with the connection.
        QVERIFY(!copy.isEmpty());
        QVERIFY(!QFileInfo::exists(copy));
    }

    // The copy of patients' records is the user's alone, in the temporary folder; one a crashed run left
    // there is gone by the time the sign-in opens the archive.
    void theCopyIsTheUsersAloneAndNoneIsLeftBehind() {
        QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(temporaryFolder()).absoluteFilePath());
        QVERIFY(test::ownerOnly(copy));
        const QFileInfoList files = QDir(copy).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        QVERIFY(!files.isEmpty());
        for (const QFileInfo& file : files) QVERIFY2(test::ownerOnly(file.filePath()), qPrintable(file.fileName()));
        QVERIFY(!QFileInfo::exists(leftCopy));
        QCOMPARE(QDir(temporaryFolder()).entryList({QStringLiteral("tablora-archive-*")}, QDir::Dirs),
                 QStringList{QFileInfo(copy).fileName()});
    }

    void theStartSaysItIsAnEarlierReleasesFolder() {
        QVERIFY(db().isReadOnly());
        QVERIFY(db().isEarlierRelease());
        QCOMPARE(told, QStringList{QStringLiteral("The data folder %1 was made by an earlier release of Tablora and "
                                                  "cannot be written to. Its records and reports can be looked at as "
                                                  "this release reads them, but nothing can be saved, and the folder "
                                                  "is left as it was; call IT support.")
                                       .arg(QDir::toNativeSeparators(f->folder()))});
    }

    // What that release stored reads as the upgraded folder reads it: a report of its day and an account.
    void itsRecordsAndReportsAreThere() {
        const QString text = test::reportText(period(62, "12/11/2026", "12/11/2026"));
        QStringList printed;
        for (const char* label : {"Gross:", "Discount:", "Net:"})
            printed << QString::number(test::figures(text, QLatin1String(label)).value(0, -1e9), 'f', 2);
        QVERIFY2(printed.join(u'|') == "403.30|80.66|322.64", qPrintable(text));
        QCOMPARE(GetChargesAccount("A0005"), Currency::fromText("12.31"));
    }

    void nothingIsSaved() {
        Prompt::reset();
        keepWorkOnFailure([] {
            UnitOfWork work(db());
            db().execute("INSERT INTO tbPharmaChargePrint (UserID, RefNum) VALUES ('WS1', 'C1')");
            work.commit();
        });
        QCOMPARE(test::shownMessages(), QStringList{"The save failed: The database cannot be written to.\r\nNothing "
                                                    "was saved. Your entries are kept on this window; call IT "
                                                    "support."});
        QCOMPARE(db().scalar("SELECT count(*) FROM tbPharmaChargePrint WHERE RefNum = 'C1'").toInt(), 0);
    }
};

TABLORA_TEST(PreviousReleaseArchive)
#include "tst_PreviousReleaseArchive.moc"
