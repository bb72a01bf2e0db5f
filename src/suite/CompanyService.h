#pragma once
#include "database/Database.h"
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for companies and charge accounts.
class CompanyService : public SuiteComponent {
public:
    // True when an account of that class ("Y": employee accounts) has the code;
    // CompanyCode and CompanyName then describe it.
    bool Search(const QString& code, const QString& accountClass) {
        Recordset rs = db().open(QStringLiteral("SELECT AccountNum, Company FROM BUILD_FILE..tbCoCompany "
                                                "WHERE AccountNum = ? AND Class = ?"),
                                 {code.trimmed(), accountClass});
        CompanyCode = rs.eof() ? QString() : rs.text(QStringLiteral("AccountNum"));
        CompanyName = rs.eof() ? QString() : rs.text(QStringLiteral("Company"));
        return !rs.eof();
    }
    QString CompanyCode;
    QString CompanyName;

protected:
    QString requiredTable() const override { return QStringLiteral("BUILD_FILE..tbCoCompany"); }
};

}  // namespace tablora
