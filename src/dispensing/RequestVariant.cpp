/*
 * Supplies the two fixed descriptions from which the request window takes its name, caption,
 * column table and editing rules, one for in-patients and one for out-patients. Each function
 * builds its object on the first call and returns a reference to that same object afterwards.
 */
#include "dispensing/RequestVariant.h"
#include "dispensing/RequestGrid.h"

namespace tablora {

const RequestVariant& RequestVariant::inpatient() {
    // The values are matched to the fields by position alone, so a field added or moved in
    // RequestVariant needs the same change in both lists.
    static const RequestVariant v{
        QStringLiteral("frmCommEntry"),
        QStringLiteral("Communication File Entry ( IN-PATIENT )"),
        RequestPatient::Inpatient,
        &requestColumns(),
        {0, 2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 14, 15, 17, 18, 18, 18, 21, 22, 23, 24, 28, 29},
        23,
        true,
        QStringLiteral("user"),
        QStringLiteral("I"),
        {QStringLiteral("I"), QString(), true, true, false},
        false,
        QStringLiteral("ChargeSlip.rpt"),
        false,
        true};
    return v;
}

const RequestVariant& RequestVariant::outpatientVisit() {
    static const RequestVariant v{
        QStringLiteral("frmCommEntryOP"),
        QStringLiteral("Communication File Entry ( OUT-PATIENT )"),
        RequestPatient::Outpatient,
        &outpatientRequestColumns(),
        {0, 2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25},
        22,
        false,
        QStringLiteral("clsCurrentUser"),
        QStringLiteral("O"),
        {QStringLiteral("O"), QStringLiteral("OP"), false, false, true},
        true,
        QStringLiteral("OPDChargeSlip.rpt"),
        true,
        false};
    return v;
}

}  // namespace tablora
