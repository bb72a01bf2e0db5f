#pragma once
#include "database/Database.h"
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for companies and charge accounts.
class CompanyService : public SuiteComponent {
public:
    // An account of that code exists; CompanyCode and CompanyName then describe it.
    bool Search(const QString& code) {
        CompanyCode.clear();
        CompanyName.clear();
        if (code.trimmed().isEmpty()) return false;
        Recordset rs = db().open(QStringLiteral("SELECT AccountNum, Company FROM BUILD_FILE..tbCoCompany WHERE AccountNum = ?"),
                                 {code.trimmed()});
        if (rs.eof()) return false;
        CompanyCode = rs.text(QStringLiteral("AccountNum"));
        CompanyName = rs.text(QStringLiteral("Company"));
        return true;
    }
    QString CompanyCode;
    QString CompanyName;

protected:
    QString requiredTable() const override { return QStringLiteral("BUILD_FILE..tbCoCompany"); }
};

}  // namespace tablora
