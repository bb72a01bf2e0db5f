/*
 * Runs each manual posting window at 1366 by 800, finds a patient, then types an item code and a
 * quantity the way a user would. It checks first that the edit box holds the whole code, then that
 * the posted line and the headings are not cut short in the grid. The steps depend on each other:
 * the line can be filled only after the patient is found, and its widths mean something only once
 * it holds long values.
 */
#include "ManualDriving.h"
#include "ManualFixture.h"
#include "posting/manual/frmEntry.h"
#include "posting/manual/frmEntryOP.h"
#include "support/ShownWhole.h"
#include "support/TestRegistry.h"

#include <memory>

using namespace tablora;

// The manual posting grids at 1366x800, with item codes as long as the hospital's.
class ManualEntryWidths : public QObject {
    Q_OBJECT
private slots:
    void codesUnitsAndFiguresShowWhole_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::newRow("in-patient") << false;
        QTest::newRow("out-patient") << true;
    }
    void codesUnitsAndFiguresShowWhole() {
        QFETCH(bool, outPatient);
        test::ManualFixture f;
        // The price is long on purpose: 100 pieces at 1234.5 come to 123450, a wide figure for the
        // amount column.
        f.item("100001", "PARACETAMOL", "500 MG", 1234.5, 2400);
        f.exec("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES ('TAB', 'TABLET')");
        // The item stores only the unit's code TAB; the grid must show the name TABLET from the
        // unit table.
        f.exec("UPDATE tbInvMaster SET UnitOfMeasureID = 'TAB' WHERE ItemID = '100001'");
        std::unique_ptr<ManualEntry> w(outPatient ? static_cast<ManualEntry*>(new frmEntryOP) : new frmEntry);
        w->resize(1366, 800);
        test::showWindow(*w);
        auto* id = w->findChild<QLineEdit*>(outPatient ? "txtIDNum" : "txtFind");
        id->setFocus();
        QTest::keyClicks(id, outPatient ? test::ManualFixture::kVisit : test::ManualFixture::kAdmission);
        QTest::keyClick(id, Qt::Key_Return);

        // The box the code is typed into keeps all of it in view: with the cursor after the last digit, the first
        // still stands at the box's left edge.
        w->grdItemList->setCurrentCell(0, mcol::Code);
        if (!w->txtEntry->isVisible()) w->editor->openOn(1, mcol::Code);
        QTest::keyClicks(w->txtEntry, "100001");
        w->txtEntry->repaint();  // the box scrolls its text as it paints
        const QPoint leftEdge(w->txtEntry->contentsRect().left() + 3, w->txtEntry->height() / 2);
        // If the box were too narrow, its text would have scrolled and the left edge would fall on
        // a later digit, giving a position above 0.
        QVERIFY2(w->txtEntry->cursorPositionAt(leftEdge) == 0,
                 qPrintable(QStringLiteral("the box is %1 pixels wide").arg(w->txtEntry->width())));
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
        test::typeCell(*w, 1, mcol::Quantity, "100");

        QCOMPARE(w->grdItemList->TextMatrix(1, mcol::Code), QString("100001"));
        QCOMPARE(w->grdItemList->TextMatrix(1, mcol::UOM), QString("TABLET"));
        QCOMPARE(w->grdItemList->TextMatrix(1, mcol::Stock), QString("2400"));
        for (int col : {int(mcol::Code), int(mcol::UOM), int(mcol::Quantity), int(mcol::Stock), int(mcol::Amount)})
            QVERIFY2(test::cutShort(*w->grdItemList, 1, col).isEmpty(),
                     qPrintable(test::cutShort(*w->grdItemList, 1, col)));
        // Row 0 holds the headings, checked up to and including Remarks.
        for (int col = 0; col <= mcol::Remarks; ++col)
            QVERIFY2(test::cutShort(*w->grdItemList, 0, col).isEmpty(),
                     qPrintable(test::cutShort(*w->grdItemList, 0, col)));
    }
};

TABLORA_TEST(ManualEntryWidths)
#include "tst_ManualEntryWidths.moc"
