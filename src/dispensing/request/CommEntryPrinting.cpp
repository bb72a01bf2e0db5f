// frmCommEntry: the charge slip of a saved request and the list of posted medicines.
#include "app/ChargeSlipNumbering.h"
#include "app/mdlMain.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/AppError.h"
#include "posting/posted/frmListPosted.h"
#include "posting/posted/frmListPostedOP.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/EntryLines.h"

#include <QLabel>

namespace tablora {

// Save fills the slip's rows under this owner and saveCommand prints them under the same one, so
// both have to ask here: the user's code for a slip owned by the user, otherwise the workstation's
// ID.
QString frmCommEntry::slipOwner() const { return m_variant.slipOwnedByUser ? gUserCode : gHostID; }

void frmCommEntry::PrintChargeSlip(const QString& chargeSlip, const QString& owner) {
    ErrorScope scope(where("PrintChargeSlip"));
    try {
        scope.line(102);
        ChargeSlipFields fields = slipFields(chargeSlip, owner);
        if (m_variant.slipShowsStation)
            fields.station = m_patient.station.trimmed();
        else
            fields.postedDate = m_patient.accountName.trimmed();
        ReportPtr slip;
        SetChargeSlipReport(slip, m_variant.slipTemplate, fields);
        scope.line(104);
        PrintSlipWithPreview(slip, GetChargeSlipCopies(false));
        scope.line(106);
        // Reached only when the print call came back without an error. open() returns this flag,
        // so a printed slip counts as a window that was not cancelled.
        CancelledForm = false;
    } catch (...) {
        scope.raise();
    }
}

void frmCommEntry::cmdPosted_Click() {
    reportAndEnd(where("cmdPosted_Click"), [this](ErrorScope& s) {
        s.line(100);
        if (m_variant.outpatient())
            frmListPostedOP::ShowFor(admission());
        else
            frmListPosted::ShowFor(admission());
    });
}

}  // namespace tablora
