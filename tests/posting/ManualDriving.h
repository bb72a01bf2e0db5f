#pragma once
// Driving a manual posting window as a user would.
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "posting/manual/ManualEntry.h"
#include "shared/entry/GridCellEditor.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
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

// The next pick-list chooses the row whose code is given.
inline void pickNext(const QString& code) {
    Prompt::queueDialog([code](QDialog* d) {
        auto* list = d->findChild<QListWidget*>(QStringLiteral("lstItems"));
        QVERIFY(list);
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == code) {
                list->setCurrentRow(i);
                d->accept();
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no row ") + code));
    });
}

}  // namespace tablora::test
