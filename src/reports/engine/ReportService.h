#pragma once
#include "reports/engine/Report.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace tablora {

// Error code of a template found nowhere (application base + 1).
constexpr qint64 kFileNotFoundCode = -2147221503;  // 0x80040001

// Where templates are looked for: the program folder's "Reports" folder
// (tests point it at the source tree's reports folder) and the program folder.
void setReportFolders(const QString& reportsFolder, const QString& programFolder);
QString reportsFolder();
QString reportProgramFolder();

// The first existing copy of a template: the site's folder under Reports,
// Reports itself, then the program folder; raises "File ... does not exists.".
QString ResolveReportPath(const QString& fileName);
// The same search for any file kept beside the templates (a picture); empty when none.
QString findReportFile(const QString& fileName);

// The database a table is logged on to: a location naming one of the
// hospital's databases keeps it; patient tables go to PATIENT_DATA; the
// rest to the given default.
QString logOnDatabase(const QString& location, const QString& defaultDatabase);
// Points every table of the report at its database (location "db.owner.table").
void logOnTables(Report& report, const QString& defaultDatabase);

// Opens a template with the hospital's name and address in its page headers.
ReportPtr openUnderHospital(const QString& path);
// Opens a template and fills its fields by position; an error is shown with
// its description and gives no report, and the caller goes on.
ReportPtr OpenReportWithParameters(const QString& path, const QVariantList& values);
// Opens a template and fills its fields by their exact names; numeric fields
// take the number their text starts with. Errors pass on.
ReportPtr OpenReportWithNamedParameters(const QString& path, const QString& databaseName, const QVariantMap& values);
// Shows the report in a viewer window (frmReportViewervbModal when
// viewerChoice, else frmReportViewer), or prints it at once. An error (a failing query, a failed print) is shown and
// releases the report; the caller goes on.
void ShowReport(const ReportPtr& report, bool showGroupTree, const QString& caption, bool directPrint = false,
                bool viewerChoice = false);
// Fills and shows the cash credit-advice slip.
void PrintCashCMSlip(const QString& orNumber, const QString& adviseNo, const QString& remarks);

// The header texts of a charge slip, by the template's parameter names
// (the posting layer's slip builder fills them: posting/slip/SlipFields.h).
struct ChargeSlipFields {
    QString name, admNum, hospNum, room, encoder, issuedBy, transType, inputUserId, refNum, transDate, doctor, company,
        station, age, sex, dateRequest, package, position, remarks, postedDate, account;
};
// Fills a charge-slip template by its fields' trimmed upper-case names.
void SetChargeSlipReport(ReportPtr& report, const QString& fileName, const ChargeSlipFields& fields);

// The slip printers' preview protocol: with switch 16 the slip is previewed
// (printed once before with switch 28); unless the user printed from the
// preview, the given number of copies is printed.
void PrintSlipWithPreview(const ReportPtr& report, int copies);
// Prints a number of copies, as one job, without asking.
void PrintCopies(Report& report, int copies);

}  // namespace tablora
