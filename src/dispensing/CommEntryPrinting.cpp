// frmCommEntry: the charge slip of a saved request and the list of posted medicines.
#include "app/AccountChecks.h"
#include "app/ChargeSlipNumbering.h"
#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "dispensing/RequestGrid.h"
#include "dispensing/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/VbDate.h"
#include "posting/frmListPosted.h"
#include "reports/ReportService.h"

#include <QLabel>

namespace tablora {

void frmCommEntry::PrintChargeSlip(const QString& chargeSlip, const QString& hostId) {
    ErrorScope scope(QStringLiteral("prjTablora.frmCommEntry.PrintChargeSlip"));
    try {
        scope.line(100);
        const QString nurse = grdItemList->Rows() > 1 ? grdItemList->TextMatrix(1, col::Nurse).trimmed() : QString();
        const QString admissionNumber = admission();
        scope.line(102);
        SetChargeSlipReport(gCurrentReport, QStringLiteral("ChargeSlip.rpt"), lblPatInfo[2]->text().trimmed(),
                            admissionNumber, lblPatInfo[0]->text().trimmed(), lblPatInfo[4]->text().trimmed(),
                            gUserName, nurse, QStringLiteral("CF"), hostId, chargeSlip, QString(),
                            lblPatInfo[3]->text().trimmed(), SearchAccount(admissionNumber), QString(),
                            lblPatInfo[9]->text().trimmed(), lblPatInfo[10]->text().trimmed(),
                            formatDate(GetServerDate(), QStringLiteral("MM/dd/yyyy hh:mm AMPM")),
                            GetExecutivePackage(admissionNumber), gUserPosition, QString(), QString(), QString());
        scope.line(104);
        PrintSlipWithPreview(gCurrentReport, GetChargeSlipCopies(false));
        scope.line(106);
        CancelledForm = false;
    } catch (...) {
        scope.raise();
    }
}

void frmCommEntry::cmdPosted_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmCommEntry.cmdPosted_Click"), [this](ErrorScope& s) {
        s.line(100);
        frmListPosted::ShowFor(admission());
    });
}

}  // namespace tablora
