#pragma once
#include "database/Database.h"
#include "database/PostedLines.h"
#include "suite/SuiteComponent.h"
#include "suite/SuitePickList.h"

namespace tablora {

// The suite's component for a patient's charge slips, to pick one.
class ChargeSlipPicker : public SuiteComponent {
public:
    // The charge slips under which medicines were charged to the patient
    // (never a cash sale's receipt), newest first; the chosen number, or "" when cancelled.
    QString ShowList(const QString& patientId, const QString& patientName = {}) {
        const QString title = QStringLiteral("Charge Slips") + (patientName.trimmed().isEmpty()
                                                                    ? QString()
                                                                    : QStringLiteral(" - ") + patientName.trimmed());
        return pickFromList(
            QStringLiteral("frmChargeSlipList"), title,
            db().open(QStringLiteral("SELECT s.RefNum, MAX(s.TransDate) AS TransDate FROM tbInvStockCard s "
                                     "WHERE s.IdNum = %1 AND s.SummaryCode = 'PH' AND ISNULL(s.PostOrReturn, 0) <> 3 "
                                     "AND NOT ")
                              .arg(textKey()) +
                          cashLineCondition(QStringLiteral("s")) +
                          QStringLiteral(" GROUP BY s.RefNum ORDER BY MAX(s.TransDate) DESC"),
                      {patientId.trimmed()}),
            QStringLiteral("RefNum"), {QStringLiteral("RefNum"), QStringLiteral("TransDate")});
    }

protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbInvStockCard"); }
};

}  // namespace tablora
