#pragma once
#include "app/AdmissionRules.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/SaveChecks.h"

#include <QString>

namespace tablora {

// Columns the two company-medicine grids share (0 to 7); the rest differ.
namespace cmcol {
enum : int { Number = 0, Code = 1, Description = 2, Dosage = 3, Quantity = 4, Stock = 5, Amount = 6, Remarks = 7 };
}

// Whose charge a company-medicine window posts: an admitted patient's or an
// out-patient visit's.
enum class MarkupPatient { Admitted, Visit };

// The differences between the in-patient company-medicine window and its
// out-patient twin; everything else is one implementation.
struct MarkupVariant {
    QString window;  // the name in error locations
    MarkupPatient patient;
    const EntryColumns* columns;
    QString inOut;  // the stock-card line's in/out value
    QString room;   // empty: the admitted patient's room
    QString slipTemplate;
    QString slipTransType;
    bool twoCopiesAtZob;  // the slip's copies follow the ZOB rule
    SaveChecks saveChecks;
    const AdmissionRules* admissionRules;  // billing's rules on charging the patient found (none for a walk-in)

    bool outpatient() const { return patient == MarkupPatient::Visit; }
    QString where(const char* procedure) const {
        return QStringLiteral("prjTablora.") + window + u'.' + QLatin1String(procedure);
    }

    static const MarkupVariant& inpatient();
    static const MarkupVariant& outpatientVisit();
};

// Lines of a company-medicine slip.
constexpr int kMarkupLines = 30;

}  // namespace tablora
