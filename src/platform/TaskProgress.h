#pragma once
#include "platform/Prompt.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <memory>
#include <optional>

class QProgressDialog;

namespace tablora {

// A progress window as a test scripts it: the step it shows at, and the handler it is handed to.
struct ScriptedProgress {
    Prompt::DialogHandler handler;
    int atStep = 0;
};

// The progress of a task the user waits for (a report read, laid out or
// printed): once the task has run a second, a window with its bar and a
// Cancel button, shown through the prompt seam; a quicker task shows none.
// The window is modal: while it shows, the task lets the user's clicks in.
class TaskProgress {
public:
    static constexpr int kShownAfterMs = 1000;
    // The steps of a part that cannot be counted (a statement the task waits for): the bar shows it busy.
    static constexpr int kUncounted = -1;

    TaskProgress(QString label, int steps);
    ~TaskProgress();
    TaskProgress(const TaskProgress&) = delete;
    TaskProgress& operator=(const TaskProgress&) = delete;

    // The task's next part, in the same window: what it does now and its steps.
    void nextPart(QString label, int steps);
    // Shows the window now, for a task that could not show it later (a unit of work begins after this, and no
    // window opens inside one). A test's script is handed it at its step all the same.
    void showNow();
    // The task has done `done` of its steps; false once the user cancelled.
    bool advance(int done);
    // The task waits on a step it cannot count (a statement running): the window's own events are served but
    // no timer's, so nothing a timer starts (a poll, the lock screen) runs meanwhile; false once the user
    // cancelled.
    bool waiting();

private:
    bool serve(int done, QEventLoop::ProcessEventsFlags events);
    void show(const Prompt::DialogHandler& scripted);
    QString m_label;
    int m_steps;
    std::optional<ScriptedProgress> m_script;
    QElapsedTimer m_running;
    QElapsedTimer m_drawn;
    std::unique_ptr<QProgressDialog> m_window;
};

// The prompt seam's part for progress windows (kept in Prompt.cpp, with what it shows and scripts).
// Shows a task's progress window, listed as shown with the kind "progress" and its label as text,
// and hands it to the handler a test scripted for it.
void showProgress(QProgressDialog* window, const Prompt::DialogHandler& scripted);
// The next task begun hands its progress window to the handler at its step `atStep` (its first by default),
// however quick it is, showing it then if it is not shown yet (the handler may press Cancel); a task begun
// inside it does not take it, and a task that ends before that step leaves it to the next task begun.
// `Prompt::reset` forgets the handlers queued.
void queueProgress(const Prompt::DialogHandler& handler, int atStep = 0);
// The script of a task that begins now; none outside a scripted run.
std::optional<ScriptedProgress> takeScriptedProgress();
// A script its task did not reach, first again for the next task begun.
void leaveScriptedProgress(ScriptedProgress script);

}  // namespace tablora
