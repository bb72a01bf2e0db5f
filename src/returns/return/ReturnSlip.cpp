/*
 * Prepares the print rows of a credit memo or adjustment slip and prints the slip from a report
 * file. The rows are filled first, as part of the save; the report is opened only after the entry
 * has landed. Owner and number tie the two steps together.
 */
#include "returns/return/ReturnSlip.h"
#include "app/PrintBuffers.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "posting/slip/SlipDiscount.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/EntryLines.h"

namespace tablora {

void fillCreditMemoPrint(const QString& owner, const QString& patientId, const QString& number, const EntryLines& lines,
                         const QList<int>& rows, const QString& remarks) {
    // Starting from no rows keeps a second fill under the same number from doubling the lines.
    EraseCMPrint(owner, patientId, number);
    for (int row : rows) {
        const EntryLine& l = lines.line(row);
        // A missing request counts as 0, and one above 32767, the most 16 bits hold, is cut to
        // that: 40000 is stored as 32767.
        AppendCM(owner, number, l.description.trimmed(), l.issuedQuantity(), l.amountValue().toDouble(),
                 l.chargeSlip.trimmed(), toInt16(qMin(l.requested.value_or(0), 32767.0)), patientId);
    }
    appendGivenBackDiscount(owner, patientId, number);
    // Works on rows already there, so it has to follow the appends.
    if (!remarks.isEmpty())
        db().execute(QStringLiteral("UPDATE tbPharmaCMPrint SET Remarks = ? WHERE RefNum = CAST(? AS VARCHAR(100)) AND "
                                    "UserID = CAST(? AS VARCHAR(100))"),
                     {remarks, number, shortBufferOwner(owner)});
}

void printReturnSlip(const QString& file, const QList<QPair<QString, QString>>& values, const QString& number) {
    printAfterSave(
        {QStringLiteral("The entry was saved under ") + number, QStringLiteral("the list of posted medicines")}, [&] {
            ReportPtr report = Report::open(ResolveReportPath(file));
            for (const auto& value : values) {
                const int index = report->parameterIndex(value.first);
                // A parameter the report lacks is passed over, so one list of values can serve
                // differing slips.
                if (index >= 0) report->setValue(index, value.second);
            }
            logOnTables(*report, QStringLiteral("INVENTORY"));
            PrintCopies(*report, 1);
        });
}

}  // namespace tablora
