#pragma once
#include <functional>

class QWidget;

namespace tablora {

// A save whose COMMIT lost its answer (the link dropped, or its answer timed
// out) may have been stored: it is looked for by its mark, never saved again
// blindly. As the COMMIT fails the program looks at once, and the pharmacist
// may look again until the server answers: stored, the save goes on (prints,
// closes) as any save; not stored, it failed with nothing saved. Left
// unsettled, its window keeps its entries without offering them again, and
// the program looks before the next save and as soon as the connection opens
// again, and tells what became of it: not stored, the window's Save is
// offered again; stored, its entries are not saved again while it is open.

// Every save command watches; the start-up watches from the first statement on.
// Once watched, an action that fails as the server cannot be reached is told
// so, and the program runs on.
void watchLostConnections();

// Before a save: a save left unsettled is settled first and told. False when
// this press may not save (the server still out of reach, or the press is on
// the window whose entries were stored).
bool settledBeforeSave();

// The save's outcome stayed unknown: told, the window it was pressed on and
// how that window offers its Save again (keep) remembered.
void keepUnsettled(QWidget* window, const std::function<void()>& keep);

}  // namespace tablora
