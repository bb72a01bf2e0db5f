#pragma once
// Typing what a keyboard layout may hold beyond Latin-1 (QTest::keyClicks takes Latin-1 only).
#include <QString>
#include <QTest>
#include <QWidget>

namespace tablora::test {

// Each character as a key of its own, pressed and let go, that types it.
inline void typeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}  // namespace tablora::test
