#include "platform/ButtonKeys.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace tablora;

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
        pressFocusedButtonsOnEnter();
        QDialog window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QLineEdit(&window);
        auto* ok = new QPushButton(QStringLiteral("OK"), &window);
        auto* save = new QPushButton(QStringLiteral("Save"), &window);
        save->setAutoDefault(false);
        ok->setDefault(true);
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(ok), static_cast<QWidget*>(save)})
            layout->addWidget(w);
        QStringList pressed;
        for (QPushButton* b : {ok, save})
            connect(b, &QPushButton::clicked, &window, [&pressed, b] { pressed << b->text(); });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* focused = focus == QLatin1String("box")  ? static_cast<QWidget*>(box)
                           : focus == QLatin1String("OK") ? static_cast<QWidget*>(ok)
                                                          : static_cast<QWidget*>(save);
        focused->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return focused->hasFocus(); }));
        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTEST(pressed.join(u','), "pressed");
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
        pressFocusedButtonsOnEnter();
        QDialog window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QLineEdit(&window);
        auto* ok = new QPushButton(QStringLiteral("OK"), &window);
        auto* save = new QPushButton(QStringLiteral("Save"), &window);
        save->setAutoDefault(false);
        ok->setDefault(true);
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(ok), static_cast<QWidget*>(save)})
            layout->addWidget(w);
        QStringList pressed;
        for (QPushButton* b : {ok, save})
            connect(b, &QPushButton::clicked, &window, [&pressed, b] { pressed << b->text(); });
        if (toTheBox) connect(save, &QPushButton::clicked, box, qOverload<>(&QWidget::setFocus));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* focused = focus == QLatin1String("box")  ? static_cast<QWidget*>(box)
                           : focus == QLatin1String("OK") ? static_cast<QWidget*>(ok)
                                                          : static_cast<QWidget*>(save);
        focused->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return focused->hasFocus(); }));
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        // As a keyboard repeats a held key: each repeat a release and a press marked as repeats.
        QTest::simulateEvent(QApplication::focusWidget(), true, key, {}, text, false);
        for (int i = 0; i < 16; ++i) {
            QTest::simulateEvent(QApplication::focusWidget(), false, key, {}, text, true);
            QTest::simulateEvent(QApplication::focusWidget(), true, key, {}, text, true);
        }
        QTest::simulateEvent(QApplication::focusWidget(), false, key, {}, text, false);
        QTEST(pressed.join(u','), "pressed");
        if (toTheBox) QVERIFY(box->hasFocus());
    }
};

TABLORA_TEST(ButtonKeys)
#include "tst_ButtonKeys.moc"
