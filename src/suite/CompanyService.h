#pragma once
#include "database/Database.h"
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for companies and charge accounts.
class CompanyService : public SuiteComponent {
public:
    // Loads one charge account, of the class when one is given; false (fields
    // emptied) when there is none.
    bool Search(const QString& accountNumber, const QString& companyClass = {}) {
        CompanyCode.clear();
        CompanyName.clear();
        DateEmployed.clear();
        const QString code = accountNumber.trimmed();
        if (code.isEmpty()) return false;
        Recordset rs = db().open(QStringLiteral("SELECT AccountNum, Company FROM BUILD_FILE..tbCoCompany "
                                                "WHERE AccountNum = ? AND (? = '' OR Class = ?)"),
                                 {code, companyClass, companyClass});
        if (rs.eof()) return false;
        CompanyCode = rs.text(QStringLiteral("AccountNum"));
        CompanyName = rs.text(QStringLiteral("Company"));
        return true;
    }
    QString CompanyCode, CompanyName, DateEmployed;

protected:
    QString requiredTable() const override { return QStringLiteral("BUILD_FILE..tbCoCompany"); }
};

}  // namespace tablora
