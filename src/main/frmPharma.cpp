#include "main/frmPharma.h"
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "suite/SessionLogin.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>

namespace tablora {

frmPharma::frmPharma(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmPharma"));
    setWindowTitle(QStringLiteral("Tablora"));
    resize(1024, 700);
    statusUser = new QLabel(this);
    statusUser->setObjectName(QStringLiteral("statusUser"));
    statusServer = new QLabel(this);
    statusServer->setObjectName(QStringLiteral("statusServer"));
    statusBar()->addWidget(statusUser, 1);
    statusBar()->addPermanentWidget(statusServer);
}

void frmPharma::Form_Load() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.Form_Load"), [this](ErrorScope& scope) {
        scope.line(100);
        SaveUserLog(QStringLiteral("Login User : ") + gUserName);
        scope.line(102);
        gReloadWorkList = false;
        statusServer->setText(gCurrentUser ? gCurrentUser->ServerName : QString());
    });
}

void frmPharma::Form_Activate() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.Form_Activate"), [this](ErrorScope& scope) {
        scope.line(100);
        statusUser->setText(gUserName);
    });
}

bool frmPharma::Form_QueryUnload() {
    if (gExitRequested) return true;
    return Prompt::message(QStringLiteral("Are you sure to close this program?"), QStringLiteral("Tablora"),
                           Prompt::Icon::Question, Prompt::Buttons::YesNo) == Prompt::Answer::Yes;
}

void frmPharma::Form_Unload() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.Form_Unload"), [](ErrorScope& scope) {
        scope.line(100);
        SaveUserLog(QStringLiteral("Logout User : ") + gUserName);
        scope.line(102);
        releaseComponents();
        endProgram();
    });
}

void frmPharma::closeEvent(QCloseEvent* event) {
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload();
}

bool frmPharma::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    return QMainWindow::event(event);
}

}  // namespace tablora
