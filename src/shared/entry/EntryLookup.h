#pragma once

class QLineEdit;

namespace tablora {

class GridCellEditor;

// The end of a "..." look-up in the ward-request and take-home windows: a
// value taken closes the editor and moves on, otherwise the box keeps the
// focus. False when the look-up left the box empty.
bool finishLookup(GridCellEditor& editor, bool accepted);

// The dosage typed in the box, or picked from the list when the code is not
// known; the box then shows its id. False when none was found or picked.
bool lookUpDosage(QLineEdit& box);

}  // namespace tablora
