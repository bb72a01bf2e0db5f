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
    if (steps > 0) m_script = takeScriptedProgress();
    m_running.start();
}

TaskProgress::~TaskProgress() = default;

bool TaskProgress::advance(int done) {
    if (!m_window) {
        // A scripted window shows at its step alone, however slow the machine running the script.
        const bool due = m_script ? done >= m_script->atStep : m_running.elapsed() >= kShownAfterMs;
        if (!due) return true;
        show();
    }
    if (m_window->wasCanceled()) return false;
    if (m_drawn.elapsed() >= kRedrawMs) {
        m_window->setValue(qBound(0, done, m_steps));
        // The Cancel button is read here; the window is modal, so no other window takes a click meanwhile.
        QCoreApplication::processEvents();
        m_drawn.restart();
    }
    return !m_window->wasCanceled();
}

void TaskProgress::show() {
    m_window = std::make_unique<QProgressDialog>(m_label, QStringLiteral("Cancel"), 0, m_steps,
                                                 QApplication::activeWindow());
    m_window->setObjectName(QStringLiteral("frmProgress"));
    m_window->setWindowTitle(QStringLiteral("Tablora"));
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->setAutoClose(false);
    m_window->setAutoReset(false);
    m_window->setMinimumDuration(0);
    showProgress(m_window.get(), m_script ? m_script->handler : Prompt::DialogHandler());
    m_drawn.start();
}

}  // namespace tablora
