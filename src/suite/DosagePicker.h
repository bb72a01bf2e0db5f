#pragma once
#include "database/Database.h"
#include "suite/SuiteComponent.h"
#include "suite/SuitePickList.h"

namespace tablora {

// The suite's component for dosages, to pick one.
class DosagePicker : public SuiteComponent {
public:
    // The chosen dosage code, or "" when cancelled.
    QString ShowList() {
        return pickFromList(
            QStringLiteral("frmDosageList"), QStringLiteral("Dosages"),
            db().open(QStringLiteral("SELECT DosageID, Description FROM BUILD_FILE..tbCoDosage ORDER BY DosageID")),
            QStringLiteral("DosageID"), {QStringLiteral("DosageID"), QStringLiteral("Description")});
    }

protected:
    QString requiredTable() const override { return QStringLiteral("BUILD_FILE..tbCoDosage"); }
};

}  // namespace tablora
