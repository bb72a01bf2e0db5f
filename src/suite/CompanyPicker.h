#pragma once
#include "database/Database.h"
#include "platform/SearchText.h"
#include "suite/SuiteComponent.h"
#include "suite/SuitePickList.h"

namespace tablora {

// The suite's component for companies and charge accounts, to pick one.
class CompanyPicker : public SuiteComponent {
public:
    // Lists the accounts whose name or code starts with the text; the chosen
    // account code, or "" when the user cancels.
    QString ShowList(const QString& text) {
        const std::optional<QString> like = searchPrefixPattern(text);
        if (!like) return {};
        return pickFromList(QStringLiteral("frmCompanyList"), QStringLiteral("Accounts"),
                            db().open(QStringLiteral("SELECT AccountNum, Company FROM BUILD_FILE..tbCoCompany "
                                                     "WHERE Company LIKE %1 OR AccountNum LIKE %1 ORDER BY Company")
                                          .arg(textKey()),
                                      {*like, *like}),
                            QStringLiteral("AccountNum"), {QStringLiteral("AccountNum"), QStringLiteral("Company")});
    }

    // The same, among the accounts of one class only ("Y": employee accounts).
    QString ShowList(const QString& text, const QString& accountClass) {
        const std::optional<QString> like = searchPrefixPattern(text.trimmed());
        if (!like) return {};
        return pickFromList(
            QStringLiteral("frmCompanyList"), QStringLiteral("Accounts"),
            db().open(QStringLiteral("SELECT AccountNum, Company FROM BUILD_FILE..tbCoCompany WHERE Class = %1 "
                                     "AND (Company LIKE %1 OR AccountNum LIKE %1) ORDER BY Company")
                          .arg(textKey()),
                      {accountClass, *like, *like}),
            QStringLiteral("AccountNum"), {QStringLiteral("AccountNum"), QStringLiteral("Company")});
    }

protected:
    QString requiredTable() const override { return QStringLiteral("BUILD_FILE..tbCoCompany"); }
};

}  // namespace tablora
