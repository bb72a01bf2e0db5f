#pragma once
// The credit advice window driven as the pharmacist does: the receipt looked up, a receipt line
// picked and its returned quantity typed.
#include "cash/creditadvice/CreditAdviceLines.h"
#include "cash/creditadvice/frmPostedOR.h"
#include "cash/creditadvice/frmReturnCash.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tablora::test::advice {

// Picks the receipt line of the item in the picker.
inline void pickOnOpen(const QString& item) {
    Prompt::queueDialog([item](QDialog* d) {
        auto* picker = static_cast<frmPostedOR*>(d);
        for (int r = 1; r < picker->flexORDetails->Rows(); ++r)
            if (picker->flexORDetails->TextMatrix(r, 2) == item) picker->flexORDetails->setRow(r);
        picker->cmdSelect->click();
        // The closed picker hands the activation back to its window, as the desktop would.
        QApplication::setActiveWindow(d->parentWidget()->window());
    });
}

inline void open(frmReturnCash& w) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
}

inline void lookUp(frmReturnCash& w, const QString& orNumber) {
    w.txtORNumber->setFocus();
    w.txtORNumber->selectAll();
    QTest::keyClicks(w.txtORNumber, orNumber);
    QTest::keyClick(w.txtORNumber, Qt::Key_Return);
}

// Enter on a line's Code cell opens the picker, which takes the item.
inline void pickItem(frmReturnCash& w, int row, const QString& item) {
    w.flexMSEntry->setCurrentCell(row - 1, acol::Code);
    QVERIFY(w.cmdEntry->isVisible());
    pickOnOpen(item);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
}

// Types into the open editor box and confirms with Enter.
inline void typeQuantity(frmReturnCash& w, const QString& quantity) {
    QVERIFY(w.txtEntry->isVisible());
    QCOMPARE(w.flexMSEntry->Col(), int(acol::Quantity));
    w.txtEntry->selectAll();
    QTest::keyClicks(w.txtEntry, quantity);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
}

inline void enterLine(frmReturnCash& w, int row, const QString& item, const QString& quantity) {
    pickItem(w, row, item);
    typeQuantity(w, quantity);
}

}  // namespace tablora::test::advice
