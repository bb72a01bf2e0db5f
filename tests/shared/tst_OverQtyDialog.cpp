/*
 * Opens the question about a large quantity and checks the texts it shows, the answer each way out
 * gives and the light under the mouse. Each test queues a lambda that acts as the user;
 * Prompt::exec() runs it while the dialog is open, and the answer is read from the dialog once
 * that returns. A lambda has to end by closing the dialog through a click, Escape or close(). The
 * answer lives in the dialog object and is carried from one showing to the next.
 */
#include "platform/Prompt.h"
#include "shared/frmOverQty.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

using namespace tablora;

namespace {

// Each answer is drawn by a plain and a lit label. Clicks have to go to the one in view, which
// depends on the hover state.
QLabel* shownPicture(const ChoicePicture& p) { return p.isLit() ? p.lit : p.plain; }

}  // namespace

class OverQtyDialog : public QObject {
    Q_OBJECT
private slots:
    void showsTheEntry_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("quantityText");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<QString>("totalText");
        // 120 x 45.50 = 5460.00. The quantity drops needless decimals, while money keeps two.
        QTest::newRow("large entry") << 120.0 << 45.5 << "120"
                                     << "45.50"
                                     << "5460.00";
        // Money below one has no leading zero, so nothing reads ".00" and a half reads ".50".
        QTest::newRow("free item") << 2.5 << 0.0 << "2.5"
                                   << ".00"
                                   << ".00";
        QTest::newRow("below one peso") << 1.0 << 0.5 << "1"
                                        << ".50"
                                        << ".50";
    }
    void showsTheEntry() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(QString, quantityText);
        QFETCH(QString, priceText);
        QFETCH(QString, totalText);
        test::Fixture f;
        frmOverQty dlg;
        dlg.DrugName = "PARACETAMOL 500MG TAB";
        // The caller fills these fields before the dialog is shown; the labels are made from them.
        dlg.Quantity = quantity;
        dlg.UnitPrice = price;
        QStringList seen;
        Prompt::queueDialog([&](QDialog* d) {
            auto* w = static_cast<frmOverQty*>(d);
            // Labels 0 to 3 hold the drug name and captions, 4 to 6 the quantity, price and total.
            // They are collected while the dialog is open and compared after it has closed.
            for (int i = 0; i <= 6; ++i) seen << w->findChild<QLabel*>(QString("Label1(%1)").arg(i))->text();
            QTest::mouseClick(shownPicture(w->pictures[0]), Qt::LeftButton);
        });
        Prompt::exec(&dlg);
        QCOMPARE(seen, QStringList({"PARACETAMOL 500MG TAB", "Quantity       :", "Unit Price    :", "Total values:",
                                    quantityText, priceText, totalText}));
        QCOMPARE(dlg.answer(), frmOverQty::Answer::Yes);
    }

    void everyWayOutGivesItsAnswer_data() {
        QTest::addColumn<QString>("way");
        // The numbers are the Answer values: 1 is Yes and 2 is No. Every way out except a click on
        // yes must count as No.
        QTest::addColumn<int>("choice");
        QTest::newRow("click yes") << "yes" << 1;
        QTest::newRow("click no") << "no" << 2;
        QTest::newRow("escape") << "escape" << 2;
        QTest::newRow("closed otherwise") << "close" << 2;
    }
    void everyWayOutGivesItsAnswer() {
        QFETCH(QString, way);
        QFETCH(int, choice);
        test::Fixture f;
        frmOverQty dlg;
        // None tells a dialog that was never answered from one answered with No.
        QCOMPARE(dlg.answer(), frmOverQty::Answer::None);
        bool closed = false;
        Prompt::queueDialog([&](QDialog* d) {
            auto* w = static_cast<frmOverQty*>(d);
            // Enter and other keys never answer: "YES" takes the mouse.
            QTest::keyClick(w, Qt::Key_Return);
            QTest::keyClick(w, Qt::Key_Y);
            // A stray Enter must not confirm a large quantity, so the window has to be still open
            // and unanswered here.
            QVERIFY(w->isVisible());
            QCOMPARE(w->answer(), frmOverQty::Answer::None);
            if (way == "yes") QTest::mouseClick(shownPicture(w->pictures[0]), Qt::LeftButton);
            if (way == "no") QTest::mouseClick(shownPicture(w->pictures[1]), Qt::LeftButton);
            if (way == "escape") QTest::keyClick(w, Qt::Key_Escape);
            if (way == "close") w->close();
            closed = !w->isVisible();
        });
        Prompt::exec(&dlg);
        QVERIFY(closed);
        QCOMPARE(int(dlg.answer()), choice);
    }

    void hoverLightsAnAnswerAndTheLastAnswerStays() {
        test::Fixture f;
        frmOverQty dlg;
        Prompt::queueDialog([](QDialog* d) {
            auto* w = static_cast<frmOverQty*>(d);
            QVERIFY(!w->pictures[0].isLit());
            // Sent straight to a widget, so the result does not depend on where the real pointer
            // is.
            QMouseEvent over(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(w->pictures[0].plain, &over);
            QVERIFY(w->pictures[0].isLit());
            QVERIFY(!w->pictures[1].isLit());
            // The same move over the dialog's own background puts the light out again.
            QApplication::sendEvent(w, &over);
            QVERIFY(!w->pictures[0].isLit());
            QTest::keyClick(w, Qt::Key_Escape);
        });
        Prompt::exec(&dlg);
        QCOMPARE(dlg.answer(), frmOverQty::Answer::No);
        // Opens the same object a second time. The old No stands until a new answer replaces it,
        // so answer() is meaningful only after exec() has returned.
        Prompt::queueDialog([](QDialog* d) {
            QCOMPARE(static_cast<frmOverQty*>(d)->answer(), frmOverQty::Answer::No);  // not cleared by opening
            QTest::mouseClick(static_cast<frmOverQty*>(d)->pictures[0].plain, Qt::LeftButton);
        });
        Prompt::exec(&dlg);
        QCOMPARE(dlg.answer(), frmOverQty::Answer::Yes);
    }
};

TABLORA_TEST(OverQtyDialog)
#include "tst_OverQtyDialog.moc"
