/*
 * Sets up a start-up for a test and puts the process-wide state back afterwards. The constructor
 * resets the run state and prompts, points TABLORA_DATA at a fresh folder and installs a factory
 * for the main window. A test may then call prepare to change the data, queues the sign-in with
 * queueSignIn, and calls runMain last, since the queued answer has to be waiting when the dialog
 * opens.
 */
#include "support/StartupFixture.h"
#include "app/Startup.h"
#include "app/UnsettledSave.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "main/frmPharma.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "reports/engine/LeftPrintJobs.h"
#include "suite/frmSessionLogin.h"
#include "support/Fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tablora::test {

StartupFixture::StartupFixture() : m_folder(tempFolder()), m_oldData(qgetenv("TABLORA_DATA")) {
    resetRunState();
    Prompt::reset();
    QFile::remove(unsettledSavesFile());
    QFile::remove(leftPrintJobsFile());
    qputenv("TABLORA_DATA", m_folder.toLocal8Bit());
    Database::setDefaultHostId(QStringLiteral("  WS-PHARMA-01 "));
    static int n = 0;
    // The process id keeps parallel test processes apart, and the counter keeps fixtures within
    // one process apart.
    setInstanceLockName(QStringLiteral("tablora-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n));
    setMainWindowFactory([] {
        auto* window = new frmPharma;
        window->Form_Load();
        return window;
    });
}

StartupFixture::~StartupFixture() {
    if (gMainForm) {
        gMainForm->hide();
        delete gMainForm;
    }
    resetRunState();
    Prompt::reset();
    QFile::remove(unsettledSavesFile());
    QFile::remove(leftPrintJobsFile());
    Database::setDefaultHostId(QSysInfo::machineHostName().toUpper());
    qputenv("TABLORA_DATA", m_oldData);
}

void StartupFixture::prepare(const QStringList& statements) {
    auto db = Database::openEmbedded(m_folder, true);
    const Database::SettingUp testRows(*db);
    for (const QString& s : statements) db->execute(s);
}

void StartupFixture::queueSignIn(const QString& code, const QString& password) {
    // The strings are captured by copy, because the dialog opens after this call has returned.
    Prompt::queueDialog([code, password](QDialog* dialog) {
        auto* window = qobject_cast<frmSessionLogin*>(dialog);
        QTest::keyClicks(window->txtEmployeeCode, code);
        QTest::keyClicks(window->txtPassword, password);
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
}

// An ordinary return of Main gives false, and an exception other than ProgramEnded passes on to
// the test.
bool StartupFixture::runMain() {
    try {
        Main();
    } catch (const ProgramEnded&) {
        return true;
    }
    return false;
}

}  // namespace tablora::test
