#pragma once
#include "database/Database.h"
#include "platform/SearchText.h"
#include "suite/SuiteComponent.h"
#include "suite/SuitePickList.h"

namespace tablora {

// The suite's component for companies and charge accounts, to pick one.
class CompanyPicker : public SuiteComponent {
public:
    // Active accounts whose code or name starts with the text; the chosen code, or "" when cancelled.
    QString ShowList(const QString& text) {
        const std::optional<QString> like = searchPrefixPattern(text.trimmed());
        if (!like) return {};
        return pickFromList(QStringLiteral("frmCompanyList"), QStringLiteral("Companies"),
                            db().open(QStringLiteral("SELECT TOP 200 AccountNum, Company FROM BUILD_FILE..tbCoCompany "
                                                     "WHERE ISNULL(Status, 'A') = 'A' AND (AccountNum LIKE ? OR Company LIKE ?) "
                                                     "ORDER BY Company"),
                                      {*like, *like}),
                            QStringLiteral("AccountNum"), {QStringLiteral("AccountNum"), QStringLiteral("Company")});
    }

protected:
    QString requiredTable() const override { return QStringLiteral("BUILD_FILE..tbCoCompany"); }
};

}  // namespace tablora
