/*
 * Reprints the document behind the selected row of a patient's posted list. It gathers the row's
 * cells and the header labels into one request, lets the row's kind choose between charge slip and
 * credit memo, and runs the follow-up step only if something was printed.
 */
#include "posting/posted/PatientPostedList.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "posting/posted/PostedReprint.h"

#include <QLabel>

namespace tablora {

namespace {
const int kKindCol = 5, kRefCol = 1, kDateCol = 0, kRoomPrefixCol = 11;

// The remarks printed on each list's reprints: asked once per run at the sites that want them.
struct ReprintRemarks {
    // Blank means not asked yet.
    QString inPatient, outPatient;
};
ReprintRemarks g_remarks;
// Empties both remarks, so a new run asks again.
const ClearedWithRun g_remarksCleared([] { g_remarks = {}; });
}  // namespace

void PatientPostedList::reprint() {
    // A reference, so the answer typed below is stored for later reprints from the same kind of
    // list.
    QString& remarks = m_outPatient ? g_remarks.outPatient : g_remarks.inPatient;
    // Blank or whitespace-only input is asked for again.
    if (gClientCode == QLatin1String("LOBIX"))
        while (remarks.trimmed().isEmpty())
            remarks = Prompt::input(QStringLiteral("Enter Remarks: "), QStringLiteral("Remarks"));
    const int row = flexMSHList->Row();
    const QString kind = flexMSHList->TextMatrix(row, kKindCol).trimmed();
    ReprintRequest rq;
    rq.outPatient = m_outPatient;
    rq.patientId = m_patientId;
    rq.reference = flexMSHList->TextMatrix(row, kRefCol).trimmed();
    rq.postedDate = flexMSHList->TextMatrix(row, kDateCol);
    rq.roomPrefix = m_outPatient ? QString() : flexMSHList->TextMatrix(row, kRoomPrefixCol);
    rq.headerStation = m_outPatient ? QString() : lblPatInfo.at(3)->text();
    // The doctor has the same label in both lists, but age and sex sit at 3 and 4 for out-patients
    // and at 5 and 6 for in-patients, where 3 is the station.
    rq.doctor = lblPatInfo.at(2)->text();
    rq.age = lblPatInfo.at(m_outPatient ? 3 : 5)->text();
    rq.sex = lblPatInfo.at(m_outPatient ? 4 : 6)->text();
    rq.remarks = remarks;
    // Declared outside the lambda so the result can be read after it. An empty patient id or an
    // unlisted kind calls no reprint and leaves it as constructed.
    ReprintOutcome outcome;
    // A print buffer that cannot be refilled is told; the list stays for another try.
    const QString notDone = kind == QLatin1String("Issued") ? QStringLiteral("The charge slip was not reprinted.")
                                                            : QStringLiteral("The credit memo was not reprinted.");
    keepOwnWorkOnFailure(notDone, [&] {
        if (m_patientId.isEmpty()) return;
        if (kind == QLatin1String("Issued"))
            outcome = ReprintChargeSlip(rq);
        else if (kind == QLatin1String("Returned"))
            outcome = ReprintCreditMemo(rq, 1);
        else if (kind == QLatin1String("Adjusted"))
            outcome = ReprintCreditMemo(rq, 2);
    });
    if (!outcome.unknownItems.isEmpty())
        Prompt::message(QStringLiteral("These items are no longer in the item master and were printed by their "
                                       "item code: ") +
                            outcome.unknownItems.join(QStringLiteral(", ")),
                        QStringLiteral("Tablora"), Prompt::Icon::Information);
    if (outcome.printed) afterReprint();
}

}  // namespace tablora
