/*
 * Drives three small dialogs as a user would: the barcode rejection window, the charge slip number
 * and the copies dialog. A handler is queued with Prompt::queueDialog before the dialog is run,
 * and it then reads the widgets and clicks or closes while the window is up. Results are compared
 * after the dialog has returned. The copies tests also share one stored setting, ChargeSlipCopies,
 * so they create a ScopedSettings before touching it.
 */
#include "app/mdlMain.h"
#include "platform/Geometry.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "shared/ScopedSettings.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/frmChargeSlipCopies.h"
#include "shared/frmChargeslip.h"
#include "shared/frmMessageBoxBarCode.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tablora;

namespace {

// The default text tells a setting that was never saved from one saved as blank or 0.
QString storedCopies() { return GetSetting("Rizira Vovude", "Settings", "ChargeSlipCopies", "<absent>"); }

}  // namespace

// The barcode rejection window, the charge slip number and the copies dialog.
class SlipDialogs : public QObject {
    Q_OBJECT
private slots:
    // Pairs each way of leaving the window with its answer. Closing without choosing, by the close
    // box or Escape, counts as a retry, so a request is cancelled or changed only by an explicit
    // choice.
    void barcodeRejectionAnswers_data() {
        using Answer = frmMessageBoxBarCode::Answer;
        QTest::addColumn<QString>("way");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("retry button") << "retry" << Answer::RetryScan;
        QTest::newRow("retry access key") << "alt+r" << Answer::RetryScan;
        QTest::newRow("cancel button") << "cancel" << Answer::CancelRequest;
        QTest::newRow("cancel access key") << "alt+c" << Answer::CancelRequest;
        QTest::newRow("change button") << "change" << Answer::ChangeRequest;
        QTest::newRow("change access key") << "alt+a" << Answer::ChangeRequest;
        QTest::newRow("close box scans again") << "close" << Answer::RetryScan;
        QTest::newRow("escape scans again") << "escape" << Answer::RetryScan;
    }
    void barcodeRejectionAnswers() {
        using Answer = frmMessageBoxBarCode::Answer;
        QFETCH(QString, way);
        QFETCH(Answer, answer);
        test::Fixture f;
        frmMessageBoxBarCode dlg;
        // A previous showing's answer never leaks into this one.
        Prompt::queueDialog([answer](QDialog* d) {
            auto* w = static_cast<frmMessageBoxBarCode*>(d);
            // Picks a button whose answer differs from the expected one: Retry when Cancel is
            // expected, otherwise Cancel. The second showing can then not pass on a leftover
            // answer.
            QTest::mouseClick(answer == Answer::CancelRequest ? w->cmdRetry : w->cmdCancel, Qt::LeftButton);
        });
        Prompt::exec(&dlg);
        QVERIFY(dlg.answer() != answer);
        bool closed = false;
        Prompt::queueDialog([&](QDialog* d) {
            auto* w = static_cast<frmMessageBoxBarCode*>(d);
            // A failed check in here leaves only the lambda, not the test; closed then stays false
            // and the check after ask() fails as well.
            QCOMPARE(w->Label1->text(), QString("CODE NOT ACCEPTED"));
            if (way == "retry") QTest::mouseClick(w->cmdRetry, Qt::LeftButton);
            if (way == "cancel") QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
            if (way == "change") QTest::mouseClick(w->cmdChange, Qt::LeftButton);
            if (way.startsWith("alt+")) {
                // Key events for an access key need the active window, so the test waits for
                // activation before sending Alt with the last character of the row, such as r from
                // "alt+r".
                w->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(w));
                QTest::keyClick(w, way.back().toLatin1(), Qt::AltModifier);
                // An access key presses its button as a click would, a moment later.
                QTRY_VERIFY(!w->isVisible());
            }
            if (way == "close") w->close();
            if (way == "escape") QTest::keyClick(w, Qt::Key_Escape);
            // Recorded inside the handler, because after ask() returns its dialog can no longer be
            // examined.
            closed = !w->isVisible();
        });
        QCOMPARE(frmMessageBoxBarCode::ask(nullptr), answer);
        QVERIFY(closed);
    }

    void chargeslipNumberFollowsSwitch22_data() {
        QTest::addColumn<bool>("switch22");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("points");
        QTest::newRow("off") << false << 7050 << 36;
        QTest::newRow("on") << true << 8430 << 48;
    }
    void chargeslipNumberFollowsSwitch22() {
        QFETCH(bool, switch22);
        QFETCH(int, width);
        QFETCH(int, points);
        test::Fixture f;
        // Switch 22 is stored before the dialog is created and run, so the dialog finds it
        // whichever of the two moments it reads it.
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('22', ?)", {switch22 ? 1 : 0});
        frmChargeslip dlg;
        dlg.Chargeslip = "0001234";
        // Text, width and font size are copied out while the window is up and compared once it has
        // closed.
        QString shown;
        int shownWidth = 0, shownPoints = 0;
        Prompt::queueDialog([&](QDialog* d) {
            auto* w = static_cast<frmChargeslip*>(d);
            shown = w->lblChargeSlip->text();
            shownWidth = w->width();
            shownPoints = w->lblChargeSlip->font().pointSize();
            QTest::mouseClick(w->cmdOK, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        Prompt::exec(&dlg);
        QCOMPARE(Prompt::shown().first().title, QString("Chargeslip Number"));
        QCOMPARE(shown, QString("0001234"));
        // The expected widths are in twips, so they go through twips() before being compared with
        // the widget's width.
        QCOMPARE(shownWidth, twips(width));
        QCOMPARE(shownPoints, points);
        QCOMPARE(dlg.Chargeslip, QString("0001234"));
    }

    void copiesForOnePrint_data() {
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("copies");
        QTest::newRow("ok at once") << 0 << true << 1;
        QTest::newRow("two up") << 2 << true << 3;
        // Closing discards the two steps: the box showed 3, yet copies() is 0, which tells the
        // caller that nothing was confirmed.
        QTest::newRow("close box") << 2 << false << 0;
    }
    void copiesForOnePrint() {
        QFETCH(int, steps);
        QFETCH(bool, ok);
        QFETCH(int, copies);
        test::Fixture f;
        test::ScopedSettings settings;
        // A stored 5 differs from all numbers this test expects in the box, so reading it by
        // mistake, or overwriting it, would be noticed.
        SaveSetting("Rizira Vovude", "Settings", "ChargeSlipCopies", "5");
        frmChargeSlipCopies dlg;
        QString box;
        Prompt::queueDialog([&](QDialog* d) {
            auto* w = static_cast<frmChargeSlipCopies*>(d);
            QCOMPARE(w->txtCopies->text(), QString("1"));  // per print, the stored number plays no part
            QVERIFY(w->txtCopies->isReadOnly());
            for (int i = 0; i < steps; ++i) QTest::mouseClick(w->UpDown->upButton, Qt::LeftButton);
            box = w->txtCopies->text();
            if (ok)
                QTest::mouseClick(w->cmdOK, Qt::LeftButton);
            else
                w->close();
        });
        Prompt::exec(&dlg);
        QCOMPARE(box, QString::number(1 + steps));
        QCOMPARE(dlg.copies(), copies);
        // Confirming a count for one print must not change the stored number.
        QCOMPARE(storedCopies(), QString("5"));
        QCOMPARE(Prompt::shown().first().title, QString("ChargeslipCopies"));
    }

    // The upper arrow raises the count, the lower one lowers it, within 1 to 99.
    void theArrowsStepTheCountTheirWay_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<QString>("shown");
        QTest::newRow("up") << "3"
                            << "^"
                            << "4";
        QTest::newRow("down") << "3"
                              << "v"
                              << "2";
        // From 3 the clicks go to 4, 5 and back to 4, so both arrows act on the current count and
        // not on the stored one.
        QTest::newRow("up, up, down") << "3"
                                      << "^^v"
                                      << "4";
        QTest::newRow("not below one") << "1"
                                       << "vv"
                                       << "1";
        QTest::newRow("not above 99") << "99"
                                      << "^"
                                      << "99";
    }
    void theArrowsStepTheCountTheirWay() {
        QFETCH(QString, stored);
        QFETCH(QString, clicks);
        QFETCH(QString, shown);
        test::Fixture f;
        test::ScopedSettings settings;
        SaveSetting("Rizira Vovude", "Settings", "ChargeSlipCopies", stored);
        frmChargeSlipCopies dlg;
        // In this mode the box starts from the stored number and OK writes it back, which lets the
        // rows begin at 1 or 99 and test the limits.
        dlg.fromMain = true;
        QString box;
        Prompt::queueDialog([&](QDialog* d) {
            auto* w = static_cast<frmChargeSlipCopies*>(d);
            // Guards the layout too: arrows with the right effect but swapped places would mislead
            // the user.
            QVERIFY(w->UpDown->upButton->geometry().top() < w->UpDown->downButton->geometry().top());
            for (const QChar c : clicks)
                QTest::mouseClick(c == '^' ? w->UpDown->upButton : w->UpDown->downButton, Qt::LeftButton);
            box = w->txtCopies->text();
            QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        });
        Prompt::exec(&dlg);
        QCOMPARE(box, shown);
        QCOMPARE(storedCopies(), shown);
    }

    void copiesFromTheMainMenuEditTheStoredNumber_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // The blank text means that nothing is saved at all, so this row covers a missing setting,
        // not an empty one.
        QTest::newRow("absent") << ""
                                << "1";
        QTest::newRow("zero") << "0"
                              << "1";
        QTest::newRow("no number") << "two"
                                   << "1";
        QTest::newRow("three") << "3"
                               << "3";
        // A stored number above the limit is cut to 99, not reset to 1 as zero and unreadable text
        // are.
        QTest::newRow("too many for the box") << "250"
                                              << "99";
    }
    void copiesFromTheMainMenuEditTheStoredNumber() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        test::Fixture f;
        test::ScopedSettings settings;
        if (!stored.isEmpty()) SaveSetting("Rizira Vovude", "Settings", "ChargeSlipCopies", stored);
        frmChargeSlipCopies dlg;
        dlg.fromMain = true;
        QString box;
        Prompt::queueDialog([&](QDialog* d) {
            auto* w = static_cast<frmChargeSlipCopies*>(d);
            box = w->txtCopies->text();
            QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        });
        Prompt::exec(&dlg);
        QCOMPARE(box, shown);
        // OK stores what the box shows, so an unusable value is repaired on the way: "two" becomes
        // 1 and 250 becomes 99.
        QCOMPARE(storedCopies(), shown);
        // Editing the stored number asks for no print, so copies() stays 0 even after OK. The mode
        // flag is cleared as well and has to be set again before each showing from the menu.
        QCOMPARE(dlg.copies(), 0);
        QVERIFY(!dlg.fromMain);
    }

    // Runs the same dialog object twice, because a mode left over from the first showing would
    // make the next print edit the stored number.
    void theNextPrintStartsInPerPrintMode() {
        test::Fixture f;
        test::ScopedSettings settings;
        frmChargeSlipCopies dlg;
        dlg.fromMain = true;
        Prompt::queueDialog([](QDialog* d) {
            auto* w = static_cast<frmChargeSlipCopies*>(d);
            // With nothing stored the box starts at 1, so one step up saves 2, a number that
            // differs from the per-print start.
            QTest::mouseClick(w->UpDown->upButton, Qt::LeftButton);
            QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        });
        Prompt::exec(&dlg);
        QCOMPARE(storedCopies(), QString("2"));
        QVERIFY(!dlg.fromMain);
        QString box;
        Prompt::queueDialog([&](QDialog* d) {
            box = static_cast<frmChargeSlipCopies*>(d)->txtCopies->text();
            d->close();
        });
        Prompt::exec(&dlg);
        // The second showing starts at 1 although 2 is stored, and closing it yields 0 copies and
        // leaves the 2 alone.
        QCOMPARE(box, QString("1"));
        QCOMPARE(dlg.copies(), 0);
        QCOMPARE(storedCopies(), QString("2"));
    }
};

TABLORA_TEST(SlipDialogs)
#include "tst_SlipDialogs.moc"
