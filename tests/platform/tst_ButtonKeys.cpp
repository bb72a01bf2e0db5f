#include "platform/ButtonKeys.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace tablora;

namespace {

// A box, the default button "OK" and a plain button "Save", shown; what was pressed, in order.
struct Buttons {
    QDialog window;
    QLineEdit* box = new QLineEdit(&window);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &window);
    QPushButton* save = new QPushButton(QStringLiteral("Save"), &window);
    QStringList pressed;

    Buttons() {
        pressFocusedButtonsOnEnter();
        auto* layout = new QVBoxLayout(&window);
        save->setAutoDefault(false);
        ok->setDefault(true);
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(ok), static_cast<QWidget*>(save)})
            layout->addWidget(w);
        for (QPushButton* b : {ok, save})
            QObject::connect(b, &QPushButton::clicked, &window, [this, b] { pressed << b->text(); });
        window.show();
    }
    // The control named ("box", "OK", "Save"), given the focus in the active window.
    QWidget* focus(const QString& name) {
        QWidget* focused = name == QLatin1String("box")  ? static_cast<QWidget*>(box)
                           : name == QLatin1String("OK") ? static_cast<QWidget*>(ok)
                                                         : static_cast<QWidget*>(save);
        if (!QTest::qWaitForWindowActive(&window)) return nullptr;
        focused->setFocus();
        return QTest::qWaitFor([&] { return focused->hasFocus(); }) ? focused : nullptr;
    }
};

}  // namespace

// Enter presses the button that has the focus, once, whether or not it is the window's
// default; in a box it stays the window's own (here, its default button's).
class ButtonKeys : public QObject {
    Q_OBJECT
private slots:
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("Save, Enter") << "Save" << int(Qt::Key_Return) << 0 << "Save";
        QTest::newRow("Save, keypad Enter") << "Save" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "Save";
        QTest::newRow("Save, Ctrl+Enter") << "Save" << int(Qt::Key_Return) << int(Qt::ControlModifier) << "";
        QTest::newRow("OK, the default") << "OK" << int(Qt::Key_Return) << 0 << "OK";
        QTest::newRow("the box") << "box" << int(Qt::Key_Return) << 0 << "OK";
    }
    void enterPressesTheFocusedButton() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Buttons buttons;
        QWidget* focused = buttons.focus(focus);
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTEST(buttons.pressed.join(u','), "pressed");
    }

    // A key held down presses its button once: the repeats the keyboard sends reach no control, not even
    // the box a press moved the focus to, where the next window's default button would take them.
    void aHeldKeyPressesOnce_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("toTheBox");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("Save, Enter") << "Save" << int(Qt::Key_Return) << false << "Save";
        QTest::newRow("OK, the default, Enter") << "OK" << int(Qt::Key_Return) << false << "OK";
        QTest::newRow("the box, Enter") << "box" << int(Qt::Key_Return) << false << "OK";
        QTest::newRow("Save, Space") << "Save" << int(Qt::Key_Space) << false << "Save";
        QTest::newRow("OK, Space") << "OK" << int(Qt::Key_Space) << false << "OK";
        QTest::newRow("Save moves to the box, Enter") << "Save" << int(Qt::Key_Return) << true << "Save";
    }
    void aHeldKeyPressesOnce() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, toTheBox);
        Buttons buttons;
        if (toTheBox)
            QObject::connect(buttons.save, &QPushButton::clicked, buttons.box, qOverload<>(&QWidget::setFocus));
        QVERIFY(buttons.focus(focus));
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        // As a keyboard repeats a held key: each repeat a release and a press marked as repeats.
        QTest::simulateEvent(QApplication::focusWidget(), true, key, {}, text, false);
        for (int i = 0; i < 16; ++i) {
            QTest::simulateEvent(QApplication::focusWidget(), false, key, {}, text, true);
            QTest::simulateEvent(QApplication::focusWidget(), true, key, {}, text, true);
        }
        QTest::simulateEvent(QApplication::focusWidget(), false, key, {}, text, false);
        QTEST(buttons.pressed.join(u','), "pressed");
        if (toTheBox) QVERIFY(buttons.box->hasFocus());
    }
};

TABLORA_TEST(ButtonKeys)
#include "tst_ButtonKeys.moc"
