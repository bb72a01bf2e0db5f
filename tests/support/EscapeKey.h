#pragma once
#include "platform/Prompt.h"

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

namespace tablora::test {

// Esc pressed in the control leaves its window open, asks nothing and gives Close the focus.
inline void escapeLeadsToClose(QWidget* control, QAbstractButton* close) {
    control->setFocus();
    const int shown = int(Prompt::shown().size());
    QTest::keyClick(control, Qt::Key_Escape);
    QVERIFY(control->window()->isVisible());
    QVERIFY(close->hasFocus());
    QCOMPARE(int(Prompt::shown().size()), shown);
}

}  // namespace tablora::test
