#include "platform/ButtonKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace tablora {

namespace {

class EnterOnButtons : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* button = qobject_cast<QPushButton*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const Qt::KeyboardModifiers others = key->modifiers() & ~Qt::KeypadModifier;
        // A default button already takes Enter itself.
        if (!button || !enter || others != Qt::NoModifier || button->autoDefault() || button->isDefault() ||
            !button->hasFocus())
            return QObject::eventFilter(watched, event);
        button->click();
        return true;
    }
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
