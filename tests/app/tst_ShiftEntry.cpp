/*
 * Drives the shift window frmShift against a fixture database and checks the shift, checker and
 * location it answers with. The tests seed the shift hours and the server's clock first, mostly
 * through site(), because the window picks its shift while it is being constructed. They then
 * either read the window and its answer() directly or go through showAndSelect(), which also
 * copies the answer into globals such as gShift, gCheckerID and gLocationID. What happens inside a
 * modal window is queued with Prompt beforehand and runs once the window is open.
 */
#include "app/clsShift.h"
#include "app/frmShift.h"
#include "app/mdlMain.h"
#include "platform/Prompt.h"
#include "suite/DispenserPicker.h"
#include "suite/DispenserService.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tablora;

namespace {

// A site with shifts starting at the given hours, the server's clock at hh:mm.
void site(test::Fixture& f, int first, int second, int third, const QTime& now) {
    f.exec(
        "INSERT INTO tbShiftDesc (FirstShift, SecondShift, ThirdShift, FirstHr, FirstMin, SecondHr, SecondMin, "
        "ThirdHr, "
        "ThirdMin) VALUES ('MORNING', 'AFTERNOON', 'NIGHT', ?, 0, ?, 0, ?, 0)",
        {first, second, third});
    // The clock function outlives this call, so it holds its own copy of the time.
    f.db().setClock([now] { return QDateTime(QDate(2026, 12, 12), now); });
    gDispenser = new DispenserService;
    gDispenserList = new DispenserPicker;
    // Both components use the fixture's own database, so the checker tests find the dispenser 1002
    // inserted below. A failing QVERIFY leaves site() only; the calling test carries on.
    QVERIFY(gDispenser->InitConnection(f.db().connectionString()));
    QVERIFY(gDispenserList->InitConnection(f.db().connectionString()));
    f.exec("INSERT INTO tbPharmaDispenser (Code, DispenserName, Status) VALUES ('1002', 'PASCUAL, ANGELICA', 'A')");
}

// Shows the window as the main window does, presses "Select" without changing anything
// and keeps its answer as the main window does.
void showAndSelect(const std::function<void(frmShift&)>& before = {}, bool firstChoice = true) {
    frmShift window(nullptr, firstChoice);
    // Queued before exec(), which blocks until the window closes. The before step therefore acts
    // on a visible window, ahead of the final press of Select.
    Prompt::queueDialog([&](QDialog*) {
        if (before) before(window);
        QTest::mouseClick(window.cmdOk, Qt::LeftButton);
    });
    Prompt::exec(&window);
    keepShiftAnswer(window.answer());
}

// Read as text so that a null flag gives an empty string and cannot pass for "0".
QString savedLocationFlag(test::Fixture& f) {
    return f.scalar("SELECT isSatelite FROM tbPharmaComputerLocation WHERE HostID = 'WS-TEST'").toString();
}

}  // namespace

class ShiftEntry : public QObject {
    Q_OBJECT
private slots:
    void detection_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("autoDetect");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("enabled");  // bits 1, 2, 4 for the three options
        // With shifts at 7, 15 and 23, 16:40 lies between 15:00 and 23:00, which gives shift 2.
        // Without auto-detection all three options stay enabled: 1 + 2 + 4 = 7.
        QTest::newRow("16:40") << QTime(16, 40) << false << 2 << 7;
        // Auto-detection leaves only the detected option enabled, here the second, so the mask is
        // 2.
        QTest::newRow("16:40 auto") << QTime(16, 40) << true << 2 << 2;
        QTest::newRow("23:05") << QTime(23, 5) << false << 3 << 7;
        // 02:30 comes before the first start at 07:00, so it still belongs to the night shift that
        // began at 23:00 the day before.
        QTest::newRow("02:30 wraps") << QTime(2, 30) << false << 3 << 7;
        QTest::newRow("02:30 auto") << QTime(2, 30) << true << 3 << 4;
        QTest::newRow("15:59") << QTime(15, 59) << false << 2 << 7;
        QTest::newRow("14:59") << QTime(14, 59) << false << 1 << 7;
        // A shift's starting minute already belongs to it: 07:00 gives the first shift, not the
        // night shift.
        QTest::newRow("07:00") << QTime(7, 0) << true << 1 << 1;
    }
    void detection() {
        QFETCH(QTime, now);
        QFETCH(bool, autoDetect);
        QFETCH(int, chosen);
        QFETCH(int, enabled);
        test::Fixture f;
        site(f, 7, 15, 23, now);
        gAutoDetectShift = autoDetect;
        gShift = 0;
        // No row expects 0, so the test also fails if the queued step never runs.
        int seenEnabled = 0;
        showAndSelect([&](frmShift& w) {
            QCOMPARE(w.windowTitle(), QString("Shift Entry"));
            QCOMPARE(w.lblSecond->text(), QString("( AFTERNOON )"));
            seenEnabled = (w.optFirst->isEnabled() ? 1 : 0) | (w.optSecond->isEnabled() ? 2 : 0) |
                          (w.optThird->isEnabled() ? 4 : 0);
        });
        QCOMPARE(seenEnabled, enabled);
        QCOMPARE(int(gShift), chosen);
        // The window itself is the first entry shown, so a size of 1 means that no question or
        // message followed.
        QVERIFY(Prompt::shownTexts().size() == 1);
    }

    void aShiftStartingAtHourZeroIsHiddenAndNeverDetected() {
        test::Fixture f;
        site(f, 7, 15, 0, QTime(2, 30));
        frmShift window(nullptr, true);
        QVERIFY(window.optThird->isHidden());
        QVERIFY(window.lblThird->isHidden());
        QVERIFY(!window.optFirst->isHidden());
        // 02:30 is before 07:00 and wraps to the last shift of the day. With the third left out
        // that is the second, begun at 15:00.
        QVERIFY(window.optSecond->isChecked());
    }

    void withoutShiftTimesTheFirstShiftIsChosen() {
        test::Fixture f;
        // Only the clock is set and no shift row is inserted. 16:40 would be the second shift by
        // the default hours checked below, yet the first is chosen.
        f.db().setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(16, 40)); });
        frmShift window(nullptr, true);
        QVERIFY(window.optFirst->isChecked());
        QVERIFY(!window.optSecond->isHidden() && !window.optThird->isHidden());
        QVERIFY(window.optSecond->isEnabled() && window.optThird->isEnabled());
        QCOMPARE(window.lblFirst->text(), QString());
        QCOMPARE(ShiftTimes().FirstHour, qint16(7));
        QCOMPARE(ShiftTimes().SecondHour, qint16(15));
        QCOMPARE(ShiftTimes().ThirdHour, qint16(23));
    }

    void changingTheShiftAsks_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void changingTheShiftAsks() {
        QFETCH(bool, yes);
        test::Fixture f;
        site(f, 7, 15, 23, QTime(16, 40));
        gShift = 2;
        // Queued ahead because the question comes up while the window is open.
        Prompt::queueAnswer(yes ? Prompt::Answer::Yes : Prompt::Answer::No);
        showAndSelect([](frmShift& w) { QTest::mouseClick(w.optThird, Qt::LeftButton); }, false);
        // Index 0 is the shift window itself, so the question is at index 1.
        QCOMPARE(Prompt::shown().at(1).text, QString("Are you sure to change the shift?"));
        QCOMPARE(Prompt::shown().at(1).icon, Prompt::Icon::Question);
        // Answering No still lets the window close, but the kept shift stays 2 although the third
        // option was clicked.
        QCOMPARE(int(gShift), yes ? 3 : 2);
        QCOMPARE(gShiftChanged, yes);
        // The location is kept and saved whichever way the question is answered.
        QCOMPARE(gLocationID, QString("20"));
        QCOMPARE(savedLocationFlag(f), QString("0"));

        // A confirmed change: the next showing preselects the current shift, no detection.
        if (!yes) return;
        // The clock still says 16:40, which would detect the second shift, so a checked third
        // option can only come from gShift.
        frmShift again;
        QVERIFY(again.optThird->isChecked());
        QVERIFY(again.optFirst->isEnabled() && again.optSecond->isEnabled());
    }

    void qvxRequiresAChecker() {
        test::Fixture f;
        site(f, 7, 15, 23, QTime(9, 0));
        gClientCode = "QVX";
        f.exec("INSERT INTO tbChargeSlipTerminal (UserID, ChargeSlip) VALUES ('1001', 42)");
        frmShift window(nullptr, true);
        bool stayedOpen = false;
        Prompt::queueDialog([&](QDialog*) {
            // The charge slip number 42 is shown padded to six digits.
            QCOMPARE(window.txtChargeslip->text(), QString("000042"));
            QVERIFY(!window.fraChecker->isHidden());
            QTest::mouseClick(window.cmdOk, Qt::LeftButton);
            // Noted here because the window has closed by the time exec() returns. The first
            // press, with no checker entered, must only bring up the message.
            stayedOpen = window.isVisible();
            QTest::keyClicks(window.txtCheckerID, "1002");
            // Return looks up the typed code and fills in the dispenser's name.
            QTest::keyClick(window.txtCheckerID, Qt::Key_Return);
            QCOMPARE(window.txtCheckerName->text(), QString("PASCUAL, ANGELICA"));
            QTest::mouseClick(window.cmdOk, Qt::LeftButton);
        });
        Prompt::exec(&window);
        QVERIFY(stayedOpen);
        QCOMPARE(Prompt::shown().at(1).text, QString("Please enter the Checker's UserID."));
        QCOMPARE(Prompt::shown().at(1).title, QString("MESSAGE"));
        QCOMPARE(window.answer().checkerId, QString("1002"));
        QCOMPARE(window.answer().checkerName, QString("PASCUAL, ANGELICA"));
    }

    // A change confirmed on a try the window stayed open after is not kept when the
    // shift is set back before the window closes: the shift kept is the one on screen.
    void theShiftKeptIsTheOneShownAsTheWindowCloses() {
        test::Fixture f;
        site(f, 7, 15, 23, QTime(9, 0));
        gClientCode = "QVX";
        gShift = 1;
        gShiftChanged = true;
        // A single Yes is queued: the second press, with the first shift set back, must ask
        // nothing more.
        Prompt::queueAnswer(Prompt::Answer::Yes);
        bool closedOnFirstShift = false;
        showAndSelect(
            [&](frmShift& w) {
                QTest::mouseClick(w.optSecond, Qt::LeftButton);
                // This press confirms the change to the second shift, but the empty checker keeps
                // the window open.
                QTest::mouseClick(w.cmdOk, Qt::LeftButton);
                QVERIFY(w.isVisible());
                QTest::mouseClick(w.optFirst, Qt::LeftButton);
                QTest::keyClicks(w.txtCheckerID, "C01");
                closedOnFirstShift = w.optFirst->isChecked();
            },
            false);
        QVERIFY(closedOnFirstShift);
        // Skips the window's own entry, leaving the question and the message in the order they
        // appeared.
        QCOMPARE(Prompt::shownTexts().mid(1),
                 QStringList({"Are you sure to change the shift?", "Please enter the Checker's UserID."}));
        QCOMPARE(int(gShift), 1);
        // It was true before the window opened, and closing on an unchanged shift does not clear
        // it.
        QVERIFY(gShiftChanged);
        QCOMPARE(gCheckerID, QString("C01"));
    }

    void otherSitesAcceptAnEmptyChecker() {
        test::Fixture f;
        site(f, 7, 15, 23, QTime(9, 0));
        // Old values show that an empty checker overwrites the kept one instead of being skipped.
        gCheckerID = "old";
        gCheckerName = "old";
        showAndSelect([](frmShift& w) { QVERIFY(w.fraChargeslip->isHidden()); });
        QCOMPARE(gCheckerID, QString());
        QCOMPARE(gCheckerName, QString());
    }

    void aCheckerPickedFromTheListKeepsItsLeadingBlank() {
        test::Fixture f;
        site(f, 7, 15, 23, QTime(9, 0));
        gClientCode = "QVX";
        frmShift window(nullptr, true);
        // Dialogs are served in the order they open: first the shift window, then the pick list
        // that its search button opens from inside this step.
        Prompt::queueDialog([&](QDialog*) {
            QTest::keyClicks(window.txtCheckerID, "PAS");
            QTest::mouseClick(window.cmdSearch, Qt::LeftButton);
            QCOMPARE(window.txtCheckerID->text(), QString(" 1002"));
            QTest::mouseClick(window.cmdOk, Qt::LeftButton);
        });
        Prompt::queueDialog([](QDialog* list) {
            auto* rows = list->findChild<QListWidget*>("lstItems");
            QCOMPARE(rows->count(), 1);
            list->accept();
        });
        Prompt::exec(&window);
        // The blank in front of the picked code is dropped from the answer's ID, while the name
        // below keeps its own.
        QCOMPARE(window.answer().checkerId, QString("1002"));
        QCOMPARE(window.answer().checkerName, QString(" PASCUAL, ANGELICA"));
    }

    void satelliteWorkstationsSetTheirLocation_data() {
        // A satellite's location depends on the client code: 256 for KOVIRA, 186 otherwise. A main
        // workstation gets 20, as other tests here check.
        QTest::addColumn<QString>("siteCode");
        QTest::addColumn<QString>("location");
        QTest::newRow("KOVIRA") << "KOVIRA"
                                << "256";
        QTest::newRow("other") << ""
                               << "186";
    }
    void satelliteWorkstationsSetTheirLocation() {
        QFETCH(QString, siteCode);
        QFETCH(QString, location);
        test::Fixture f;
        site(f, 7, 15, 23, QTime(9, 0));
        gClientCode = siteCode;
        // This row marks the workstation as a satellite before the window is built, so the second
        // location option comes up preselected.
        f.exec("INSERT INTO tbPharmaComputerLocation (HostID, isSatelite) VALUES ('WS-TEST', 1)");
        showAndSelect([](frmShift& w) { QVERIFY(w.optMain[1]->isChecked()); });
        QCOMPARE(gLocationID, location);
        QCOMPARE(savedLocationFlag(f), QString("1"));
    }

    void spaceKeepsTheShiftAndEnterSelects() {
        test::Fixture f;
        site(f, 7, 15, 23, QTime(16, 40));
        gShift = 0;
        frmShift window(nullptr, true);
        Prompt::queueDialog([&](QDialog*) {
            window.optSecond->setFocus();
            // Space on the option already chosen leaves it checked and the window open; Return on
            // the same option then accepts, with no press of the button.
            QTest::keyClick(window.optSecond, Qt::Key_Space);
            QVERIFY(window.optSecond->isChecked());
            QTest::keyClick(window.optSecond, Qt::Key_Return);
        });
        QCOMPARE(Prompt::exec(&window), int(QDialog::Accepted));
        QCOMPARE(int(window.answer().shift), 2);
        QVERIFY(window.optMain[0]->isChecked());
        QCOMPARE(window.answer().locationId, QString("20"));
    }

    void escapeDoesNotCloseTheWindow() {
        test::Fixture f;
        site(f, 7, 15, 23, QTime(9, 0));
        frmShift window(nullptr, true);
        bool open = false;
        Prompt::queueDialog([&](QDialog*) {
            // A plain QDialog is rejected by Escape, so this checks that the window handles the
            // key differently.
            QTest::keyClick(&window, Qt::Key_Escape);
            open = window.isVisible();
            // Without this press exec() would not return, as Escape leaves the window open.
            QTest::mouseClick(window.cmdOk, Qt::LeftButton);
        });
        QCOMPARE(Prompt::exec(&window), int(QDialog::Accepted));
        QVERIFY(open);
    }
};

TABLORA_TEST(ShiftEntry)
#include "tst_ShiftEntry.moc"
