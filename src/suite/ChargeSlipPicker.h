#pragma once
#include "database/Database.h"
#include "suite/SuiteComponent.h"
#include "suite/SuitePickList.h"

namespace tablora {

// The suite's component for a patient's charge slips, to pick one.
class ChargeSlipPicker : public SuiteComponent {
public:
    // The charge slips under which medicines were issued to the patient,
    // newest first; the chosen number, or "" when cancelled.
    QString ShowList(const QString& patientId, const QString& patientName = {}) {
        const QString title = QStringLiteral("Charge Slips") + (patientName.trimmed().isEmpty()
                                                                    ? QString()
                                                                    : QStringLiteral(" - ") + patientName.trimmed());
        return pickFromList(
            QStringLiteral("frmChargeSlipList"), title,
            db().open(QStringLiteral("SELECT RefNum, MAX(TransDate) AS TransDate FROM tbInvStockCard "
                                     "WHERE IdNum = ? AND SummaryCode = 'PH' AND ISNULL(PostOrReturn, 0) <> 3 "
                                     "GROUP BY RefNum ORDER BY MAX(TransDate) DESC"),
                      {patientId.trimmed()}),
            QStringLiteral("RefNum"), {QStringLiteral("RefNum"), QStringLiteral("TransDate")});
    }

protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbInvStockCard"); }
};

}  // namespace tablora
