// frmCommEntry: the charge slip of a saved request and the list of posted medicines.
#include "app/AccountChecks.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/UserRights.h"
#include "app/mdlMain.h"
#include "dispensing/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/VbDate.h"
#include "posting/frmListPosted.h"
#include "posting/frmListPostedOP.h"
#include "reports/ReportService.h"
#include "shared/entry/EntryLines.h"

#include <QLabel>

namespace tablora {

// Prints the charge slip of a saved request and opens the list of posted medicines. The form's
// variant decides the differences: whether slips belong to the user or the workstation, which
// template is used, whether station or posted date is shown, and which list opens. PrintChargeSlip
// collects header texts and look-ups into one set of fields, puts them into gCurrentReport and
// then prints it.
QString frmCommEntry::slipOwner() const { return m_variant.slipOwnedByUser ? gUserCode : gHostID; }

void frmCommEntry::PrintChargeSlip(const QString& chargeSlip, const QString& owner) {
    ErrorScope scope(where("PrintChargeSlip"));
    try {
        scope.line(100);
        const QString nurse = lines->line(1).nurse.trimmed();
        const QString admissionNumber = admission();
        scope.line(102);
        ChargeSlipFields fields;
        // Name, room, doctor, age and sex are read from the window's labels, so the slip has to be
        // printed while the patient is still shown.
        fields.name = lblPatInfo[2]->text().trimmed();
        fields.admNum = admissionNumber;
        fields.hospNum = lblPatInfo[0]->text().trimmed();
        fields.room = lblPatInfo[4]->text().trimmed();
        fields.encoder = gUserName;
        // The slip names the nurse who filed the request, not her employee number.
        fields.issuedBy = EmployeeName(nurse);
        fields.transType = QStringLiteral("CF");
        fields.inputUserId = owner;
        fields.refNum = chargeSlip;
        fields.doctor = lblPatInfo[3]->text().trimmed();
        fields.company = SearchAccount(admissionNumber);
        // Only one of the two is filled; the other keeps its initial value.
        if (m_variant.slipShowsStation)
            fields.station = lblPatInfo[1]->text().trimmed();
        else
            fields.postedDate = lblPatInfo[8]->text().trimmed();
        fields.age = lblPatInfo[9]->text().trimmed();
        fields.sex = lblPatInfo[10]->text().trimmed();
        fields.dateRequest = formatDate(GetServerDate(), QStringLiteral("MM/dd/yyyy hh:mm AMPM"));
        fields.package = GetExecutivePackage(admissionNumber);
        fields.position = gUserPosition;
        // Must come before the preview, which prints whatever gCurrentReport holds.
        SetChargeSlipReport(gCurrentReport, m_variant.slipTemplate, fields);
        scope.line(104);
        PrintSlipWithPreview(gCurrentReport, GetChargeSlipCopies(false));
        scope.line(106);
        // Reached only when printing raised no error.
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
