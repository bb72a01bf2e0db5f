/*
 * Works the request window's grid with real mouse and key events and checks which cell the entry
 * box ends up on. Each test puts requests in the database, opens the window, clicks a cell to
 * bring up the box, and then looks at the box, the grid's current cell or the stored line. The
 * helpers turn line numbers, which start at 1 under the heading, into the grid's own rows.
 */
#include "RequestFixture.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tablora;

namespace {
// Makes the window active as well as shown, so that the entry box can take the keyboard focus.
void open(frmCommEntry& w) {
    test::openRequest(w);
    QApplication::setActiveWindow(&w);
}

// Clicks the middle of a line's cell. The cell is scrolled into view first, because its rectangle
// would otherwise lie outside the viewport and the click would miss it.
void clickCell(frmCommEntry& w, int row, int c) {
    const QModelIndex index = w.grdItemList->model()->index(row - 1, c);
    w.grdItemList->scrollTo(index);
    QTest::mouseClick(w.grdItemList->viewport(), Qt::LeftButton, {}, w.grdItemList->visualRect(index).center());
}

// The column under the entry box.
int editedColumn(frmCommEntry& w) {
    // A hidden box keeps its last position, so visibility is asked first; -1 stands for no box
    // open.
    if (!w.txtEntry->isVisible()) return -1;
    return w.grdItemList->columnAt(w.txtEntry->geometry().center().x());
}
}  // namespace

// The shared in-cell editor as a user meets it in the request window.
class CommEntryGridEntry : public QObject {
    Q_OBJECT
private slots:
    void aClickEditsTheCellClicked_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("edited");
        QTest::newRow("code") << int(col::Code) << int(col::Code);
        QTest::newRow("dosage") << int(col::Dosage) << int(col::Dosage);
        QTest::newRow("issued") << int(col::Issued) << int(col::Issued);
        // The click still makes the amount cell current, but no box may open on it.
        QTest::newRow("amount: none") << int(col::Amount) << -1;
    }

    void aClickEditsTheCellClicked() {
        QFETCH(int, column);
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R5", "00077", 1);
        frmCommEntry w;
        open(w);
        clickCell(w, 2, column);
        QCOMPARE(w.grdItemList->Col(), column);
        QCOMPARE(w.grdItemList->Row(), 2);
        // Compares with the row's "edited" value: the clicked column, or -1 for the amount.
        QTEST(editedColumn(w), "edited");
        // A second click elsewhere moves the box there.
        clickCell(w, 1, col::Dosage);
        // Also run after the amount cell, where no box was open, so this click has to open one
        // from nothing.
        QCOMPARE(editedColumn(w), int(col::Dosage));
    }

    void modifierKeysAreText() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        clickCell(w, 1, col::Dosage);
        QCOMPARE(editedColumn(w), int(col::Dosage));
        w.txtEntry->clear();
        // A scanner or a capital letter: Shift goes down before the letter.
        QTest::keyClick(w.txtEntry, Qt::Key_Shift);
        // The modifier goes with the letter as on a keyboard. The Shift and Control presses on
        // their own must neither close the box nor replace what it holds, so the two letters add
        // up to OD.
        QTest::keyClicks(w.txtEntry, "O", Qt::ShiftModifier);
        QTest::keyClick(w.txtEntry, Qt::Key_Control);
        QTest::keyClicks(w.txtEntry, "d");
        QVERIFY(w.txtEntry->isVisible());
        QCOMPARE(w.txtEntry->text(), QString("OD"));
        QCOMPARE(editedColumn(w), int(col::Dosage));
        // On the grid itself Shift opens nothing new either.
        w.grdItemList->setFocus();
        // The text still being OD shows that the key did not start a new edit over the old one.
        QTest::keyClick(w.grdItemList, Qt::Key_Shift);
        QCOMPARE(w.txtEntry->text(), QString("OD"));
    }

    void enterOnADosageMovesToTheSameLinesIssued() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R5", "00077", 1);
        frmCommEntry w;
        open(w);
        clickCell(w, 1, col::Dosage);
        // The request came with dosage TID, so finding OD on the line afterwards proves that Enter
        // stored the new text.
        w.txtEntry->setText("OD");
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QCOMPARE(w.lines->line(1).dosage, QString("OD"));
        QCOMPARE(w.grdItemList->Row(), 1);
        QCOMPARE(w.grdItemList->Col(), int(col::Issued));
        QCOMPARE(editedColumn(w), int(col::Issued));
    }

    void upArrowBeyondAShortInteger() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        clickCell(w, 1, col::Issued);
        // 40000 lies above 32767, the most a signed 16-bit integer holds, so arithmetic in that
        // type would overflow at this step. Up must give 40001 and down 40000 again.
        w.txtEntry->setText("40000");
        QTest::mouseClick(w.UpDown->upButton, Qt::LeftButton);
        QCOMPARE(w.txtEntry->text(), QString("40001"));
        QTest::mouseClick(w.UpDown->downButton, Qt::LeftButton);
        QCOMPARE(w.txtEntry->text(), QString("40000"));
        QVERIFY(!programEndRequested());
    }
};

TABLORA_TEST(CommEntryGridEntry)
#include "tst_CommEntryGridEntry.moc"
