/*
 * Computes, stores, revokes and prints surcharges. Saving takes the number and stores the amount
 * in one posting, revoking changes the assessment rows under that number, and printing passes the
 * number to the slip report.
 */
#include "cash/surcharge/Surcharge.h"
#include "app/mdlMain.h"
#include "cash/assessment/AssessmentSave.h"
#include "database/Database.h"
#include "platform/Numbers.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/PostingSequence.h"

namespace tablora {

// The percentage is a whole figure, not a fraction: 33.33 at 10 gives 3.333, rounded to 3.33.
double surchargeAmount(double itemsPrice, double percent) { return roundHalfAway(itemsPrice * (percent / 100), 2); }

QString SaveSurcharge(double itemsPrice, double percent) {
    QString number;
    PostingSteps steps;
    steps.post = [&] {
        number = TakeAssessmentCounterNumber(QStringLiteral("SU"), 0);
        db().call(QStringLiteral("sp_Pharma_SaveSurcharge"),
                  {number, plainNumber(itemsPrice), plainNumber(percent),
                   plainNumber(surchargeAmount(itemsPrice, percent)), gUserCode});
        return Refusal();
    };
    // The step fills number before the posting is settled, so it is handed out only once that has
    // succeeded.
    return runPosting(steps) == PostingResult::Posted ? number : QString();
}

bool RevokeSurcharge(const QString& number) {
    // An empty number answers false without touching the database.
    if (number.isEmpty()) return false;
    // Revoked only while unpaid and not revoked: the row count says whether another workstation was first.
    return db().executeGuarded(
               QStringLiteral(
                   "UPDATE BILLING..tbCashAssessment SET RecordStatus = 'R' WHERE RefNum = CAST(? AS VARCHAR(100)) "
                   "AND ISNULL(RecordStatus, '') = '' AND ISNULL(ORNumber, '') = ''"),
               {number}) > 0;
}

// Passes no amounts, only the number, so the surcharge has to be stored before its slip is
// printed.
void PrintSurChargeslip(const QString& number, const QString& reprint) {
    const QVariantMap values{{QStringLiteral("REFNUM"), number},
                             {QStringLiteral("ENCODER"), gUserName},
                             {QStringLiteral("REPRINT"), reprint},
                             {QStringLiteral("HOSPNAME"), gHospitalName}};
    const ReportPtr slip = OpenReportWithNamedParameters(ResolveReportPath(QStringLiteral("surchargeSlip.rpt")),
                                                         QStringLiteral("BILLING"), values);
    // Once on the default printer, with no preview: a PDF in the printouts folder where there is none.
    PrintOut(*slip);
}

}  // namespace tablora
