#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/Startup.h"
#include "app/UnsettledSave.h"
#include "app/frmSplash.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "main/frmPharma.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/PasswordCipher.h"
#include "platform/PrintSpool.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "platform/UserFolders.h"
#include "posting/posted/frmListPosted.h"
#include "reports/engine/LeftPrintJobs.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "suite/ConnectionSettings.h"
#include "suite/DrugPicker.h"
#include "suite/GenericDrugPicker.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"
#include "suite/frmSessionLogin.h"
#include "support/FailingPrintouts.h"
#include "support/PrintServer.h"
#include "support/PrivateFiles.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedOdbc.h"
#include "support/SourcePaths.h"
#include "support/StartupFixture.h"
#include "support/TestRegistry.h"
#include "support/TestServer.h"

#include <cups/cups.h>
#include <pwd.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

using namespace tablora;
using test::StartupFixture;

namespace {
QStringList messages() {
    QStringList out;
    for (const Prompt::Shown& s : Prompt::shown()) {
        if (s.kind == QLatin1String("message")) out << s.text;
        if (s.kind == QLatin1String("list")) out << s.items;
    }
    return out;
}

// Gives the folder and its files to another account of this computer (only root may).
bool giveToAnotherAccount(const QString& folder) {
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) return false;
    bool given = ::chown(QFile::encodeName(folder).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        given = given && ::chown(QFile::encodeName(file.filePath()).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
    return given;
}

// Each database file of the folder by name, with the hash of its bytes.
QMap<QString, QByteArray> fileHashes(const QString& folder) {
    QMap<QString, QByteArray> hashes;
    for (const QFileInfo& file : QDir(folder).entryInfoList({"*.db"}, QDir::Files)) {
        QFile f(file.filePath());
        if (!f.open(QIODevice::ReadOnly)) return {};
        hashes.insert(file.fileName(), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return hashes;
}

// Overwrites every page of the file but its first (the schema) with a damaged one.
void damagePages(const QString& file) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    constexpr qint64 kPage = 4096;
    QVERIFY(f.size() > kPage);
    f.seek(kPage);
    f.write(QByteArray(f.size() - kPage, '\xA5'));
}

// The sign-in window filled and confirmed; it must stay open (the cause shown), and is then cancelled.
void signInStaysOpen(bool* stayed) {
    Prompt::queueDialog([stayed](QDialog* dialog) {
        auto* window = qobject_cast<frmSessionLogin*>(dialog);
        QTest::keyClicks(window->txtEmployeeCode, "1003");
        QTest::keyClicks(window->txtPassword, "maria");
        QTest::mouseClick(window->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        *stayed = window->isVisible();
        QTest::mouseClick(window->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    });
}

int logLines(const QString& folder, const QString& text, bool like = false) {
    auto db = Database::openEmbedded(folder, false);
    return db
        ->scalar(QStringLiteral("SELECT count(*) FROM tbInvUserLog WHERE LogText %1 CAST(? AS VARCHAR(255)) AND "
                                "Module = 'Pharmacy'")
                     .arg(like ? QStringLiteral("LIKE") : QStringLiteral("=")),
                 {text})
        .toInt();
}

// A save's COMMIT loses its answer with the server out of reach: its outcome stays unknown.
void loseASavesCommitWithTheServerAway() {
    test::TestServer server(db());
    // The save's COMMIT: after the begin's batch (two statements), the insert and the save's mark.
    server.failStatement(5, test::ServerError::answerLost());
    server.setReachable(false);
    keepWorkOnFailure([] {
        UnitOfWork work(db());
        db().execute("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName) VALUES (9, 'PWD')");
        work.commit();
    });
    QVERIFY(server.received()[4].sql.startsWith("COMMIT"));
}
// Tablora closed and started again on the same data, the same user signing in: true once it runs.
bool startedAgain() {
    delete gMainForm;
    gMainForm = nullptr;
    resetRunState();
    Prompt::reset();
    StartupFixture::queueSignIn("1003", "maria");
    return !StartupFixture::runMain();
}
}  // namespace

class Startup : public QObject {
    Q_OBJECT
private slots:
    void signedInUserReachesTheMainWindow() {
        StartupFixture f;
        StartupFixture::queueSignIn("1003", "maria");
        QVERIFY(!StartupFixture::runMain());
        QVERIFY(messages().isEmpty());
        QCOMPARE(splashForm()->pb->value(), 21);
        QVERIFY(!splashForm()->isVisible());
        QCOMPARE(gUserCode, QString("1003"));
        QVERIFY(gUserName.startsWith("D'ANGELO, MARIA"));
        QCOMPARE(gHostID, QString("WS-PHARMA-01"));
        QCOMPARE(db().commandTimeout(), 240);
        QCOMPARE(db().defaultDatabase(), QString("INVENTORY"));
        QVERIFY(!gHospitalName.isEmpty());
        QVERIFY(dynamic_cast<DrugPicker*>(gDrugList) != nullptr);
        QCOMPARE(gCommRefreshMinutes, qint16(5));
        QCOMPARE(gSeniorDiscountPercent, qint16(20));
        QVERIFY(gMainForm && gMainForm->isVisible());
        auto* main = qobject_cast<frmPharma*>(gMainForm);
        main->Form_Activate();
        QCOMPARE(main->statusPanel(1)->text(), gUserName);
        QCOMPARE(logLines(f.folder(), "Login User : " + gUserName), 1);
    }

    // What an earlier install left open to every user of the workstation is the user's alone after one start, and
    // so is every file the run writes.
    void aDataFolderAndSettingsLeftOpenArePrivateAfterOneStart() {
        StartupFixture f;
        f.prepare({});
        SaveSetting("Tablora", "Earlier", "Kept", "1");
        const QString settings = QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, "Tablora", "Tablora")
                                               .fileName())
                                     .absolutePath();
        const QFile::Permissions openFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        for (const QString& folder : {f.folder(), settings}) {
            QVERIFY(QFile::setPermissions(folder, openFolder));
            for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
                QVERIFY(QFile::setPermissions(
                    file.filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        // The run makes its journals anew.
        for (const QFileInfo& journal : QDir(f.folder()).entryInfoList({"*-journal"}, QDir::Files))
            QVERIFY(QFile::remove(journal.filePath()));
        StartupFixture::queueSignIn("1003", "maria");
        QVERIFY(!StartupFixture::runMain());
        QVERIFY(gMainForm);
        QCOMPARE(logLines(f.folder(), "Login User : " + gUserName), 1);
        QVERIFY(QFileInfo::exists(QDir(f.folder()).filePath("INVENTORY.db-journal")));
        for (const QString& folder : {f.folder(), settings}) {
            QVERIFY2(test::ownerOnly(folder), qPrintable(folder));
            for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
                QVERIFY2(test::ownerOnly(file.filePath()), qPrintable(file.filePath()));
        }
    }

    // Pretending to be another user: their settings folder is refused with its reason before anything is read.
    void aSettingsFolderOfAnotherUserEndsTheStart() {
        StartupFixture f;
        const QString settings = QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, "Tablora", "Tablora")
                                               .fileName())
                                     .absolutePath();
        QVERIFY(QDir().mkpath(settings));
        setRunningUserId(QFileInfo(settings).ownerId() + 1);
        const bool ended = StartupFixture::runMain();
        setRunningUserId(std::nullopt);
        QVERIFY(ended);
        QCOMPARE(messages(), QStringList{"The folder " + QDir::toNativeSeparators(settings) +
                                         " belongs to another user of this computer. Tablora keeps its settings only "
                                         "in a folder of the user's own."});
        QVERIFY(!gMainForm);
    }

    // A printout given up on while the print server held it is named by the question at close, and cancelled
    // at the next start once the server proves it that print's. A server not answering at the start is told,
    // and the job is cancelled at the next print there.
    void aPrintoutGivenUpOnIsCancelledAtTheNextStart_data() {
        QTest::addColumn<bool>("serverAway");
        QTest::newRow("the print server answers") << false;
        QTest::newRow("the print server away at the start") << true;
    }
    void aPrintoutGivenUpOnIsCancelledAtTheNextStart() {
        QFETCH(bool, serverAway);
        StartupFixture f;
        test::useSourceReports();
        StartupFixture::queueSignIn("1003", "maria");
        QVERIFY(!StartupFixture::runMain());
        const test::PrintoutsFolder folder(false);
        const test::ShortPrintServerWaits waits;
        test::PrintServer server({{"Ward_Laser", true}});
        // The printout's answer comes past the limit, once.
        bool held = false;
        const test::AnswerProxy proxy(server, [&](int asked, int) {
            const bool hold = asked == IPP_OP_SEND_DOCUMENT && !held;
            held = held || hold;
            return test::AnswerProxy::Fate{hold ? 4000 : 0, 0, false};
        });
        QTemporaryDir dir;
        const QString slip = dir.filePath("Slip.rpt");
        QFile file(slip);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "[report]\ntitle = Left Slip\n[query]\nSELECT LogText FROM tbInvUserLog\n[columns]\n"
            "LogText | Text | 100 | left\n");
        file.close();
        QVERIFY(!printOrTell("slip", [&] { PrintOut(*Report::open(slip)); }));
        QCOMPARE(server.jobs().first().state, QString("pending-held"));
        Prompt::queueAnswer(Prompt::Answer::No);
        gMainForm->close();
        QCOMPARE(Prompt::shown().last().text,
                 QString("Tablora gave up on printouts that may still be held on a print server: \"Left Slip\" on "
                         "Ward_Laser. It cancels them at the next start; until then, do not let held jobs go there."
                         "\r\nAre you sure to close this program?"));
        if (serverAway) server.freeze();
        QVERIFY(startedAgain());
        if (!serverAway) {
            QCOMPARE(messages(), QStringList());
            QCOMPARE(server.jobs().first().state, QString("canceled"));
            QVERIFY(!QFileInfo::exists(leftPrintJobsFile()));
            return;
        }
        QCOMPARE(messages(), QStringList{"Tablora gave up on printouts that may still be held at the print server " +
                                         QString::fromUtf8(cupsServer()) +
                                         ", and could not cancel them now: The print server does not answer. They "
                                         "are \"Left Slip\" on Ward_Laser. Tablora cancels them at the next start, "
                                         "or at the next print there; until then, do not let held jobs go there."});
        server.thaw();
        QVERIFY(printOrTell("slip", [&] { PrintOut(*Report::open(slip)); }));
        const QList<test::PrintServer::Job> jobs = server.jobs();
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs[0].state, QString("canceled"));
        QCOMPARE(jobs[1].state, QString("completed"));
        QVERIFY(!QFileInfo::exists(leftPrintJobsFile()));
    }

    void closingAsksAndLogsTheSignOut() {
        StartupFixture f;
        StartupFixture::queueSignIn("1003", "maria");
        StartupFixture::runMain();
        const QString name = gUserName;
        Prompt::queueAnswer(Prompt::Answer::No);
        gMainForm->close();
        QVERIFY(gMainForm->isVisible());
        QCOMPARE(Prompt::shown().last().text, QString("Are you sure to close this program?"));
        QVERIFY(!programEndRequested());
        Prompt::queueAnswer(Prompt::Answer::Yes);
        gMainForm->close();
        QVERIFY(programEndRequested());
        QCOMPARE(logLines(f.folder(), "Logout User : " + name), 1);
        QVERIFY(gCurrentUser == nullptr);  // components released
    }

    void wrongPasswordIsRefusedAndRetried() {
        StartupFixture f;
        Prompt::queueDialog([](QDialog* dialog) {
            auto* w = qobject_cast<frmSessionLogin*>(dialog);
            auto* ok = w->findChild<QPushButton*>("cmdOK");
            QTest::keyClicks(w->txtEmployeeCode, "1001");
            QTest::keyClicks(w->txtPassword, "PHARMA");
            QTest::mouseClick(ok, Qt::LeftButton);
            QVERIFY(w->isVisible());
            QVERIFY(w->txtPassword->text().isEmpty());
            QTest::keyClicks(w->txtPassword, "pharma");
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QVERIFY(!StartupFixture::runMain());
        QCOMPARE(messages(), QStringList{"Invalid employee code or password. Please try again."});
        QCOMPARE(gUserCode, QString("1001"));
        QVERIFY(gMainForm);
    }

    // A print's spool that a run killed while printing left behind is removed at the next start; one that
    // another running copy holds stays, and so does every other file.
    void aSpoolAnEarlierRunLeftIsRemovedAtTheNextStart() {
        StartupFixture f;
        const QDateTime earlier = QDateTime::currentDateTime().addSecs(-3600);
        const QDir runtime(runtimeFolder());
        QVERIFY(runtime.mkpath("."));
        QFile left(runtime.filePath("print-left01.pdf"));
        QFile other(runtime.filePath("notes.pdf"));
        for (QFile* file : {&left, &other}) {
            QVERIFY(file->open(QIODevice::WriteOnly) && file->write("%PDF-1.4") > 0);
            QVERIFY(file->setFileTime(earlier, QFileDevice::FileModificationTime));
            file->close();
        }
        // Named, as at its hand-over to the print server.
        QTemporaryFile held;
        QVERIFY(openSpool(held));
        const QString heldSpool = held.fileName();
        QVERIFY(held.setFileTime(earlier, QFileDevice::FileModificationTime));
        StartupFixture::queueSignIn("1003", "maria");
        QVERIFY(!StartupFixture::runMain());
        QVERIFY(!left.exists());
        QVERIFY(QFileInfo::exists(heldSpool));
        QVERIFY(other.exists());
        QVERIFY(other.remove());
    }

    void secondCopyIsRefusedBeforeSignIn() {
        StartupFixture f;
        static int n = 0;
        const QString lock = QString("tablora-second-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
        SingleInstance first(lock, ConnectionSettings::load().folder);
        QVERIFY(first.acquire());
        setInstanceLockName(lock);
        QVERIFY(StartupFixture::runMain());
        QCOMPARE(Prompt::shown().size(), 1);
        QCOMPARE(Prompt::shown().first().text, QString("Tablora program already loaded."));
        QCOMPARE(Prompt::shown().first().title, QString("Tablora"));
        QVERIFY(gCurrentUser != nullptr);  // the components were created first
    }

    void eachUserAndDataFolderHasItsOwnCopy() {
        const QString lock = QString("tablora-guard-%1").arg(QCoreApplication::applicationPid());
        SingleInstance running(lock, "/srv/pharmacy");
        QVERIFY(running.acquire());
        QVERIFY(!SingleInstance(lock, "/srv/pharmacy/").acquire());
        QVERIFY(SingleInstance(lock, "/srv/training").acquire());
        QTemporaryDir otherHome;
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", otherHome.path().toLocal8Bit());
        SingleInstance otherUser(lock, "/srv/pharmacy");
        qputenv("HOME", home);
        QVERIFY(otherUser.fileName() != running.fileName());
        QVERIFY(otherUser.acquire());
    }

    void noConnectionEndsAfterItsMessage() {
        StartupFixture f;
        Prompt::queueDialog(
            [](QDialog* dialog) { QTest::mouseClick(dialog->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton); });
        QVERIFY(!StartupFixture::runMain());
        QCOMPARE(messages(), QStringList{"Unable to connect to server. Please contance EDP personell for assistance."});
        QVERIFY(!gMainForm);
        QVERIFY(!splashForm()->isVisible());
    }

    // A data folder that cannot be written is told at start-up, whoever owns it, and is left as it is; a save
    // there says so without asking to retry.
    void aReadOnlyFolderIsToldAtStartUp_data() {
        QTest::addColumn<bool>("anotherAccounts");
        QTest::newRow("the user's own") << false;
        QTest::newRow("another account's") << true;
    }
    void aReadOnlyFolderIsToldAtStartUp() {
        QFETCH(bool, anotherAccounts);
        StartupFixture f;
        f.prepare({});
        if (anotherAccounts && !giveToAnotherAccount(f.folder()))
            QSKIP("only root may give a folder to another account of this computer");
        const test::ReadOnlyFolder readOnly(f.folder());
        if (!readOnly.made()) QSKIP("this machine lets the test write a read-only folder");
        const QStringList before = test::modesIn(f.folder());
        StartupFixture::queueSignIn("1003", "maria");
        QVERIFY(!StartupFixture::runMain());
        QCOMPARE(messages(), QStringList{QString("The data folder %1 cannot be written to. Records can be looked at, "
                                                 "but nothing can be saved; call IT support.")
                                             .arg(QDir::toNativeSeparators(db().folder()))});
        QCOMPARE(test::modesIn(f.folder()), before);
        QVERIFY(gMainForm);
        QVERIFY(!programEndRequested());
        // Records are looked at: a patient's posted list shows the demo's slip.
        {
            frmListPosted posted;
            posted.show();
            posted.txtFind->setText("2026000101");
            posted.cmdFind_Click();
            QStringList slips;
            for (int row = 1; row < posted.flexMSHList->Rows(); ++row) slips << posted.flexMSHList->TextMatrix(row, 1);
            QVERIFY2(slips.contains("00001000"), qPrintable(slips.join(' ')));
        }
        QCOMPARE(messages().size(), 1);
        Prompt::reset();
        keepWorkOnFailure([] {
            UnitOfWork work(db());
            db().execute("INSERT INTO tbPharmaChargePrint (UserID, RefNum) VALUES ('WS1', 'C1')");
            db().execute("INSERT INTO BILLING..tbAssessmentNum (assessmentnum) VALUES (1)");
            work.commit();
        });
        QCOMPARE(messages(), QStringList{"The save failed: The database cannot be written to.\r\nNothing was saved. "
                                         "Your entries are kept on this window; call IT support."});
    }

    // A database that cannot answer the sign-in (here a damaged page of PASSWORD.db) is told on the
    // sign-in window, which stays; the program goes on to its end only when the user cancels.
    void aFailingSignInQueryStaysOnTheSignInWindow() {
        StartupFixture f;
        f.prepare({});
        damagePages(QDir(f.folder()).filePath("PASSWORD.db"));
        bool stayed = false;
        signInStaysOpen(&stayed);
        QVERIFY(!StartupFixture::runMain());
        QVERIFY(stayed);
        const QStringList told = messages();
        QCOMPARE(told.size(), 2);
        QVERIFY2(told.first().startsWith("Unable to sign in: the database could not be read.\r\n") &&
                     told.first().contains("malformed"),
                 qPrintable(told.first()));
        QCOMPARE(told.last(), QString("Unable to connect to server. Please contance EDP personell for assistance."));
        QVERIFY(!gMainForm);
    }

    // A folder of real files whose INVENTORY.db is empty, missing or another program's is refused
    // as the sign-in opens it: no schema, no demo rows, every file as it was.
    void aFolderWithoutItsInventoryIsRefusedUnchanged_data() {
        QTest::addColumn<QString>("inventory");
        QTest::addColumn<QString>("refusal");
        const QString missing =
            "holds PATIENT_DATA.db, BILLING.db, BUILD_FILE.db, PASSWORD.db, STATION.db, "
            "RADIOLOGY.db but its INVENTORY.db is missing or empty.";
        QTest::newRow("empty") << "empty" << missing;
        QTest::newRow("missing") << "missing" << missing;
        const QString foreign = "holds an INVENTORY.db that is not a Tablora database.";
        QTest::newRow("another program's") << "CREATE TABLE Orders (Id INTEGER)" << foreign;
        QTest::newRow("no table, a version number only") << "PRAGMA user_version = 3" << foreign;
        QTest::newRow("no table, a view only") << "CREATE VIEW Today AS SELECT 1 AS One" << foreign;
        QTest::newRow("another program's item master") << "CREATE TABLE tbInvMaster (ItemID TEXT, Qty REAL)" << foreign;
    }
    void aFolderWithoutItsInventoryIsRefusedUnchanged() {
        QFETCH(QString, inventory);
        QFETCH(QString, refusal);
        StartupFixture f;
        f.prepare({"INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES ('H-REAL', 'KEPT')"});
        const QString file = QDir(f.folder()).filePath("INVENTORY.db");
        QVERIFY(QFile::remove(file));
        if (inventory == "empty") {
            QFile empty(file);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        } else if (inventory != "missing") {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "foreignInventory");
            other.setDatabaseName(file);
            QVERIFY(other.open());
            QVERIFY(other.exec(inventory).isActive());
            other.close();
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase("foreignInventory");
        }
        const QMap<QString, QByteArray> before = fileHashes(f.folder());
        QVERIFY(!before.isEmpty());
        bool stayed = false;
        signInStaysOpen(&stayed);
        QVERIFY(!StartupFixture::runMain());
        QVERIFY(stayed);
        QCOMPARE(messages().first(),
                 "Unable to open the database.\r\nThe data folder " + QDir::toNativeSeparators(f.folder()) + ' ' +
                     refusal +
                     " Nothing was made or changed in it; choose the folder that holds all of Tablora's database "
                     "files, or an empty folder for a new database.");
        QCOMPARE(fileHashes(f.folder()), before);
        QVERIFY(!gMainForm);
    }

    void missingHostIdConnectsNoComponent() {
        StartupFixture f;
        Database::setDefaultHostId(std::nullopt);
        StartupFixture::queueSignIn("1001", "pharma");
        QVERIFY(!StartupFixture::runMain());
        QCOMPARE(Prompt::shown().last().text, QString("No Host ID was detected!  Please refer to your EDP staff."));
        QCOMPARE(Prompt::shown().last().title, QString("OH! NO!"));
        QCOMPARE(Prompt::shown().last().icon, Prompt::Icon::Critical);
        QVERIFY(!gHospitalName.isEmpty());  // the settings were still read
        QVERIFY(gDrugList != nullptr);
        QVERIFY(!gPatient->connected());
        QCOMPARE(splashForm()->pb->value(), 0);
        QVERIFY(!gMainForm);
    }

    void seventhComponentRefusingStopsTheSeries() {
        StartupFixture f;
        f.prepare({"DROP TABLE BUILD_FILE.tbCoCompany"});
        StartupFixture::queueSignIn("1001", "pharma");
        QVERIFY(!StartupFixture::runMain());
        QCOMPARE(splashForm()->pb->value(), 6);
        QCOMPARE(
            messages(),
            QStringList{
                "Important component was unable to connect to server.;Please contact EDP personell for assistance."});
        QCOMPARE(gCommRefreshMinutes, qint16(5));  // options still read
        QVERIFY(!gMainForm);
    }

    void emptyHospitalInformationEndsSilently() {
        StartupFixture f;
        f.prepare({"DELETE FROM PATIENT_DATA.tbHospitalInfo"});
        StartupFixture::queueSignIn("1001", "pharma");
        QVERIFY(!StartupFixture::runMain());
        QVERIFY(messages().isEmpty());
        QCOMPARE(splashForm()->pb->value(), 21);
        QVERIFY(!gMainForm);
    }

    void missingHospitalNameEndsWithAClearMessage() {
        StartupFixture f;
        f.prepare({"UPDATE PATIENT_DATA.tbHospitalInfo SET Company = NULL"});
        StartupFixture::queueSignIn("1001", "pharma");
        runUnhandled([] { Main(); });
        QVERIFY(programEndRequested());
        QVERIFY(messages().last().contains("The hospital information has no hospital name (Company)."));
        QVERIFY(!gMainForm);
    }

    // A hospital's server whose administrator has not run db/server/PharmacyTables.sql since the
    // upgrade (no mark table, or an earlier version's without its document's columns), or whose login was
    // given no right on a table (the catalogue then hides it): the sign-in names what it lacks with the fixes,
    // and the start ends before anything is saved.
    void aServerWithoutTheMarkTableIsToldAtSignIn_data() {
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QString>("told");
        const QStringList document{"tbPharmaSaveMark.DocumentKind", "tbPharmaSaveMark.DocumentNo",
                                   "tbPharmaSaveMark.PartyName", "tbPharmaSaveMark.Total"};
        const QStringList mark = QStringList{"tbPharmaSaveMark.MarkID", "tbPharmaSaveMark.SaveNumber",
                                             "tbPharmaSaveMark.MarkedOn"} +
                                 document;
        QTest::newRow("a table missing, or the login's no right on it")
            << mark
            << "The hospital's server lacks tbPharmaSaveMark, or the login has no right on it: ask the database "
               "administrator to run db/server/PharmacyTables.sql, which makes Tablora's tables and grants their "
               "rights to the role TabloraPharmacy, and to make the login a member of that role in each database.";
        QTest::newRow("two tables and a column")
            << mark + QStringList{"tbPharmaLineDiscount.StockCardID", "tbPharmaLineDiscount.Discount",
                                  "tbPharmaLineDiscount.Billed", "tbPharmaRxMark.MarkDate"}
            << "The hospital's server lacks tbPharmaLineDiscount, tbPharmaSaveMark, or the login has no right on "
               "them: ask the database administrator to run db/server/PharmacyTables.sql, which makes Tablora's "
               "tables and grants their rights to the role TabloraPharmacy, and to make the login a member of that "
               "role in each database. The hospital's server lacks tbPharmaRxMark.MarkDate: ask the database "
               "administrator to run db/server/PharmacyTables.sql.";
        QTest::newRow("an earlier version's mark table")
            << document
            << "The hospital's server lacks " + document.join(", ") +
                   ": ask the database administrator to run db/server/PharmacyTables.sql.";
    }
    void aServerWithoutTheMarkTableIsToldAtSignIn() {
        QFETCH(QStringList, hidden);
        QFETCH(QString, told);
        StartupFixture f;
        test::ScriptedOdbc server;
        server.answer("SELECT m.EmployeeId",
                      {{{{"EmployeeId", "Password", "LastName", "FirstName", "Position"},
                         {{"1003", PasswordCipher("E", kPasswordKey, "maria"), "D'ANGELO", "MARIA", "PHARMACIST"}},
                         -1,
                         std::nullopt}},
                       std::nullopt});
        server.answer("SELECT TABLE_NAME", test::ScriptedOdbc::inventoryColumns(hidden));
        Prompt::queueDialog([](QDialog* dialog) {
            gCurrentUser->useDatabase(Database::openOdbc("DSN=HOSPITAL;UID=pharmacy", test::ScriptedOdbc::kDriver));
            auto* window = qobject_cast<frmSessionLogin*>(dialog);
            QTest::keyClicks(window->txtEmployeeCode, "1003");
            QTest::keyClicks(window->txtPassword, "maria");
            QTest::mouseClick(window->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        QVERIFY(!StartupFixture::runMain());
        QCOMPARE(messages(), QStringList{told});
        QVERIFY(!gMainForm);
        for (const QString& sent : server.sent())
            QVERIFY2(!QRegularExpression("^(INSERT|UPDATE|DELETE|EXEC|BEGIN)\\b").match(sent).hasMatch(),
                     qPrintable(sent));
    }

    // The workstation goes down while a save's outcome is unknown (its COMMIT lost its answer with the
    // server out of reach): at the next sign-in on the same data the program looks for it by its mark
    // and tells that it was stored.
    void aSaveLeftUnsettledIsToldAtTheNextStart() {
        StartupFixture f;
        StartupFixture::queueSignIn("1003", "maria");
        QVERIFY(!StartupFixture::runMain());
        loseASavesCommitWithTheServerAway();
        QVERIFY(messages().last().contains("the server may have kept it"));
        QVERIFY(messages().filter("could not be noted").isEmpty());
        QVERIFY(QFile::exists(unsettledSavesFile()));
        QVERIFY(startedAgain());
        const QStringList told = messages().filter("When Tablora was last closed");
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains("it was not known whether this save was stored") &&
                     told.first().contains("saved by 1003") && told.first().contains("It was stored on the server: "),
                 qPrintable(told.first()));
        QVERIFY(!QFile::exists(unsettledSavesFile()));
        const Database::EmbeddedOnly testSql(db());
        QCOMPARE(db().scalar("SELECT count(*) FROM tbPharmaCardType WHERE CardTypeName = 'PWD'").toInt(), 1);
    }

    // An audit line loses its COMMIT's answer with the server out of reach and Tablora is closed: at
    // the next sign-in the program settles it, and it stands once: kept by the server, nothing is said;
    // not kept, the person signing in is told it is written from this workstation's note, as a line of
    // theirs that says so and when it was noted.
    void anAuditLineLeftUnsettledStandsOnceAfterTheNextStart_data() {
        QTest::addColumn<bool>("landed");
        QTest::newRow("the COMMIT ran") << true;
        QTest::newRow("the COMMIT never came") << false;
    }
    void anAuditLineLeftUnsettledStandsOnceAfterTheNextStart() {
        QFETCH(bool, landed);
        StartupFixture f;
        StartupFixture::queueSignIn("1003", "maria");
        QVERIFY(!StartupFixture::runMain());
        const QString line = QStringLiteral("Printed List Posted Medicines under Patient : SANTOS, ANA");
        {
            test::TestServer server(db());
            // The line's COMMIT: after the begin's batch (two statements), the line and the save's mark.
            server.failStatement(5, landed ? test::ServerError::answerLost() : test::ServerError::requestLost());
            server.setReachable(false);
            SaveUserLogAlone(line, QStringLiteral("The print was not written to the audit log."));
            QVERIFY(server.received()[4].sql.startsWith("COMMIT"));
        }
        QCOMPARE(logLines(f.folder(), line), landed ? 1 : 0);
        QVERIFY(QFile::exists(unsettledSavesFile()));
        QVERIFY(startedAgain());
        if (landed) {
            QVERIFY2(messages().isEmpty(), qPrintable(messages().join(" | ")));
        } else {
            QCOMPARE(messages().size(), 1);
            QVERIFY2(messages().first().startsWith("From this workstation's note, Tablora wrote to the audit log the "
                                                   "line \"" +
                                                   line + "\" of user 1003 (") &&
                         messages().first().endsWith("), which the server had not stored. It is dated now, and its "
                                                     "text says when it was noted."),
                     qPrintable(messages().first()));
        }
        QCOMPARE(logLines(f.folder(), line), landed ? 1 : 0);
        QCOMPARE(logLines(f.folder(), "Noted on this workstation by user 1003 at %, written at a later start: " + line,
                          true),
                 landed ? 0 : 1);
        QVERIFY(!QFile::exists(unsettledSavesFile()));
    }

    // A save whose note for the next start cannot be written is not promised to be settled then.
    void aSaveThatCannotBeNotedForTheNextStartIsToldSo() {
        StartupFixture f;
        StartupFixture::queueSignIn("1003", "maria");
        QVERIFY(!StartupFixture::runMain());
        // A folder where the file goes: the note cannot be written.
        QVERIFY(QDir().mkpath(unsettledSavesFile()));
        loseASavesCommitWithTheServerAway();
        const QStringList told = messages().filter("could not be noted for the next start");
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QDir::toNativeSeparators(unsettledSavesFile())) &&
                     told.first().contains("check on the server whether it was stored"),
                 qPrintable(told.first()));
        QVERIFY(messages().last().contains("the server may have kept it"));
        QVERIFY(QDir(unsettledSavesFile()).removeRecursively());
    }

    // A save settled once the server answers, whose note cannot be taken off the list: the pharmacist is told
    // that it may be told of again at the next start, and is settled already.
    void aSettledSaveTheListCannotForgetIsToldSo() {
        StartupFixture f;
        StartupFixture::queueSignIn("1003", "maria");
        QVERIFY(!StartupFixture::runMain());
        loseASavesCommitWithTheServerAway();
        // A folder where the list was: it can be neither read nor removed.
        QVERIFY(QFile::remove(unsettledSavesFile()));
        QVERIFY(QDir().mkpath(unsettledSavesFile() + "/kept"));
        Prompt::reset();
        settleEarlierRuns();
        // The list that cannot be read is told first, and nothing of it is settled; this run's own save is.
        const QStringList told = messages();
        QCOMPARE(told.size(), 3);
        QVERIFY2(told[0].startsWith("Tablora could not read its list of saves whose outcome was not known: " +
                                    QDir::toNativeSeparators(unsettledSavesFile())),
                 qPrintable(told[0]));
        QVERIFY2(told[1].contains("was stored on the server"), qPrintable(told[1]));
        QVERIFY2(told[2].startsWith("Tablora could not take what it has just settled, the save (") &&
                     told[2].contains(QDir::toNativeSeparators(unsettledSavesFile())) &&
                     told[2].contains("it was settled already: do not enter it again"),
                 qPrintable(told[2]));
        QVERIFY(QDir(unsettledSavesFile()).removeRecursively());
    }

    void byGenericSelectsTheGenericPickList() {
        StartupFixture f;
        f.prepare({"UPDATE PATIENT_DATA.tbHospitalInfo SET ByGeneric = 1"});
        StartupFixture::queueSignIn("1001", "pharma");
        StartupFixture::runMain();
        QVERIFY(gByGeneric);
        QVERIFY(dynamic_cast<GenericDrugPicker*>(gDrugList) != nullptr);
    }
};

TABLORA_TEST(Startup)
#include "tst_Startup.moc"
