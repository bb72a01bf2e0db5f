#pragma once
#include "database/Database.h"
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for dispensers (checkers).
class DispenserService : public SuiteComponent {
public:
    // True when a dispenser has the code; Code and DispenserName then describe it.
    bool Search(const QString& code) {
        Recordset rs = db().open(
            QStringLiteral("SELECT Code, DispenserName FROM tbPharmaDispenser WHERE Code = %1").arg(textKey()),
            {code.trimmed()});
        Code = rs.eof() ? QString() : rs.text(QStringLiteral("Code"));
        DispenserName = rs.eof() ? QString() : rs.text(QStringLiteral("DispenserName"));
        return !rs.eof();
    }
    QString Code;
    QString DispenserName;

protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbPharmaDispenser"); }
};

}  // namespace tablora
