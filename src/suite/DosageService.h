#pragma once
#include "database/Database.h"
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for dosages.
class DosageService : public SuiteComponent {
public:
    // The text is a known dosage code; DosageID and Frequency then describe it.
    bool GetInfo(const QString& code) {
        DosageID.clear();
        Frequency = 0;
        Recordset rs = db().open(
            QStringLiteral("SELECT DosageID, ISNULL(Frequency, 0) AS Frequency FROM BUILD_FILE..tbCoDosage "
                           "WHERE DosageID = %1")
                .arg(textKey()),
            {code.trimmed()});
        if (rs.eof()) return false;
        DosageID = rs.text(QStringLiteral("DosageID"));
        Frequency = rs.value(QStringLiteral("Frequency")).toInt();
        return true;
    }
    QString DosageID;
    int Frequency = 0;

protected:
    QString requiredTable() const override { return QStringLiteral("BUILD_FILE..tbCoDosage"); }
};

}  // namespace tablora
