#pragma once
#include "support/Fixture.h"

#include <functional>

namespace tablora::test {

// What another workstation commits between a save's own checks and its lock,
// run once as the save's unit of work sends its first statement (inside it:
// the embedded files take one writer at a time).
class AtTheLock {
public:
    AtTheLock(Fixture& f, std::function<void()> meanwhile) : m_f(f) {
        m_f.db().setStatementObserver([this, meanwhile = std::move(meanwhile)](const QString&, const QVariantList&) {
            if (m_done || m_f.db().transactionDepth() == 0) return;
            m_done = true;
            meanwhile();
        });
    }
    ~AtTheLock() { m_f.db().setStatementObserver({}); }
    AtTheLock(const AtTheLock&) = delete;
    AtTheLock& operator=(const AtTheLock&) = delete;

private:
    Fixture& m_f;
    bool m_done = false;
};

}  // namespace tablora::test
