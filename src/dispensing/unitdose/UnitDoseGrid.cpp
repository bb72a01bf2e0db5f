/*
 * Builds, once and on first use, the table of captions, widths and entry fields that lays out the
 * unit-dose grid.
 */
#include "dispensing/unitdose/UnitDoseGrid.h"

namespace tablora {

const EntryColumns& unitDoseColumns() {
    using F = EntryField;
    // A row's position is its column number in udcol: Issued is 5, so it stands sixth. A column
    // added or moved here needs the same change there.
    static const EntryColumns columns{{"# ", 400, F::Number},
                                      {"Code ", 1050, F::Code},
                                      {"Product Description ", 3250, F::Description},
                                      {"Dosage Frq. ", 1300, F::Dosage},
                                      {"Qty. Requested ", 0, F::Requested},
                                      {"Qty. Issued ", 1300, F::Issued},
                                      {"Stock ", 1300, F::Stock},
                                      {"Amount ", 1300, F::Amount},
                                      {"Remarks", 3250, F::Remarks},
                                      {"", 0, F::UnitPrice},
                                      {"", 0, F::RequestNumber}};
    return columns;
}

}  // namespace tablora
