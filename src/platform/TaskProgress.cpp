#include "platform/TaskProgress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProgressDialog>
#include <utility>

namespace tablora {

namespace {

// A bar redrawn more often than this shows no change a person sees, and each redraw lets the events in.
constexpr int kRedrawMs = 50;

}  // namespace

TaskProgress::TaskProgress(QString label, int steps) : m_label(std::move(label)), m_steps(steps) {
    // A task with nothing to do shows nothing: the script waits for the next one.
    if (steps != 0) m_script = takeScriptedProgress();
    m_running.start();
}

TaskProgress::~TaskProgress() {
    if (m_window) QApplication::restoreOverrideCursor();
    // A task that ended before the script's step (a read answered at once, nothing to lay out) leaves it to the next.
    if (m_script) leaveScriptedProgress(std::move(*m_script));
}

void TaskProgress::nextPart(QString label, int steps) {
    m_label = std::move(label);
    m_steps = steps;
    if (!m_window) return;
    m_window->setLabelText(m_label);
    m_window->setRange(0, qMax(0, m_steps));
}

void TaskProgress::showNow() {
    if (!m_window) show({});
}

bool TaskProgress::advance(int done) { return serve(done, QEventLoop::AllEvents); }

bool TaskProgress::waiting() { return serve(0, QEventLoop::X11ExcludeTimers); }

bool TaskProgress::serve(int done, QEventLoop::ProcessEventsFlags events) {
    // A scripted window shows at its step alone, however slow the machine running the script.
    if (m_script && done >= m_script->atStep) {
        const Prompt::DialogHandler handler = std::exchange(m_script, std::nullopt)->handler;
        if (m_window)
            handler(m_window.get());
        else
            show(handler);
    } else if (!m_window && !m_script && m_running.elapsed() >= kShownAfterMs) {
        show({});
    }
    if (!m_window) return true;
    if (m_window->wasCanceled()) return false;
    if (m_drawn.elapsed() >= kRedrawMs) {
        // A busy bar has no value to set (setting one lets every event in, timers too).
        if (m_steps > 0) m_window->setValue(qBound(0, done, m_steps));
        // The Cancel button is read here; the window is modal, so no other window takes a click meanwhile.
        QCoreApplication::processEvents(events);
        m_drawn.restart();
    }
    return !m_window->wasCanceled();
}

void TaskProgress::show(const Prompt::DialogHandler& scripted) {
    m_window = std::make_unique<QProgressDialog>(m_label, QStringLiteral("Cancel"), 0, qMax(0, m_steps),
                                                 QApplication::activeWindow());
    m_window->setObjectName(QStringLiteral("frmProgress"));
    m_window->setWindowTitle(QStringLiteral("Tablora"));
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->setAutoClose(false);
    m_window->setAutoReset(false);
    m_window->setMinimumDuration(0);
    // Over the wait cursor of the work it shows: Cancel looks as pressable as it is.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    showProgress(m_window.get(), scripted);
    m_drawn.start();
}

}  // namespace tablora
