#pragma once
#include <QString>
#include <QVariantList>

namespace tablora {

class Database;

// A counter row's raise and, when the row is missing, the statement that makes it.
struct CounterRaise {
    QString raise;  // UPDATE ... SET n = n + 1 WHERE ...
    QVariantList key;
    QString make;  // INSERT guarded by NOT EXISTS; empty: a missing row is not made
    QVariantList makeValues;
    // The row made already counts the raise (its first number taken).
    bool madeRaised = false;
};

// Raises the counter row inside the open unit of work, making it first when
// it is missing. Two workstations may both find it missing: the second one's
// insert then inserts nothing (its guard sees the first row) or is refused
// (the key), and it raises the row the first one made. The rows raised: 0
// when there is no row and none may be made.
int raiseCounterRow(Database& db, const CounterRaise& counter);

}  // namespace tablora
