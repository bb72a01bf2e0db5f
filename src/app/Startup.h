#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace tablora {

class frmSplash;

// Creates and loads the main window (its load handler runs); given by the program.
using MainWindowFactory = std::function<QWidget*()>;
void setMainWindowFactory(MainWindowFactory factory);
// The name of the workstation-wide lock that keeps one copy running.
void setInstanceLockName(const QString& name);

// The program's entry point: signs the user in, loads the site's settings
// and switches, connects the components and opens the main window. When a
// step fails no window opens and the program ends.
void Main();
// Connects the 21 components in order, advancing the splash bar; reads the options.
bool InitComponents();
// The splash window of the last start (kept after it closes).
frmSplash* splashForm();

}  // namespace tablora
