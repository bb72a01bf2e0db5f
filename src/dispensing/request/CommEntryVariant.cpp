#include "dispensing/request/CommEntryVariant.h"
#include "dispensing/request/CommEntryGrid.h"

namespace tablora {

const CommEntryVariant& CommEntryVariant::inpatient() {
    static const CommEntryVariant v{
        QStringLiteral("frmCommEntry"),
        QStringLiteral("Communication File Entry ( IN-PATIENT )"),
        RequestPatient::Inpatient,
        &requestColumns(),
        {0, 2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 14, 15, 17, 18, 18, 18, 21, 22, 23, 24, 28, 29},
        23,                      // fixed-price colour up to column 23
        true,                    // generic lines numbered "n+"
        QStringLiteral("user"),  // nurse of a generic line
        QStringLiteral("I"),     // pending list
        // Stock card: the patient's room, via the drug component.
        {QStringLiteral("I"), QString(), /*requestCodeAsMemo*/ true, /*userAsDispenser*/ true,
         /*throughProcedure*/ false},
        false,  // no quantity write-back
        QStringLiteral("ChargeSlip.rpt"),
        false,  // slip rows under the workstation
        true,   // slip shows the station
        {CheckedLines::NotWithdrawn, QStringLiteral("Tablora")}};
    return v;
}

const CommEntryVariant& CommEntryVariant::outpatientVisit() {
    static const CommEntryVariant v{
        QStringLiteral("frmCommEntryOP"),
        QStringLiteral("Communication File Entry ( OUT-PATIENT )"),
        RequestPatient::Outpatient,
        &outpatientRequestColumns(),
        {0, 2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25},
        22,                                // fixed-price colour up to column 22
        false,                             // generic lines carry no number
        QStringLiteral("clsCurrentUser"),  // nurse of a generic line
        QStringLiteral("O"),               // pending list
        // Stock card: room "OP", via the procedure.
        {QStringLiteral("O"), QStringLiteral("OP"), /*requestCodeAsMemo*/ false, /*userAsDispenser*/ false,
         /*throughProcedure*/ true},
        true,  // issued quantity back to the ward's row
        QStringLiteral("OPDChargeSlip.rpt"),
        true,   // slip rows under the user
        false,  // slip shows the C/O account instead of the station
        {CheckedLines::NotWithdrawn, QStringLiteral("Tablora")}};
    return v;
}

}  // namespace tablora
