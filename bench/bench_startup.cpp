// Start-up to main window shown, on the demo database: the sign-in is
// answered at once, so the time is the program's own.
#include "app/Startup.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "main/frmPharma.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "suite/frmSessionLogin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

using namespace tablora;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("TABLORA_DATA", dir.path().toLocal8Bit());
    Prompt::setScripted(true);
    setEndProgramObserved(true);
    {
        QElapsedTimer t;
        t.start();
        Database::openEmbedded(dir.path(), true);
        std::printf("create demo database: %lld ms\n", t.elapsed());
    }
    setMainWindowFactory([] {
        auto* window = new frmPharma;
        window->Form_Load();
        return window;
    });
    const int runs = 10;
    qint64 total = 0;
    for (int i = 0; i < runs; ++i) {
        resetRunState();
        setInstanceLockName(QStringLiteral("tablora-bench-%1").arg(i));
        Prompt::reset();
        Prompt::queueDialog([](QDialog* d) {
            auto* w = qobject_cast<frmSessionLogin*>(d);
            w->txtEmployeeCode->setText(QStringLiteral("1001"));
            w->txtPassword->setText(QStringLiteral("pharma"));
            w->cmdOK_Click();
        });
        QElapsedTimer t;
        t.start();
        Main();
        if (!gMainForm || !gMainForm->isVisible()) {
            std::printf("start-up failed\n");
            return 1;
        }
        total += t.nsecsElapsed();
        delete gMainForm;
        gMainForm = nullptr;
    }
    std::printf("start-up to main window shown: %.1f ms (mean of %d)\n", double(total) / runs / 1e6, runs);
    return 0;
}
