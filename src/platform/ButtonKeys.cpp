#include "platform/ButtonKeys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

namespace tablora {

namespace {

bool isEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// A dialog presses its default button on an Enter no control took.
bool pressesDefault(const QObject* watched) {
    const auto* dialog = qobject_cast<const QDialog*>(watched);
    if (!dialog) return false;
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    return std::any_of(buttons.begin(), buttons.end(),
                       [](const QPushButton* b) { return b->isDefault() && b->isVisible() && b->isEnabled(); });
}

class EnterOnButtons : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!isEnter(key)) return QObject::eventFilter(watched, event);
        auto* button = qobject_cast<QPushButton*>(watched);
        // A held Enter presses a button once: its repeats reach nothing, wherever the press put the focus
        // (a save's next box would open its pick-list on each).
        if (key->isAutoRepeat()) return m_pressedButton;
        m_pressedButton = (button && button->hasFocus()) || pressesDefault(watched);
        const Qt::KeyboardModifiers others = key->modifiers() & ~Qt::KeypadModifier;
        // A default button already takes Enter itself.
        if (!button || others != Qt::NoModifier || button->autoDefault() || button->isDefault() || !button->hasFocus())
            return QObject::eventFilter(watched, event);
        button->click();
        return true;
    }

private:
    bool m_pressedButton = false;
};

}  // namespace

void pressFocusedButtonsOnEnter() {
    static EnterOnButtons* filter = nullptr;
    if (filter || !QCoreApplication::instance()) return;
    filter = new EnterOnButtons;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace tablora
