/*
 * Holds the two tables of values that let one window class serve as the in-patient or the
 * out-patient return window. frmReturn is given one of them when it is built and reads its
 * captions, label positions, brand name width and editor settings from it. The values are matched
 * to the fields of ReturnTwin by position alone, so a field added or moved there needs the same
 * change at the same place in both tables.
 */
#include "returns/return/ReturnTwin.h"

namespace tablora {

const ReturnTwin& ReturnTwin::inPatientWindow() {
    // Built at the first call and kept until the program ends, which the window relies on, since
    // frmReturn stores a reference to the table and not a copy. All header values are shown here:
    // nine labels at 0 to 8, with the number at 5 and the total at 6.
    static const ReturnTwin twin{QStringLiteral("frmReturn"),
                                 /*inPatient*/ true,
                                 QStringLiteral("Post Returned Medicines ( IN-PATIENT )"),
                                 QStringLiteral("Adjust Posted Medicines ( IN-PATIENT )"),
                                 QStringLiteral("Patient Information"),
                                 QStringLiteral("&Admission No."),
                                 QStringLiteral("Total Charges"),
                                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                                 {1728, 1056, 4320, 0, 1728, 1728, 1728, 1728, 0, 0, 0, 0, 0, 1452},
                                 3000,
                                 GridCellEditor::Typing::Any,
                                 0,
                                 &admissionReturnRules(),
                                 /*remarksFirst*/ true,
                                 /*remarksWaivedAtKej*/ true,
                                 /*checksInvalidRow*/ true,
                                 /*presetsQuantity*/ true,
                                 /*findStaysEnabled*/ false,
                                 QString(),
                                 QStringLiteral("CMSlip.rpt"),
                                 QStringLiteral("AdjustSlip.rpt"),
                                 /*roomOnSlip*/ true,
                                 {CheckedLines::WithItem}};
    return twin;
}

const ReturnTwin& ReturnTwin::outPatientWindow() {
    // Station and room stand at -1, so the other labels close up to seven, at 0 to 6: the name
    // moves from 2 to 1 and the number from 5 to 3. A header value must therefore be reached
    // through these positions and not through a fixed index.
    static const ReturnTwin twin{QStringLiteral("frmReturnOP"),
                                 /*inPatient*/ false,
                                 QStringLiteral("Post Returned Medicines ( OUT-PATIENT )"),
                                 QStringLiteral("Adjust Posted Medicines ( OUT-PATIENT )"),
                                 QStringLiteral("&Patient Information"),
                                 QStringLiteral("&OPD No."),
                                 QStringLiteral("Total "),
                                 {0, -1, 1, 2, -1, 3, 4, 5, 6, 7},
                                 {1272, 1032, 3180, 0, 1272, 1272, 1272, 1272, 0, 0, 0, 0, 0, 1428},
                                 2000,
                                 GridCellEditor::Typing::ReadOnly,
                                 5,
                                 &visitReturnRules(),
                                 /*remarksFirst*/ false,
                                 /*remarksWaivedAtKej*/ false,
                                 /*checksInvalidRow*/ false,
                                 /*presetsQuantity*/ false,
                                 /*findStaysEnabled*/ true,
                                 QStringLiteral("O"),
                                 QStringLiteral("OPDCMSlip.rpt"),
                                 QStringLiteral("OPDAdjustSlip.rpt"),
                                 /*roomOnSlip*/ false,
                                 {CheckedLines::WithItem}};
    return twin;
}

}  // namespace tablora
