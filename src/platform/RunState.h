#pragma once
#include <functional>
#include <memory>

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
// again): made at its first use, deleted when the run's state is reset.
template <class T>
class RunInstance {
public:
    // make builds the object (a class with a private constructor passes its own).
    explicit RunInstance(std::function<T*()> make = [] { return new T; }) : m_make(std::move(make)) {
        onRunReset([this] { m_object.reset(); });
    }
    // At exit the object is left to the system: a window must not outlive the application object.
    ~RunInstance() { static_cast<void>(m_object.release()); }
    RunInstance(const RunInstance&) = delete;
    RunInstance& operator=(const RunInstance&) = delete;

    T& get() {
        if (!m_object) m_object.reset(m_make());
        return *m_object;
    }
    void reset() { m_object.reset(); }

private:
    std::function<T*()> m_make;
    std::unique_ptr<T> m_object;
};

}  // namespace tablora
