#pragma once
#include "database/Database.h"
#include "suite/SuiteComponent.h"

namespace tablora {

// The suite's component for companies and charge accounts.
class CompanyService : public SuiteComponent {
public:
    // Loads one charge account; false (fields emptied) when there is none.
    bool Search(const QString& accountNumber) {
        CompanyCode.clear();
        CompanyName.clear();
        DateEmployed.clear();
        const QString code = accountNumber.trimmed();
        if (code.isEmpty()) return false;
        Recordset rs = db().open(
            QStringLiteral("SELECT AccountNum, Company FROM BUILD_FILE..tbCoCompany WHERE AccountNum = %1")
                .arg(textKey()),
            {code});
        if (rs.eof()) return false;
        CompanyCode = rs.text(QStringLiteral("AccountNum"));
        CompanyName = rs.text(QStringLiteral("Company"));
        return true;
    }
    // The same, for an account of one class only ("Y": employee accounts).
    bool Search(const QString& accountNumber, const QString& accountClass) {
        const QVariant found = db().scalar(QStringLiteral("SELECT AccountNum FROM BUILD_FILE..tbCoCompany "
                                                          "WHERE AccountNum = %1 AND Class = %1")
                                               .arg(textKey()),
                                           {accountNumber.trimmed(), accountClass});
        return !found.isNull() && Search(accountNumber);
    }
    QString CompanyCode, CompanyName, DateEmployed;

protected:
    QString requiredTable() const override { return QStringLiteral("BUILD_FILE..tbCoCompany"); }
};

}  // namespace tablora
