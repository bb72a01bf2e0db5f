/*
 * Connects the guards of Prompt and Database to the test run. One callback is held for each kind
 * of offence, and the two ways of setting them replace each other: failOnGuards() makes an offence
 * a test failure, while GuardsHeard collects it in lists until its destructor puts the failing
 * guards back.
 */
#include "support/Guards.h"
#include "database/Database.h"
#include "platform/Prompt.h"
#include "support/LockOrder.h"

#include <QTest>

namespace tablora::test {

namespace {
// The position given is this line, whoever offended, so the text itself has to name the place.
void fail(const QString& what) { QTest::qFail(qPrintable(what), __FILE__, __LINE__); }
}  // namespace

void failOnGuards() {
    Prompt::setOpenWorkGuard([](const QString& what) { fail(QStringLiteral("Shown inside a unit of work: ") + what); });
    Database::setWriteGuard(
        [](const QString& what) { fail(QStringLiteral("Written outside a unit of work: ") + what); });
    Database::setHoldGuard([](const QString& what) { fail(QStringLiteral("Not held on the server: ") + what); });
    Database::watchLockOrder([](const QStringList& tables, const QString& where) {
        for (const QString& fault : processLockOrders().take(tables, where) + writtenOrderFaults(tables, where))
            fail(fault);
    });
}

QStringList shownTexts() {
    QStringList texts;
    for (const Prompt::Shown& shown : Prompt::shown())
        for (const QString& text : shown.kind == QLatin1String("list") ? shown.items : QStringList{shown.text})
            texts << (shown.insideWork ? QStringLiteral("[inside a unit of work] ") + text : text);
    return texts;
}

// The callbacks hold this object's address, so it must outlive their use. Its lock orders go into
// m_orders, leaving the process's own pairs untouched by a deliberate offence.
GuardsHeard::GuardsHeard() {
    Prompt::setOpenWorkGuard([this](const QString& what) { m_prompts << what; });
    Database::setWriteGuard([this](const QString& what) { m_writes << what; });
    Database::setHoldGuard([this](const QString& what) { m_holds << what; });
    Database::watchLockOrder([this](const QStringList& tables, const QString& where) {
        m_lockOrders << m_orders.take(tables, where) << writtenOrderFaults(tables, where);
    });
}

GuardsHeard::~GuardsHeard() { failOnGuards(); }

}  // namespace tablora::test
