#pragma once
#include "platform/Prompt.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;

namespace tablora {

// The progress of a task the user waits for (a report read, laid out or
// printed): once the task has run a second, a window with its bar and a
// Cancel button, shown through the prompt seam; a quicker task shows none.
// The window is modal: while it shows, the task lets the user's clicks in.
class TaskProgress {
public:
    static constexpr int kShownAfterMs = 1000;

    TaskProgress(QString label, int steps);
    ~TaskProgress();
    TaskProgress(const TaskProgress&) = delete;
    TaskProgress& operator=(const TaskProgress&) = delete;

    // The task has done `done` of its steps; false once the user cancelled.
    bool advance(int done);

private:
    void show();
    QString m_label;
    int m_steps;
    QElapsedTimer m_running;
    QElapsedTimer m_drawn;
    std::unique_ptr<QProgressDialog> m_window;
};

// The prompt seam's part for progress windows (kept in Prompt.cpp, with what it shows and scripts).
// Shows a task's progress window, listed as shown with the kind "progress" and its label as text.
void showProgress(QProgressDialog* window);
// The next task shows its progress window at its first step, however quick it is, and hands it to the
// handler (which may press Cancel); `Prompt::reset` forgets the handlers queued.
void queueProgress(const Prompt::DialogHandler& handler);
bool progressQueued();

}  // namespace tablora
