/*
 * Plays key and mouse scripts on the over-stock question and checks the choice, the text to be
 * logged and which pictures are lit. The script runs in a lambda queued before Prompt::exec(),
 * which opens the dialog; choice() and LogChoice are read after it closes. Two things are kept
 * apart: the highlighted choice, which the arrow keys and Tab move and Enter takes, and the light
 * under the mouse, which changes pictures only. A last test stores a choice in the database
 * without the dialog.
 */
#include "database/Database.h"
#include "platform/Prompt.h"
#include "shared/frmOverStock.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

// Stands before the using directive, so the type needs its full name.
Q_DECLARE_METATYPE(tablora::OverStockChoice)

using namespace tablora;

namespace {

// The hidden label of the pair is not what a user could hit, so clicks and hovers go through this
// choice.
QLabel* shownPicture(const ChoicePicture& p) { return p.isLit() ? p.lit : p.plain; }

void hover(QLabel* label) {
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), label->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(label, &move);
}

// Plays a script of user actions: U(p), D(own), T(ab), E(nter), Q (Escape),
// 1/2/3 (click on that choice), M2 (mouse over choice 2), X (close the window).
void play(frmOverStock* w, const QString& script) {
    // Steps are separated by spaces: "D M3 E" presses Down, moves the mouse over the third picture
    // and presses Enter.
    for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) {
        // A step that matches no letter falls to the last branch and is read as a choice number.
        // It must be 1 to 3, which becomes index 0 to 2, as must the number after M.
        if (step == "U")
            QTest::keyClick(w, Qt::Key_Up);
        else if (step == "D")
            QTest::keyClick(w, Qt::Key_Down);
        else if (step == "T")
            QTest::keyClick(w, Qt::Key_Tab);
        else if (step == "E")
            QTest::keyClick(w, Qt::Key_Return);
        else if (step == "Q")
            QTest::keyClick(w, Qt::Key_Escape);
        else if (step == "X")
            w->close();
        else if (step.startsWith(u'M'))
            hover(shownPicture(w->pictures[step.mid(1).toInt() - 1]));
        else
            QTest::mouseClick(shownPicture(w->pictures[step.toInt() - 1]), Qt::LeftButton);
    }
}

}  // namespace

class OverStockDialog : public QObject {
    Q_OBJECT
private slots:
    void everyWayOutGivesItsAnswer_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<OverStockChoice>("choice");
        QTest::addColumn<QString>("logChoice");
        // Enter logs "with" and a click logs "With" for the same choice. The comparison is exact,
        // so both spellings are fixed here.
        QTest::newRow("enter at once") << "E" << OverStockChoice::Proceed << "Proceed with Transaction";
        QTest::newRow("click proceed") << "1" << OverStockChoice::Proceed << "Proceed With Transaction";
        QTest::newRow("down enter") << "D E" << OverStockChoice::Substitute << "Find Substitute Drug";
        QTest::newRow("tab moves like down") << "T E" << OverStockChoice::Substitute << "Find Substitute Drug";
        QTest::newRow("click substitute") << "2" << OverStockChoice::Substitute << "Find Substitute Drug";
        // The three choices form a ring starting at the first: one step up lands on 3, two steps
        // up on 2, and three steps down return to 1.
        QTest::newRow("up wraps to cancel") << "U E" << OverStockChoice::Cancel << "Cancel";
        QTest::newRow("down three times wraps") << "D D D E" << OverStockChoice::Proceed << "Proceed with Transaction";
        QTest::newRow("up up enter") << "U U E" << OverStockChoice::Substitute << "Find Substitute Drug";
        QTest::newRow("click cancel") << "3" << OverStockChoice::Cancel << "Cancel";
        // Escape cancels even though the substitute is highlighted at that moment.
        QTest::newRow("escape whatever is lit") << "D Q" << OverStockChoice::Cancel << "Cancel";
        QTest::newRow("hover does not move the keys")
            << "M2 E" << OverStockChoice::Proceed << "Proceed with Transaction";
        // Down highlights 2 and the mouse lights 3; Enter follows the keys and takes 2.
        QTest::newRow("hover cancel then enter") << "D M3 E" << OverStockChoice::Substitute << "Find Substitute Drug";
        QTest::newRow("closed otherwise") << "X" << OverStockChoice::Cancel << "Cancel";
    }
    void everyWayOutGivesItsAnswer() {
        QFETCH(QString, script);
        QFETCH(OverStockChoice, choice);
        QFETCH(QString, logChoice);
        test::Fixture f;
        frmOverStock dlg;
        bool closed = false;
        Prompt::queueDialog([&](QDialog* d) {
            auto* w = static_cast<frmOverStock*>(d);
            // Before every script, two keys without a meaning are pressed to show that they
            // neither answer nor close the question.
            QTest::keyClick(w, Qt::Key_A);
            QTest::keyClick(w, Qt::Key_Space);
            QVERIFY(w->isVisible());
            play(w, script);
            // Taken inside the lambda, so it shows that the script itself closed the window.
            closed = !w->isVisible();
        });
        Prompt::exec(&dlg);
        QVERIFY(closed);
        QCOMPARE(dlg.choice(), choice);
        QCOMPARE(dlg.LogChoice, logChoice);
    }

    void onlyTheHighlightedChoiceShowsItsLitPicture() {
        test::Fixture f;
        frmOverStock dlg;
        Prompt::queueDialog([](QDialog* d) {
            auto* w = static_cast<frmOverStock*>(d);
            // One digit per choice in order, 1 for lit: "100" means only the first picture is lit.
            auto lit = [w] {
                QString s;
                for (const ChoicePicture& p : w->pictures) s += p.isLit() ? u'1' : u'0';
                return s;
            };
            QCOMPARE(w->windowTitle(), QString());
            QCOMPARE(lit(), QString("100"));
            QTest::keyClick(w, Qt::Key_Up);
            QCOMPARE(lit(), QString("001"));
            // Index 1 names the lit label and index 0 the plain one; only one of the two may be in
            // view.
            QVERIFY(w->findChild<QLabel*>("imgCancel(1)")->isVisible());
            QVERIFY(!w->findChild<QLabel*>("imgCancel(0)")->isVisible());
            hover(w->pictures[1].plain);
            // The mouse adds its light to choice 2 while the highlighted choice 3 stays lit.
            QCOMPARE(lit(), QString("011"));
            QMouseEvent background(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                                   Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &background);
            // Moving over the background puts out every light, even that of the highlighted
            // choice. The highlight itself stays on 3, so the next Down wraps to 1 and lights it.
            QCOMPARE(lit(), QString("000"));
            QCOMPARE(w->highlighted(), 3);
            QTest::keyClick(w, Qt::Key_Down);
            QCOMPARE(lit(), QString("100"));
            QTest::keyClick(w, Qt::Key_Return);
        });
        Prompt::exec(&dlg);
        QCOMPARE(dlg.choice(), OverStockChoice::Proceed);
    }

    void answersOutliveTheWindowAndEachShowingStartsOnProceed() {
        test::Fixture f;
        frmOverStock dlg;
        // Never answered, the question cancels.
        QCOMPARE(dlg.choice(), OverStockChoice::Cancel);
        // The choice reads as Cancel before any showing, but the log text is still empty; an
        // actual cancel would have set it to "Cancel".
        QCOMPARE(dlg.LogChoice, QString());
        Prompt::queueDialog([](QDialog* d) {
            QTest::keyClick(d, Qt::Key_Up);
            QTest::keyClick(d, Qt::Key_Return);
        });
        Prompt::exec(&dlg);
        QCOMPARE(dlg.choice(), OverStockChoice::Cancel);
        Prompt::queueDialog([](QDialog* d) {
            auto* w = static_cast<frmOverStock*>(d);
            QCOMPARE(w->choice(), OverStockChoice::Cancel);  // opening does not clear the last answer
            // The first showing ended on choice 3, yet the highlight is back on 1. Only the
            // highlight starts afresh.
            QCOMPARE(w->highlighted(), 1);
            QTest::keyClick(w, Qt::Key_Return);
        });
        Prompt::exec(&dlg);
        QCOMPARE(dlg.choice(), OverStockChoice::Proceed);
        QCOMPARE(dlg.LogChoice, QString("Proceed with Transaction"));
    }

    void theChoiceIsLoggedWithItsLine_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("stock");
        // An invalid QVariant stands for a NULL in the table.
        QTest::addColumn<QVariant>("loggedStock");
        QTest::newRow("numbers") << "10"
                                 << "4" << QVariant(4.0);
        // The quantity keeps its thousands comma, as typed in a cell, and must be stored as
        // 1250.5. A blank stock must become NULL rather than 0.
        QTest::newRow("blank stock cell") << "1,250.5"
                                          << "" << QVariant();
    }
    void theChoiceIsLoggedWithItsLine() {
        QFETCH(QString, quantity);
        QFETCH(QString, stock);
        QFETCH(QVariant, loggedStock);
        test::Fixture f;
        {
            // The inner block ends the unit of work, after its commit, before the table is read.
            UnitOfWork save(f.db());
            // The apostrophe and the trailing space in the item code must both arrive in the table
            // unchanged.
            f.db().call("sp_Pharma_LogChoice", {"Proceed With Transaction", "O'NEIL-01 ", quantity, stock, "1001"});
            save.commit();
        }
        QCOMPARE(f.count("tbPharmaChoiceLog"), 1);
        QCOMPARE(f.scalar("SELECT Choice FROM tbPharmaChoiceLog").toString(), QString("Proceed With Transaction"));
        QCOMPARE(f.scalar("SELECT ItemID FROM tbPharmaChoiceLog").toString(), QString("O'NEIL-01 "));
        QCOMPARE(f.scalar("SELECT Quantity FROM tbPharmaChoiceLog").toDouble(), quantity == "10" ? 10.0 : 1250.5);
        const QVariant logged = f.scalar("SELECT Stock FROM tbPharmaChoiceLog");
        QCOMPARE(logged.isNull(), loggedStock.isNull());
        if (!loggedStock.isNull()) QCOMPARE(logged.toDouble(), loggedStock.toDouble());
        QCOMPARE(f.scalar("SELECT UserID FROM tbPharmaChoiceLog").toString(), QString("1001"));
        // No date is among the arguments, so the call has to fill it in itself.
        QVERIFY(!f.scalar("SELECT LogDate FROM tbPharmaChoiceLog").toString().isEmpty());
    }
};

TABLORA_TEST(OverStockDialog)
#include "tst_OverStockDialog.moc"
