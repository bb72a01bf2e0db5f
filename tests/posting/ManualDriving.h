#pragma once
// Driving a manual posting window as a user would.
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "posting/manual/ManualEntry.h"
#include "shared/entry/GridCellEditor.h"
#include "support/PickLists.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace tablora::test {

inline void showWindow(ManualEntry& w) {
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
}

// Types into a cell of the grid and presses Enter.
inline void typeCell(ManualEntry& w, int row, int col, const QString& text) {
    w.grdItemList->setCurrentCell(row - 1, col);
    if (!w.txtEntry->isVisible()) w.editor->openOn(row, col);
    QVERIFY(w.txtEntry->isVisible());
    w.txtEntry->selectAll();
    QTest::keyClicks(w.txtEntry, text);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
}

inline void typeLine(ManualEntry& w, int row, const QString& code, const QString& dosage, const QString& quantity) {
    typeCell(w, row, mcol::Code, code);
    typeCell(w, row, mcol::Dosage, dosage);
    typeCell(w, row, mcol::Quantity, quantity);
}

}  // namespace tablora::test
