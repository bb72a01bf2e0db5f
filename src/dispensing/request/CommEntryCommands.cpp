// frmCommEntry: cancelling and delaying lines and the discount box.
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "dispensing/request/CommEntryPosting.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "suite/DrugService.h"
#include "suite/SessionLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

Refusal frmCommEntry::takeBackRequest(const EntryLine& line, bool revoke) const {
    // A line this window cancelled has its request withdrawn already.
    if (line.requestNumber.trimmed().isEmpty() || line.earlierRowKey == 0 || line.isCancelled()) return {};
    // The line's own request row, by its key (another row of the number and item is another line's), and
    // only while it is pending; a delay holds it until its audit line lands.
    const bool pending = revoke ? revokeRequest(line, gCurrentUser->EmployeeCode)
                                : gDrug->Drug.HoldPendingRequest(line.earlierRowKey);
    return pending ? Refusal() : takenElsewhere(line);
}

void frmCommEntry::withdrawLine(const QString& question, LineMark mark, const QString& auditPrefix, bool revoke) {
    const bool withdrawn = withdrawCurrentLine(question, mark, [&](const EntryLine& line) {
        if (Refusal taken = takeBackRequest(line, revoke)) return taken;
        SaveUserLog(auditPrefix + line.itemCode.trimmed() + QStringLiteral(" | Under Patient : ") +
                    m_patient.name.trimmed());
        return Refusal();
    });
    if (withdrawn) lblPatInfo[6]->setText(lines->headerTotalText());
}

void frmCommEntry::cmdCancel_Click() {
    reportAndEnd(where("cmdCancel_Click"), [this](ErrorScope& s) {
        s.line(100);
        withdrawLine(QStringLiteral("Are you sure to cancel the request?"), LineMark::Cancelled,
                     QStringLiteral("Cancelled Request ItemID# : "), true);
    });
}

void frmCommEntry::cmdDelay_Click() {
    reportAndEnd(where("cmdDelay_Click"), [this](ErrorScope& s) {
        s.line(100);
        withdrawLine(QStringLiteral("Are you sure to delay this item?"), LineMark::Delayed,
                     QStringLiteral("Delayed Request ItemID# : "), false);
    });
}

void frmCommEntry::txtDiscount_DblClick() {
    reportAndEnd(where("txtDiscount_DblClick"), [this](ErrorScope& s) {
        s.line(100);
        grdItemList->setEnabled(true);
        cmdCancel->setEnabled(true);
        txtDiscount->setEnabled(false);
        grdItemList->setFocus();
    });
}

}  // namespace tablora
