#pragma once

#include <QString>

class QLineEdit;

namespace tablora {

class DrugPickList;
class EntryLines;
class GridCellEditor;
class Refusal;

// The end of a "..." look-up in an entry window: a value taken closes the
// editor and moves on, otherwise the box keeps the focus. False when the
// look-up left the box empty.
bool finishLookup(GridCellEditor& editor, bool accepted);

// The dosage typed in the box, or picked from the list when the code is not
// known; the box then shows its id. False when none was found or picked.
bool lookUpDosage(QLineEdit& box);

// The item a "..." look-up in the code column of a line's row ends on, which
// the box then shows: a scanned barcode's item, else the pick-list's choice
// for the typed name, stocked at location (which the pharmacist may choose
// first, for this window's lines only), then by generic when the site picks
// so. Empty when none was picked, or when another line has the item (said).
QString pickItemCode(QLineEdit& box, QString& location, DrugPickList& list, const EntryLines& lines, int row);

// The doctor of the code in box, typed with or without Enter, for a save that
// posts it: the box shows the code as filed and label the name the slip
// prints. False, told, when no doctor has the code (the box takes the focus).
bool resolveDoctor(QLineEdit& box, QString& label);
// The charge account of the code in box, typed with or without Enter, for a
// save that posts to it: of accountClass when one is given. The box shows the
// code as filed and the company component holds the account. False, after
// telling notFound, when no such account is filed (the box takes the focus).
bool resolveAccount(QLineEdit& box, const QString& accountClass, const Refusal& notFound);
// The requesting doctor a save needs: an empty box is refused and takes the
// focus, a code is resolved as above.
bool requestingDoctor(QLineEdit& box, QString& label);

}  // namespace tablora
