#pragma once
#include "database/Database.h"
#include "platform/SearchText.h"
#include "suite/SuiteComponent.h"
#include "suite/SuitePickList.h"

namespace tablora {

// The suite's component for companies and charge accounts, to pick one.
class CompanyPicker : public SuiteComponent {
public:
    // The chosen account of the class, starting from the text; "" when cancelled.
    QString ShowList(const QString& search, const QString& companyClass) {
        const std::optional<QString> like = searchPrefixPattern(search);
        if (!like) return {};
        return pickFromList(QStringLiteral("frmCompanyList"), QStringLiteral("Accounts"),
                            db().open(QStringLiteral("SELECT AccountNum, Company FROM BUILD_FILE..tbCoCompany "
                                                     "WHERE Class = ? AND (AccountNum LIKE ? OR Company LIKE ?) "
                                                     "ORDER BY Company"),
                                      {companyClass, *like, *like}),
                            QStringLiteral("AccountNum"), {QStringLiteral("AccountNum"), QStringLiteral("Company")});
    }

protected:
    QString requiredTable() const override { return QStringLiteral("BUILD_FILE..tbCoCompany"); }
};

}  // namespace tablora
