#pragma once
#include <QList>
#include <QString>

class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace tablora {

// A window's command button, named for tests and error reports. It is never
// a default button: Enter belongs to the box that has the focus, and presses
// the button only when the button has it.
QPushButton* commandButton(const QString& name, const QString& caption, const QString& tip, QWidget* parent);
inline QPushButton* commandButton(const QString& name, const QString& caption, QWidget* parent) {
    return commandButton(name, caption, QString(), parent);
}

// A dialog's OK and Cancel buttons (cmdOK, the default, and cmdCancel, which
// rejects the dialog); the dialog lays the box out and wires OK.
struct OkCancelButtons {
    QDialogButtonBox* box = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
OkCancelButtons okCancelButtons(QDialog* dialog);

// A command's tool tip: its own tip while the button is enabled; while it is
// disabled, why (the tip again when there is no reason to give).
void explainButton(QPushButton* button, const QString& tip, const QString& whyDisabled);

// The commands that delete, cancel or remove come in the tab order after the one given (the window's Close), in
// their own order: Tab and Shift+Tab from the lines never land on one of them first, where Enter would press it.
void tabAfter(QWidget* last, const QList<QWidget*>& destructive);

}  // namespace tablora
