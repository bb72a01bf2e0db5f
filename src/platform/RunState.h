#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <type_traits>

namespace tablora {

// What a run keeps process-wide registers how to clear itself here;
// resetRunState() (app layer) clears it all, newest first.
void onRunReset(std::function<void()> clear);
void clearRegisteredRunState();

// Registers a file's process-wide values at start-up:
// `const ClearedWithRun g_cleared([] { g_value = {}; });`
struct ClearedWithRun {
    explicit ClearedWithRun(std::function<void()> clear) { onRunReset(std::move(clear)); }
};

// An object kept for the run (a shared record, a window shown again and
// again): made at its first use, deleted when the run's state is reset. A
// window deleted by someone else (its parent) is made anew at the next use.
template <class T>
class RunInstance {
public:
    // make builds the object (a class with a private constructor passes its own).
    explicit RunInstance(std::function<T*()> make = [] { return new T; }) : m_make(std::move(make)) {
        onRunReset([this] { reset(); });
    }
    RunInstance(const RunInstance&) = delete;
    RunInstance& operator=(const RunInstance&) = delete;

    T& get() {
        if (!m_object) m_object = m_make();
        return *m_object;
    }
    void reset() {
        T* object = m_object;
        m_object = nullptr;
        delete object;
    }

private:
    std::function<T*()> m_make;
    // Not deleted at exit: a window must not outlive the application object.
    // A QObject is watched, so one its parent deleted is not deleted twice.
    std::conditional_t<std::is_base_of_v<QObject, T>, QPointer<T>, T*> m_object = nullptr;
};

}  // namespace tablora
