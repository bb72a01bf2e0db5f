#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

namespace tablora::test {

// The order in which units of work first took (held or wrote) each two
// tables. Two units of work that take two tables in opposite orders can each
// hold one and wait for the other on the hospital's server, which then ends
// one of the saves as a deadlock victim.
class LockOrders {
public:
    // Keeps the pairs of this unit of work's order; returns one fault for each
    // pair an earlier unit of work took the other way round.
    QStringList take(const QStringList& tables, const QString& where);
    // "first|then" -> where it was first seen.
    const QHash<QString, QString>& pairs() const { return m_pairs; }

private:
    QHash<QString, QString> m_pairs;
};

// The faults of one unit of work against the order written beside the
// database seam (Database.h): a table of an earlier step taken after one of
// a later step. Tables the written order does not name are not placed.
QStringList writtenOrderFaults(const QStringList& tables, const QString& where);

// Follows every unit of work of this process (failOnGuards sets it up).
LockOrders& processLockOrders();
// Leaves this process's pairs beside its statements, one file per process.
void writeLockOrders();
// Each pair of tables the test processes took in both orders, named with where.
QStringList lockOrderFaultsOfTheSuite();

}  // namespace tablora::test
