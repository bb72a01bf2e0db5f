#include "suite/CounterRow.h"
#include "database/Database.h"
#include "platform/AppError.h"

namespace tablora {

int raiseCounterRow(Database& db, const CounterRaise& c) {
    const int raised = db.execute(c.raise, c.key);
    if (raised > 0 || c.make.isEmpty()) return raised;
    try {
        const int made = db.execute(c.make, c.makeValues);
        if (made > 0 && c.madeRaised) return made;
    } catch (const AppError&) {
        // Refused as a duplicate: another workstation made the row since the raise found none.
        if (!db.recoversFromDuplicateKey()) throw;
        if (const int again = db.execute(c.raise, c.key)) return again;
        throw;
    }
    return db.execute(c.raise, c.key);
}

}  // namespace tablora
