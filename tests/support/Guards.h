#pragma once
#include "support/LockOrder.h"

#include <QString>
#include <QStringList>

namespace tablora::test {

// A prompt shown inside a unit of work, a write sent outside one, a read
// that a unit of work then writes without having held it (on the server),
// two tables taken in the opposite order of an earlier unit of work of the
// process, and a table taken out of the order written beside the database
// seam fail the test that did it, naming what and where.
void failOnGuards();

// The texts shown so far, as Prompt::shownTexts() gives them (a list
// window's items each a text), but for one shown while a unit of work was
// open, which is marked as such: a test that compares them checks that each
// was told once nothing was held.
QStringList shownTexts();

// While one lives, the guards record what they hear instead of failing: a
// test that shows a guard at work makes its offence inside one.
class GuardsHeard {
public:
    GuardsHeard();
    ~GuardsHeard();
    GuardsHeard(const GuardsHeard&) = delete;
    GuardsHeard& operator=(const GuardsHeard&) = delete;
    const QStringList& prompts() const { return m_prompts; }
    const QStringList& writes() const { return m_writes; }
    const QStringList& holds() const { return m_holds; }
    const QStringList& lockOrders() const { return m_lockOrders; }

private:
    QStringList m_prompts;
    QStringList m_writes;
    QStringList m_holds;
    LockOrders m_orders;
    QStringList m_lockOrders;
};

}  // namespace tablora::test
