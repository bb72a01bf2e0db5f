/*
 * Builds the two fixed descriptions that let one implementation serve both the in-patient and the
 * out-patient company-medicine window. Both grids start from the same eight columns and then
 * append their own, so columns 0 to 7 mean the same in either and the later ones do not. A variant
 * points at its column list and carries the texts and rules that the posting reads. Everything is
 * built on first use and kept for the run, so the pointers and references handed out stay good.
 */
#include "posting/company/CompanyMarkupVariant.h"

namespace tablora {

namespace {
// The grids are 10275 twips wide; W is a sixteenth of that.
constexpr int W = 642;

// Returned by value, so what one grid appends does not reach the other's list. The order has to
// match cmcol, which addresses these columns by number.
EntryColumns sharedColumns() {
    using F = EntryField;
    return {{"#", 400, F::Number},
            {"Code", W + 400, F::Code},
            {"Product Description", 5 * W, F::Description},
            {"Dosage Frq.", 2 * W, F::Dosage},
            {"Quantity", 2 * W, F::Issued},
            {"Stock", 2 * W, F::Stock},
            {"Amount", 2 * W, F::Amount},
            {"Remarks", 5 * W, F::Remarks}};
}

// Width 0 keeps a column in the grid without showing it. The mark-up fills two columns, 10 and 11.
const EntryColumns& admittedColumns() {
    using F = EntryField;
    static const EntryColumns columns = [] {
        EntryColumns c = sharedColumns();
        c << EntryColumn{" MarkUpIn", 0, F::UnitPrice} << EntryColumn{" MarkUpOut", 0, F::ActualPrice}
          << EntryColumn{"Mark-Up", 500, F::MarkUp} << EntryColumn{"Mark-Up Copy", 500, F::MarkUp}
          << EntryColumn{"", 0, F::OverStockChoice} << EntryColumn{"List Cost", 1000, F::ListCost};
        return c;
    }();
    return columns;
}

// Past column 7 the positions differ: the list cost is 14 here and 13 for admissions.
const EntryColumns& visitColumns() {
    using F = EntryField;
    static const EntryColumns columns = [] {
        EntryColumns c = sharedColumns();
        // Column 10 is the line's discount, which no company line carries.
        c << EntryColumn{"Unit Price", 1000, F::UnitPrice} << EntryColumn{"GSIS Amount", 1000, F::GSISAmount}
          << EntryColumn{"Discount", 1000, F::None} << EntryColumn{"Amount Copy", 1000, F::Amount}
          << EntryColumn{"Unit Price at Choice", 1000, F::ActualPrice}
          << EntryColumn{"Over-Stock Note", 1000, F::OverStockChoice} << EntryColumn{"List Cost", 1000, F::ListCost}
          << EntryColumn{"Mark-Up", 1000, F::MarkUp};
        return c;
    }();
    return columns;
}
}  // namespace

// The members are filled by position and four neighbouring ones are plain texts, so a swap would
// compile unnoticed. The empty room makes the posting write the patient's own.
const MarkupVariant& MarkupVariant::inpatient() {
    static const MarkupVariant v{QStringLiteral("frmEntryMarkup"),
                                 MarkupPatient::Admitted,
                                 &admittedColumns(),
                                 QStringLiteral("I"),
                                 QString(),
                                 QStringLiteral("ChargeSlip.rpt"),
                                 QStringLiteral("Original Copy"),
                                 /*twoCopiesAtZob*/ false,
                                 {CheckedLines::WithItem},
                                 &admissionChargeRules()};
    return v;
}

const MarkupVariant& MarkupVariant::outpatientVisit() {
    static const MarkupVariant v{QStringLiteral("frmEntryOPMarkUp"),
                                 MarkupPatient::Visit,
                                 &visitColumns(),
                                 QStringLiteral("O"),
                                 QStringLiteral("OPD"),
                                 QStringLiteral("OPDChargeSlip.rpt"),
                                 QStringLiteral("MP"),
                                 /*twoCopiesAtZob*/ true,
                                 {CheckedLines::WithItem},
                                 &companyVisitRules()};
    return v;
}

}  // namespace tablora
