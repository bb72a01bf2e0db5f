#pragma once
#include "reports/engine/Report.h"

#include <QString>

namespace tablora::assessment {

// The slip an assessment prints: the in-patient slip when its patient id is
// numeric (an admission number), the walk-in slip otherwise or when unknown.
enum class SlipKind { InPatient = 1, WalkIn = 2 };
SlipKind slipKindOf(const QString& refNum);
QString slipTemplate(SlipKind kind);

// What the reprint read of an assessment's stored lines.
struct ReprintLines {
    int count = 0;
    QString userId;  // the assessment's user, of the first line
    QString doctor;  // of the first line
};
// Empties and refills the charge-print buffer of (user, "CASH", number) with
// the assessment's lines, all in one unit of work; no lines leave it untouched.
ReprintLines fillReprintBuffer(const QString& refNum);
// What a reprint that could not refill its buffer tells was not done.
inline const char* const kAssessmentNotReprinted = "The assessment was not reprinted.";

struct SlipValues {
    QString name, userId, refNum, doctor, remarks;
    SlipKind kind = SlipKind::WalkIn;
};
// Opens the slip's template, fills its fields by their trimmed upper-case
// names and points its tables at the inventory database. The slip names the
// assessment's user (userId) as who assessed it, whoever is signed in.
ReportPtr openAssessSlip(const SlipValues& values);
// Previews first with switch 16; prints once unless the user printed from the preview.
void printAssessSlip(const ReportPtr& report);

// The remarks the slip carries: asked for until given at site LOBIX, none elsewhere.
QString askRemarks(const QString& clientCode);

}  // namespace tablora::assessment
