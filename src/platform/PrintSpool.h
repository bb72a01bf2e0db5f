#pragma once

class QTemporaryFile;

namespace tablora {

// The pages painted for a printer wait in a spool of the user's own in the
// runtime folder (print-*.pdf) until the printer is handed them whole.

// Opens a new spool, held by this process for as long as it stays open;
// false when it cannot be made.
bool openSpool(QTemporaryFile& spool);
// Removes the spools a run that ended while printing left behind: those no
// running copy of the program holds, made before the sweep began.
void sweepLeftSpools();

}  // namespace tablora
