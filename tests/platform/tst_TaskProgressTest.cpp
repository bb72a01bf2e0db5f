#include "platform/Prompt.h"
#include "platform/TaskProgress.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace tablora;

// A task shows its progress window once it has run a second; a test makes a task long by queueing
// the window's handler, which the window is handed to as it shows.
class TaskProgressTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompt::reset(); }
    void cleanup() { Prompt::reset(); }

    void aQuickTaskShowsNothing() {
        TaskProgress progress("Printing the report...", 3);
        for (int i = 0; i < 3; ++i) QVERIFY(progress.advance(i));
        QVERIFY(Prompt::shown().isEmpty());
    }

    void aLongTaskShowsItsProgressAndHearsCancel_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("runs to its end") << false;
        QTest::newRow("cancelled") << true;
    }
    void aLongTaskShowsItsProgressAndHearsCancel() {
        QFETCH(bool, cancel);
        QProgressDialog* shown = nullptr;
        queueProgress([&](QDialog* window) {
            shown = qobject_cast<QProgressDialog*>(window);
            if (cancel) shown->cancel();
        });
        TaskProgress progress("Printing the report...", 3);
        QCOMPARE(progress.advance(0), !cancel);
        QVERIFY(shown);
        QCOMPARE(shown->maximum(), 3);
        QVERIFY(shown->isModal());
        QCOMPARE(Prompt::shown().size(), 1);
        QCOMPARE(Prompt::shown().first().kind, QString("progress"));
        QCOMPARE(Prompt::shown().first().text, QString("Printing the report..."));
        QCOMPARE(Prompt::shown().first().title, QString("Tablora"));
        QCOMPARE(progress.advance(2), !cancel);
        QCOMPARE(Prompt::shown().size(), 1);  // shown once
    }

    // A scripted progress shows at the step it names, on the task begun next: a task begun inside that one
    // (a label's page inside a run of labels) does not take it.
    void aScriptShowsAtItsStepOnTheNextTaskBegun() {
        QStringList handed;
        queueProgress([&](QDialog* window) { handed << qobject_cast<QProgressDialog*>(window)->labelText(); }, 2);
        TaskProgress outer("Printing the labels...", 4);
        for (int step = 0; step < 2; ++step) {
            QVERIFY(outer.advance(step));
            TaskProgress inner("Printing the report...", 1);
            QVERIFY(inner.advance(0));
            QVERIFY(inner.advance(1));
        }
        QCOMPARE(handed, QStringList());
        QVERIFY(outer.advance(2));
        QCOMPARE(handed, QStringList{"Printing the labels..."});
        QCOMPARE(Prompt::shownTexts(), QStringList{"Printing the labels..."});
    }

    // A task whose window shows at once (before a unit of work begins) still hands it to its script at the
    // step the script names; its next part says what it does then, in the same window.
    void aWindowShownAtOnceIsHandedAtItsStepAndTellsEachPart() {
        QStringList handed;
        queueProgress([&](QDialog* window) { handed << qobject_cast<QProgressDialog*>(window)->labelText(); }, 1);
        TaskProgress progress("Reading the report...", TaskProgress::kUncounted);
        progress.showNow();
        QCOMPARE(Prompt::shownTexts(), QStringList{"Reading the report..."});
        auto* window = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        QVERIFY(window);
        QCOMPARE(window->maximum(), 0);  // busy: nothing to count yet
        QVERIFY(progress.waiting());
        progress.nextPart("Preparing the report...", 3);
        QVERIFY(progress.advance(0));
        QCOMPARE(handed, QStringList());
        QVERIFY(progress.advance(1));
        QCOMPARE(handed, QStringList{"Preparing the report..."});
        QCOMPARE(window->maximum(), 3);
        QCOMPARE(Prompt::shown().size(), 1);
    }

    // While the task waits on a statement, the window's own events are served, but no timer fires: nothing a
    // timer starts (a poll, the lock screen) runs until the statement is done. The task's counted steps let
    // them in.
    void aWaitServesTheWindowButNoTimer() {
        queueProgress([](QDialog*) {});
        TaskProgress progress("Reading the report...", TaskProgress::kUncounted);
        QVERIFY(progress.waiting());
        bool fired = false;
        // A timer's event (a 0 ms single shot is a posted call instead).
        QTimer::singleShot(1, [&] { fired = true; });
        QThread::msleep(60);  // past a redraw's interval
        QVERIFY(progress.waiting());
        QVERIFY(!fired);
        progress.nextPart("Preparing the report...", 1);
        QThread::msleep(60);
        QVERIFY(progress.advance(0));
        QVERIFY(fired);
    }
};

TABLORA_TEST(TaskProgressTest)
#include "tst_TaskProgressTest.moc"
