#pragma once
#include "database/Recordset.h"
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for a patient's issued medicines and charge slips.
class IssuedMedsService : public SuiteComponent {
public:
    // Everything issued to the patient, one row per charge slip and item; the
    // chosen item code, or "" when the user cancels.
    QString ListIssuedbyDrugs(const QString& patientId);
    // What was issued to the patient under the charge slip.
    QString ShowList(const QString& patientId, const QString& chargeSlip, const QString& patientName = {});
    // The entry chosen last: its charge slip and the quantity issued under it.
    QString Chargeslip;
    double IssuedQuantity = 0;

    // The issue lines of a patient, grouped by charge slip and item: RefNum,
    // ItemID, ItemName, ItemDesc, Issued, PickKey. An empty slip lists every slip.
    Recordset IssuedLines(const QString& patientId, const QString& chargeSlip) const;

protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbInvStockCard"); }

private:
    QString choose(const QString& title, Recordset rows);
};

}  // namespace tablora
