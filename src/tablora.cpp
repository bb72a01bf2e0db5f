/*
 * Starts the program: registers how the main window is built, runs the start-up, and enters the
 * event loop only if that left a main form.
 */
#include "app/Startup.h"
#include "app/mdlMain.h"
#include "main/frmPharma.h"
#include "platform/AppError.h"
#include "platform/ButtonKeys.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tablora"));
    QApplication::setOrganizationName(QStringLiteral("Tablora"));
    // Closing the last window does not end the event loop by itself; something has to quit it.
    QApplication::setQuitOnLastWindowClosed(false);
    tablora::pressFocusedButtonsOnEnter();
    tablora::setMainWindowFactory([] {
        auto* window = new tablora::frmPharma;
        window->Form_Load();
        return window;
    });
    // An error that nothing in the start-up handles ends the program after its message.
    tablora::runUnhandled([] { tablora::Main(); });
    // Without a main form the loop would wait with no window to end it.
    if (!tablora::gMainForm) return 0;
    return app.exec();
}
